// Page "Parameter"'s controller on a protocol component of its own: the memory commands tell
// their result (default and loadback after a new identification), a password goes to the
// module, and the protocol component's questions get the user's answer, with the normal cursor
// while they are asked.
#include <QApplication>
#include <QTableWidget>
#include <QtTest>

#include "UiFixture.h"
#include "base/ui/BusyCursor.h"
#include "comm/ModCommProt.h"
#include "params/ui/ParamList.h"
#include "params/ui/ParameterPage.h"

using namespace vdx;
using namespace vdx::testing;
using namespace vdx::ui;

namespace {

// The page on a component linked to a virtual module and a grid without a widget; the host's
// identification runs in place and is counted, and the status bar's words are collected.
struct TPageRig {
  TPageRig() {
    Sim.LinkAtFixedRate(Prot);
    Prot.SetParameterList(&List);
  }
  TParameterPage::THost Host() {
    return {nullptr,
            [this](std::function<void()> Then) {
              std::string Id;
              ++Identified;
              Prot.Identify(Id);
              Then();
            },
            [this](const QString& Text) { Status << Text; }};
  }

  TMessageLog Messages;
  TSimPort Sim;
  TVDXParamList List;  // outlives the component that fills it
  TVDXModCommProt Prot;
  int Identified = 0;
  QStringList Status;
  TParameterPage Page{Prot, List, Host()};
};

}  // namespace

class ParameterPageTest : public QObject {
  Q_OBJECT

 private slots:
  void memoryCommands_data() {
    QTest::addColumn<int>("command");  // 0 save, 1 default, 2 loadback
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("heard");
    QTest::addColumn<QString>("message");
    QTest::newRow("save, unidentified") << 0 << true << "SAVE\r"
                                        << "Data saved!";
    QTest::newRow("default") << 1 << true << "DEFAULT \r"
                             << "Data set to default!";
    QTest::newRow("loadback") << 2 << true << "Loadback\r"
                              << "Data loadback ok!";
    QTest::newRow("save, port closed") << 0 << false << ""
                                       << "Couldn`t save!!!";
    QTest::newRow("loadback, port closed") << 2 << false << ""
                                           << "Couldn`t loadback data!!!";
  }
  void memoryCommands() {
    QFETCH(int, command);
    QFETCH(bool, connected);
    QFETCH(QString, heard);
    QFETCH(QString, message);
    TPageRig R;
    QVERIFY(R.Sim.Started);
    if (connected) QVERIFY(R.Prot.Connect());
    const std::function<void()> Run[] = {[&] { R.Page.Save(); }, [&] { R.Page.LoadDefaults(); },
                                         [&] { R.Page.LoadBack(); }};
    Run[command]();

    QCOMPARE(R.Messages.Texts(), QStringList{message});
    QCOMPARE(R.Identified, command == 0 ? 0 : 1);
    QCOMPARE(R.Messages.Entries[0].Kind,
             connected ? TMessageKind::Information : TMessageKind::Error);
    QCOMPARE(R.Status,
             connected ? QStringList{} : QStringList{"The port is closed: press Connect first"});
    if (!connected) return;
    const QStringList Heard = R.Sim.Heard();
    // Default and loadback go to the module identified just before.
    QVERIFY2(Heard.lastIndexOf(heard) > (command == 0 ? -1 : Heard.lastIndexOf("ID\r")),
             qPrintable(Heard.join('|')));
  }

  // The module decides; outside the polling pages the values are read again either way.
  void passwordGoesToTheModule_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("polling");  // page Monitor polls
    QTest::newRow("taken") << "kv20pass" << false;
    QTest::newRow("refused") << "guess" << false;
    QTest::newRow("taken while the monitor polls") << "kv20pass" << true;
  }
  void passwordGoesToTheModule() {
    QFETCH(QString, password);
    QFETCH(bool, polling);
    TPageRig R;
    QVERIFY(R.Prot.Connect());
    std::string Id;
    QVERIFY(R.Prot.Identify(Id));
    if (polling) R.Prot.SetOperatingMode(omMonitor);
    R.Sim.Module.ClearReceivedCommands();
    QCOMPARE(R.Page.CheckPassword(password), password == "kv20pass");
    R.Prot.SetOperatingMode(omIdle);
    const QStringList Heard = R.Sim.Heard();
    QVERIFY2(Heard.value(0) == "PASSWORD " + password + "\r", qPrintable(Heard.join('|')));
    // The access code comes first when the values are read again.
    QCOMPARE(Heard.contains("ACODE\r"), !polling);
  }

  void importQuestionsGetTheAnswer_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("result");  // 1 OK, 2 Cancel
    QTest::addColumn<QString>("start");
    QTest::newRow("other module, OK") << int(cpmkImpFktNoValidModulId) << int(QMessageBox::Ok) << 1
                                      << "The selected file do not include 100%";
    QTest::newRow("overwrite, cancelled")
        << int(cpmkImpFktOverWriteQuestion) << int(QMessageBox::Cancel) << 2
        << "Do you want to overwrite the existing data for the module: ";
  }
  void importQuestionsGetTheAnswer() {
    QFETCH(int, kind);
    QFETCH(int, answer);
    QFETCH(int, result);
    QFETCH(QString, start);
    TPageRig R;
    // Asked during an operation under the busy cursor: the arrow shows, the busy cursor after.
    TBusyCursor Busy;
    Qt::CursorShape Shown = Qt::WaitCursor;
    SetMessageHandler([&](TMessageKind, const QString& Text, TMessageButtons Buttons) {
      Shown = QApplication::overrideCursor()->shape();
      R.Messages.Entries.push_back({TMessageKind::Warning, Text, Buttons});
      return QMessageBox::StandardButton(answer);
    });
    int Result = 0;
    R.Prot.OnInfoMsg(R.Prot, TVDXCommProtMsgKind(kind), Result);
    QCOMPARE(Result, result);
    QCOMPARE(Shown, Qt::ArrowCursor);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY2(R.Messages.Entries.size() == 1 && R.Messages.Entries[0].Text.startsWith(start),
             qPrintable(R.Messages.Texts().join('\n')));
    QCOMPARE(R.Messages.Entries[0].Buttons, TMessageButtons::OkCancel);
  }

  void unknownCommandsAreNamed() {
    TPageRig R;
    R.Prot.OnParaDownloadError(R.Prot, {"XA", "XB"});
    QCOMPARE(R.Messages.Texts(), QStringList{"The commands XA\nXB\n are not valid!"});
  }
};

QTEST_MAIN(ParameterPageTest)
#include "ParameterPageTest.moc"
