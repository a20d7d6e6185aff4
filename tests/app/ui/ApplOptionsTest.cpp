// The hidden options: editing them in the "Options" dialog and the state change event.
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "app/ui/ApplOptions.h"

using namespace vdx::ui;

// Each row toggles rows of the options dialog, then closes it with OK or Cancel; the test checks
// the return value, the events raised and the states that result.
class ApplOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void editOptions_data() {
    QTest::addColumn<QList<bool>>("Before");
    QTest::addColumn<QList<int>>("Toggles");  // rows clicked in the dialog, in this order
    QTest::addColumn<bool>("Ok");
    QTest::addColumn<QStringList>("Events");  // "name index id enabled-when-raised"
    QTest::addColumn<QList<bool>>("After");
    // Xavo's id is 1, not 0, because "Earlier" took id 0 before SetOptions.
    QTest::newRow("check Xavo") << QList<bool>{false, false} << QList<int>{0} << true
                                << QStringList{"Xavo 0 1 1"} << QList<bool>{true, false};
    QTest::newRow("uncheck Xavo") << QList<bool>{true, false} << QList<int>{0} << true
                                  << QStringList{"Xavo 0 1 0"} << QList<bool>{false, false};
    // Row 1 is clicked first, yet Xavo's event comes first: the order is that of the list, not of
    // the clicks.
    QTest::newRow("two changes come in list order")
        << QList<bool>{false, true} << QList<int>{1, 0} << true
        << QStringList{"Xavo 0 1 1", "Halden Vers 1 2 0"} << QList<bool>{true, false};
    // Only the final state compared with the state before counts, so two clicks on one row raise
    // nothing.
    QTest::newRow("checked and unchecked again: no change")
        << QList<bool>{false, false} << QList<int>{0, 0} << true << QStringList{}
        << QList<bool>{false, false};
    // Both rows are toggled, but Cancel discards the changes and raises no event.
    QTest::newRow("cancel changes nothing") << QList<bool>{true, false} << QList<int>{0, 1} << false
                                            << QStringList{} << QList<bool>{true, false};
  }

  void editOptions() {
    QFETCH(QList<bool>, Before);
    QFETCH(QList<int>, Toggles);
    QFETCH(bool, Ok);
    QFETCH(QStringList, Events);
    QFETCH(QList<bool>, After);
    TApplOptions Options;
    // An earlier list makes the Ids differ from the indices.
    Options.AddOption("Earlier");
    // SetOptions replaces the list: Xavo is now index 0 with id 1, and Halden Vers index 1 with id
    // 2.
    Options.SetOptions({{"Xavo", Before[0]}, {"Halden Vers", Before[1]}});
    QStringList Seen;
    Options.OnOptionStateChanged = [&](TApplOptions& Sender, const QString& Name, int Index,
                                       int Id) {
      QCOMPARE(&Sender, &Options);
      Seen << QString("%1 %2 %3 %4")
                  .arg(Name)
                  .arg(Index)
                  .arg(Id)
                  .arg(Sender.Options()[Index].Enabled);
    };
    // These steps fire inside the modal loop of EditOptions below, which is why they are scheduled
    // first.
    QTimer::singleShot(0, qApp, [&] {
      QPointer<QDialog> Dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      QVERIFY(Dlg);
      auto* List = Dlg->findChild<QListWidget*>("ChkLBox");
      for (int Row = 0; Row < 2; ++Row)
        QCOMPARE(List->item(Row)->checkState() == Qt::Checked, Before[Row]);
      for (int Row : Toggles) {
        QListWidgetItem* Item = List->item(Row);
        Item->setCheckState(Item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      }
      Dlg->findChild<QPushButton*>(Ok ? "BtnOk" : "BtnCancel")->click();
    });
    // EditOptions returns true for OK and false for Cancel.
    QCOMPARE(Options.EditOptions(), Ok);
    QCOMPARE(Seen, Events);
    QCOMPARE(Options.Options()[0].Enabled, After[0]);
    QCOMPARE(Options.Options()[1].Enabled, After[1]);
  }
};

QTEST_MAIN(ApplOptionsTest)
#include "ApplOptionsTest.moc"
