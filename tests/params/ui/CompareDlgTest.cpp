// "Compare with File..." against a virtual module: the dialog's rows, writing ticked rows online
// and offline, and the refusals in words.
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "MainWindowFixture.h"
#include "params/ParameterFiles.h"
#include "params/ui/CompareDlg.h"
#include "params/ui/ParamList.h"

using namespace vdx;
using namespace vdx::ui;
using namespace vdx::testing;

namespace {

// Module values away from those of a file exported before: a number, two curve points and one
// field of an analogue input.
void ChangeThreeValues(TMainWindowFixture& B) {
  // AIN:X is read first because its new value is built from the old one.
  const std::string Ain = B.Sim.Module.ParameterValue("AIN:X");
  // RA toggles between 1234 and 1235, so it always differs from the value it had before, which is
  // the exported one.
  B.Sim.Module.SetParameterValue("RA",
                                 B.Sim.Module.ParameterValue("RA") == "1234" ? "1235" : "1234");
  // Points -10 and 3 change, which the dialog reports as "points -10, 3".
  B.Sim.Module.SetParameterValue("CC:-10", "-9000 -8000");
  B.Sim.Module.SetParameterValue("CC:3", "300 -400");
  // Everything up to the last space is kept, and the last field swaps between "C" and "V".
  B.Sim.Module.SetParameterValue(
      "AIN:X", Ain.substr(0, Ain.rfind(' ')) + (Ain.ends_with("C") ? " V" : " C"));
}

// Opens the dialog through the menu and runs Steps in it while it is shown; false when it did
// not open.
bool InCompareDialog(TMainWindowFixture& B, const std::function<void(TCompareDlg&)>& Steps) {
  bool Opened = false;
  // A zero timer runs once the event loop turns, which the dialog opened by trigger() below
  // provides. If no TCompareDlg is the active modal widget (for example, when a refusal came
  // instead), Opened stays false.
  QTimer::singleShot(0, B.Form.get(), [&] {
    auto* Dlg = dynamic_cast<TCompareDlg*>(QApplication::activeModalWidget());
    if (!Dlg) return;
    Opened = true;
    Steps(*Dlg);
    // Accepting closes the dialog, so trigger() can return.
    Dlg->accept();
  });
  Control<QAction>(*B.Form, "MMICompareFile")->trigger();
  return Opened;
}

QStringList StatesShown(TCompareDlg& Dlg) {
  auto* Grid = Dlg.findChild<QTableWidget*>(QStringLiteral("GridCompare"));
  QStringList States;
  // Rows hidden by "differences only" are left out, so the list matches what the user sees.
  for (int R = 0; R < Grid->rowCount(); ++R)
    if (!Grid->isRowHidden(R)) States << Grid->item(R, TCompareDlg::ccState)->text();
  return States;
}

void ClickWrite(TCompareDlg& Dlg) {
  auto* Button = Dlg.findChild<QPushButton*>(QStringLiteral("BtnWriteSelected"));
  // QVERIFY returns from this helper only; the test is marked failed but the caller goes on.
  QVERIFY(Button && Button->isEnabled());
  Button->click();
}

}  // namespace

class CompareDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void writesTheTickedRowsAndComparesAgain() {
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString File = Folder.filePath("set.vdx");
    const QList<QAction*> FileItems = Control<QMenu>(*B.Form, "MMFile")->actions();
    // The compare item must sit directly after the item for viewing a VDX file in the File menu.
    QCOMPARE(FileItems.indexOf(Control<QAction>(*B.Form, "MMICompareFile")),
             FileItems.indexOf(Control<QAction>(*B.Form, "MMIViewVDXFile")) + 1);
    // The item stays disabled until a module is identified.
    QVERIFY(!Control<QAction>(*B.Form, "MMICompareFile")->isEnabled());
    B.Identify();
    QVERIFY(Control<QAction>(*B.Form, "MMICompareFile")->isEnabled());
    QVERIFY(TParameterFiles(B.Form->ModProt()).ExportVdxFile(File.toStdString()));
    const std::string Ra = B.Sim.Module.ParameterValue("RA");
    const std::string Cc3 = B.Sim.Module.ParameterValue("CC:3");
    ChangeThreeValues(B);
    const std::string ChangedAin = B.Sim.Module.ParameterValue("AIN:X");
    Control<QAction>(*B.Form, "ShowParamlistAct")->trigger();  // the module's values read again

    Dialogs.Answers.push_back(File);
    const bool Opened = InCompareDialog(B, [&](TCompareDlg& Dlg) {
      const TParameterComparison& C = Dlg.Comparison();
      // RA, CC and AIN:X differ. The first four visible rows are three differences followed by an
      // equal row.
      QCOMPARE(C.DifferenceCount(), 3);
      QCOMPARE(StatesShown(Dlg).mid(0, 4),
               (QStringList{"different", "different", "different", "equal"}));
      QCOMPARE(QString::fromStdString(C.Find("CC")->WhereText()), QString("points -10, 3"));
      QVERIFY(QString::fromStdString(C.Find("AIN:X")->WhereText()).startsWith("fields "));
      QCOMPARE(QString::fromStdString(C.Find("RA")->FileText), QString::fromStdString(Ra));

      // Only the ticked rows are written: RA and the curve, not the analogue input.
      B.Sim.Module.ClearReceivedCommands();
      QVERIFY(Dlg.SetTicked("RA", true));
      QVERIFY(Dlg.SetTicked("CC", true));
      // The manual's picture of the dialog: VDX_COMPARE_SHOT=docs/compare-dialog.png.
      if (qEnvironmentVariableIsSet("VDX_COMPARE_SHOT"))
        Dlg.grab().save(qEnvironmentVariable("VDX_COMPARE_SHOT"), "PNG");
      // Writing compares again: only AIN:X stays different, and no row stays ticked.
      ClickWrite(Dlg);
      QCOMPARE(Dlg.Comparison().DifferenceCount(), 1);
      QCOMPARE(Dlg.Comparison().Rows[0].Name, std::string("AIN:X"));
      QVERIFY(Dlg.TickedNames().empty());

      // "Differences only" leaves the one row.
      Dlg.findChild<QCheckBox*>(QStringLiteral("CBDifferencesOnly"))->setChecked(true);
      QCOMPARE(StatesShown(Dlg), QStringList{"different"});
    });
    QVERIFY(Opened);
    // RA and CC:3 are back at the file's values, AIN:X keeps its changed value, and no "AIN:X"
    // command was heard by the module.
    QCOMPARE(B.Sim.Module.ParameterValue("RA"), Ra);
    QCOMPARE(B.Sim.Module.ParameterValue("CC:3"), Cc3);
    QCOMPARE(B.Sim.Module.ParameterValue("AIN:X"), ChangedAin);
    for (const QString& Line : B.Sim.Heard())
      QVERIFY2(!Line.startsWith("AIN:X "), qPrintable(Line));
    // No message was shown along the way.
    QVERIFY(B.Messages.Entries.empty());
  }

  // With the port closed the offline lists take the values (and the grid shows them); nothing
  // reaches the module and the offline file stays as it was.
  void offlineWriteChangesTheOfflineListsOnly() {
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString Offline = Folder.filePath("offline.vdx");
    const QString Other = Folder.filePath("other.vdx");
    B.Identify();
    QVERIFY(TParameterFiles(B.Form->ModProt()).ExportVdxFile(Offline.toStdString()));
    ChangeThreeValues(B);
    Control<QAction>(*B.Form, "ShowParamlistAct")->trigger();
    // Other holds the changed values and Offline the original ones, so comparing the loaded
    // Offline lists with Other finds three differences.
    QVERIFY(TParameterFiles(B.Form->ModProt()).ExportVdxFile(Other.toStdString()));
    const std::string OtherRa = B.Sim.Module.ParameterValue("RA");
    // The port is closed before the offline load, which is refused while connected.
    B.RunLinkAction(Control<QAction>(*B.Form, "ConnectAct"));
    Dialogs.Answers.push_back(Offline);
    Control<QAction>(*B.Form, "MMILoadOfflineCmdList")->trigger();
    QVERIFY(Control<QAction>(*B.Form, "MMICompareFile")->isEnabled());
    QFile OfflineFile(Offline);
    QVERIFY(OfflineFile.open(QIODevice::ReadOnly));
    // The file's bytes are kept to prove that writing leaves the offline file untouched.
    const QByteArray OfflineBytes = OfflineFile.readAll();
    B.Sim.Module.ClearReceivedCommands();

    Dialogs.Answers.push_back(Other);
    QVERIFY(InCompareDialog(B, [&](TCompareDlg& Dlg) {
      QCOMPARE(Dlg.Comparison().DifferenceCount(), 3);
      QVERIFY(Dlg.SetTicked("RA", true));
      ClickWrite(Dlg);
      // Writing RA alone leaves two differences.
      QCOMPARE(Dlg.Comparison().DifferenceCount(), 2);
    }));
    auto* Ra = dynamic_cast<TModNumParaCmd*>(B.Form->ModProt().CmdList().FindCtrl("RA"));
    QVERIFY(Ra);
    // The offline RA command now holds Other's value.
    QCOMPARE(std::to_string(Ra->Val), OtherRa);
    TVDXParamList& Grid = B.Form->ParamList();
    int Row = 0;
    while (Grid.RowCommand(Row) && Grid.RowCommand(Row) != Ra) ++Row;
    QCOMPARE(Grid.ParamGrid()->item(Row, 1)->text().trimmed(), QString::fromStdString(OtherRa));
    QVERIFY(B.Sim.Heard().isEmpty());
    QVERIFY(OfflineFile.seek(0));
    QCOMPARE(OfflineFile.readAll(), OfflineBytes);
  }

  void refusalsAreToldInWords_data() {
    QTest::addColumn<QString>("name");
    // Empty: the module exported under another ID, the question declined; "choose nothing": the
    // same file, the question taken, and the module list closed with OK without a choice.
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    // Each row gives the file name, the content written into it, and text that the error message
    // must contain.
    QTest::newRow("not a command list") << "bad.vdx"
                                        << "garbage"
                                        << "bad.vdx";
    QTest::newRow("another module's .par") << "other.par"
                                           << "KV99X V1.0 X Y\r\n##\r\nRA 1\r\n##\r\n"
                                           << "holds parameters of module KV99X V1.0 X Y";
    QTest::newRow("other module declined") << "other.vdx"
                                           << ""
                                           << "holds no data for module";
    QTest::newRow("module list closed with OK but no choice") << "other.vdx"
                                                              << "choose nothing"
                                                              << "was chosen to compare with";
    QTest::newRow("unknown extension") << "set.txt"
                                       << "x"
                                       << "is neither a .vdx nor a .par file";
  }
  void refusalsAreToldInWords() {
    QFETCH(QString, name);
    QFETCH(QString, content);
    QFETCH(QString, message);
    TMainWindowFixture B;
    TFileDialogLog Dialogs;
    QTemporaryDir Folder;
    const QString File = Folder.filePath(name);
    B.Identify();
    const bool ChooseNothing = content == QLatin1String("choose nothing");
    if (content.isEmpty() || ChooseNothing) {
      // The module's data stored under another ID: the import's question comes first.
      QVERIFY(TParameterFiles(B.Form->ModProt()).ExportVdxFile(File.toStdString()));
      QFile Vdx(File);
      QVERIFY(Vdx.open(QIODevice::ReadOnly));
      QByteArray Text = Vdx.readAll();
      Vdx.close();
      // Replacing the module ID makes the file belong to an unknown module, so the compare must
      // first ask the import's question.
      Text.replace(QByteArray::fromStdString(B.Form->ModProt().ModuleId()), "OTHER MODULE 1 2");
      QVERIFY(Vdx.open(QIODevice::WriteOnly));
      Vdx.write(Text);
      Vdx.close();
      // Cancel declines the other-module question. Ok accepts it, and the module list then opens.
      B.Messages.Answers.push_back(ChooseNothing ? QMessageBox::Ok : QMessageBox::Cancel);
      if (ChooseNothing)
        QTimer::singleShot(0, B.Form.get(), [] {
          // Whatever opened is closed, so a wrong dialog fails the test instead of hanging it.
          if (QWidget* List = QApplication::activeModalWidget()) {
            if (auto* Ok = List->findChild<QPushButton*>(QStringLiteral("BtnOk")))
              Ok->click();
            else
              List->close();
          }
        });
    } else {
      QFile Out(File);
      QVERIFY(Out.open(QIODevice::WriteOnly));
      Out.write(content.toLatin1());
    }
    Dialogs.Answers.push_back(File);
    // The refusal comes before the dialog, so the dialog never opens.
    QVERIFY(!InCompareDialog(B, [](TCompareDlg&) {}));
    QVERIFY(!B.Messages.Entries.empty());
    const auto& Last = B.Messages.Entries.back();
    QCOMPARE(Last.Kind, TMessageKind::Error);
    QVERIFY2(Last.Text.contains(message), qPrintable(Last.Text));
    // In the other-module cases there are two entries: the question answered above and the error.
    if (content.isEmpty() || ChooseNothing) QCOMPARE(B.Messages.Entries.size(), size_t(2));
  }
};

QTEST_MAIN(CompareDlgTest)
#include "CompareDlgTest.moc"
