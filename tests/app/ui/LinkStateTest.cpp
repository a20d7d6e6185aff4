// The link as the window shows it against a virtual module: a module that goes away shows as a
// closed port within a second on every page (also behind the step test's dialog once its test
// ended), a silent one as not answering, and connect and identify failures are told in the
// status bar while the window keeps painting.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include "MainWindowFixture.h"
#include "app/ui/MainForm.h"
#include "comm/ComPort.h"
#include "live/ui/StepTestDlg.h"
#include "live/ui/VDXScope.h"

using namespace vdx;
using namespace vdx::ui;
using namespace vdx::testing;

namespace {
const QString LostText = QStringLiteral("The connection to the module was lost");
}

class LinkStateTest : public QObject {
  Q_OBJECT

 private slots:
  void aModuleGoingAwayShowsAsAClosedPort_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("idle on page Parameter") << int(mpParameter);
    QTest::newRow("monitor polling") << int(mpMonitor);
    QTest::newRow("scope sampling") << int(mpScope);
  }
  void aModuleGoingAwayShowsAsAClosedPort() {
    QFETCH(int, page);
    TMainWindowFixture B;
    B.Identify();
    QVERIFY(B.Form->ModProt().ModuleDataValid());
    if (page == mpMonitor) Control<QAction>(*B.Form, "ShowMonitorAct")->trigger();
    if (page == mpScope) Control<QAction>(*B.Form, "ShowScopeAct")->trigger();
    QCOMPARE(B.Form->CurrentPage(), TMainPage(page));
    QTest::qWait(300);

    B.Sim.Module.Stop();
    QTRY_VERIFY_WITH_TIMEOUT(!B.Form->Connected(), 1000);
    QCOMPARE(B.Form->StatusText(spPortState), QStringLiteral("port closed"));
    QCOMPARE(B.Form->StatusText(spModuleId), QString());
    QCOMPARE(B.Form->StatusText(spMessage), LostText);
    QCOMPARE(B.Form->CurrentPage(), mpParameter);
    QVERIFY(!B.Form->ModProt().PortOpen());
    QVERIFY(!Control<QToolButton>(*B.Form, "SBtnMonitor")->isEnabled());
    QVERIFY(!Control<QToolButton>(*B.Form, "SBtnScope")->isEnabled());
    QVERIFY(!Control<QToolButton>(*B.Form, "SBIdentify")->isEnabled());
    QVERIFY(!B.Form->ScopePage().Controls().BtnStop->isEnabled());
    QVERIFY(B.Messages.Entries.empty());
  }

  // The step test's dialog is modal and runs its own exchanges: the window's watch waits for
  // it, but a test that ended on a lost link shows the closed port while the dialog is open.
  void aModuleGoingAwayDuringAStepTestShowsBehindItsDialog() {
    sim::TSimOptions Plant;
    Plant.Plant = {100, 50};
    TMainWindowFixture B(Plant);
    B.Identify();
    B.Messages.Answers = {QMessageBox::Yes};
    bool Ended = false, Connected = true;
    QString PortState;
    QTimer::singleShot(0, qApp, [&] {
      auto* Dlg = dynamic_cast<TStepTestDlg*>(QApplication::activeModalWidget());
      if (!Dlg) return;
      Dlg->ChannelBox(0)->setCurrentText(QStringLiteral("X"));
      Dlg->HoldEdit()->setValue(2000);
      if (Dlg->StartTest()) {
        QTest::qWait(500);
        B.Sim.Module.Stop();
        Ended = QTest::qWaitFor([Dlg] { return !Dlg->Running(); }, 20000);
        Connected = !QTest::qWaitFor([&] { return !B.Form->Connected(); }, 1000);
        PortState = B.Form->StatusText(spPortState);
      }
      Dlg->reject();
    });
    emit Control<QMenu>(*B.Form, "MMOptions")->aboutToShow();
    Control<QAction>(*B.Form, "MMIStepTest")->trigger();
    QVERIFY(Ended);
    QVERIFY(!Connected);
    QCOMPARE(PortState, QStringLiteral("port closed"));
    QCOMPARE(B.Form->StatusText(spMessage), LostText);
  }

  // A module that stops answering keeps the port open and is said not to answer; the space bar
  // says the same instead of claiming a changed module ID.
  // A module that falls silent while a page polls is told as not answering with the port
  // open (the monitor's rows greyed meanwhile); the space bar says so again. Once it answers, the
  // space bar (page Monitor) or Start (page Scope) resumes the polling, and the notice goes.
  void aSilentModuleIsToldAsNotAnswering_data() {
    QTest::addColumn<int>("page");
    QTest::newRow("monitor") << int(mpMonitor);
    QTest::newRow("scope") << int(mpScope);
  }
  void aSilentModuleIsToldAsNotAnswering() {
    QFETCH(int, page);
    TMainWindowFixture B;
    B.Identify();
    TVDXModCommProt& Prot = B.Form->ModProt();
    if (page == mpScope) {
      Control<QAction>(*B.Form, "ShowScopeAct")->trigger();
      B.ChooseSignal(1, 1);
      B.Form->ScopePage().Controls().BtnStart->click();
    } else {
      Control<QAction>(*B.Form, "ShowMonitorAct")->trigger();
    }
    QTest::qWait(300);
    B.Sim.Module.SetFault(sim::TSimFault::Silence);
    QTRY_COMPARE_WITH_TIMEOUT(B.Form->StatusText(spMessage),
                              QStringLiteral("The module does not answer"), 5000);
    QVERIFY(B.Form->Connected());
    QCOMPARE(B.Form->StatusText(spPortState), QStringLiteral("port open"));
    // The monitor's last values are greyed, not shown as live.
    QWidget* Rows = Control<QWidget>(*B.Form, "PanelMonitorParent");
    QCOMPARE(Rows->isEnabled(), page != mpMonitor);
    if (page == mpScope) {
      QVERIFY(!B.Form->ScopePage().Controls().BtnStop->isEnabled());
      // Start on a module still silent does not pretend to sample.
      B.Form->ScopePage().Controls().BtnStart->click();
      QVERIFY(B.Form->ScopePage().Controls().BtnStart->isEnabled());
    } else {
      B.PressSpace();
    }
    QCOMPARE(B.Messages.Texts(), QStringList{QStringLiteral("The module does not answer")});

    B.Sim.Module.SetFault(sim::TSimFault::None);
    if (page == mpScope)
      B.Form->ScopePage().Controls().BtnStart->click();
    else
      B.PressSpace();
    QCOMPARE(B.Messages.Texts().size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(Prot.PollingStopped(), psNone, 5000);
    QVERIFY(page == mpScope ? Prot.ScopeSampling() : Prot.PollTimer().Running());
    QTRY_COMPARE_WITH_TIMEOUT(B.Form->StatusText(spMessage), QString(), 2000);
    QVERIFY(Rows->isEnabled());
    if (page == mpScope) QVERIFY(B.Form->ScopePage().Controls().BtnStop->isEnabled());
  }

  // Detection on a silent line tries every rate on the component's thread: the window keeps
  // serving its events meanwhile, says which rate it tries, ends with a closed port that
  // another program may open, and tells why.
  void aFailedConnectIsToldAndReleasesTheDevice() {
    TMainWindowFixture B;
    B.Sim.Module.SetFault(sim::TSimFault::Silence);
    B.ChoosePort(B.Sim.ComName);
    B.Form->ModProt().SetAutoBaudDetection(true);
    int Ticks = 0;
    QTimer Tick;
    connect(&Tick, &QTimer::timeout, [&] { ++Ticks; });
    Tick.start(100);
    QStringList Seen;
    QTimer Watch;
    connect(&Watch, &QTimer::timeout, [&] {
      const QString Text = B.Form->StatusText(spMessage);
      if (!Seen.contains(Text)) Seen << Text;
    });
    Watch.start(20);

    Control<QAction>(*B.Form, "ConnectAct")->trigger();
    QVERIFY(B.Form->LinkJobRunning());
    QVERIFY(!Control<QToolButton>(*B.Form, "SBIdentify")->isEnabled());
    QVERIFY(!Control<QComboBox>(*B.Form, "CBoxPortSel")->isEnabled());
    QVERIFY(!Control<QMenu>(*B.Form, "MMFile")->menuAction()->isEnabled());
    // The actions' keys do nothing meanwhile.
    B.Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(B.Form.get()));
    QTest::keyClick(B.Form->windowHandle(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(Control<QStackedWidget>(*B.Form, "NbMain")->currentIndex(), int(mpParameter));
    QTRY_VERIFY_WITH_TIMEOUT(!B.Form->LinkJobRunning(), 20000);
    QVERIFY2(Ticks >= 50, qPrintable(QString::number(Ticks)));  // about 9 s of probing
    QVERIFY(std::any_of(Seen.begin(), Seen.end(), [](const QString& Text) {
      return Text.startsWith(QStringLiteral("Looking for the module at 115200 bit/s"));
    }));
    QCOMPARE(B.Form->StatusText(spMessage), QStringLiteral("No module answered at any baud rate"));
    QCOMPARE(B.Form->StatusText(spPortState), QStringLiteral("port closed"));
    QVERIFY(!B.Form->Connected());
    QVERIFY(Control<QComboBox>(*B.Form, "CBoxPortSel")->isEnabled());
    TComPort Other;
    Other.SetPort(B.Sim.Module.SlavePath());
    Other.OpenPort();
    QVERIFY(Other.Connected());
  }

  // At a fixed rate the port opens without a module; Identify then says nobody answered.
  void identifyAtTheWrongFixedRateSaysSo() {
    sim::TSimOptions Options;
    Options.BaudRate = 57600;
    TMainWindowFixture B(Options);
    B.ChoosePort(B.Sim.ComName);
    B.Form->ModProt().SetAutoBaudDetection(false);
    B.Form->ModProt().SetFixBaudrate(mb9600);
    B.RunLinkAction(Control<QAction>(*B.Form, "ConnectAct"));
    QVERIFY(B.Form->Connected());
    B.RunLinkAction(Control<QAction>(*B.Form, "IdentifyAct"));
    QVERIFY(!B.Form->ModProt().ModuleDataValid());
    QCOMPARE(B.Form->StatusText(spMessage), QStringLiteral("No module answered at 9600 bit/s"));
  }

  // Closing the window while a connect runs waits for it instead of pulling the component
  // away under it.
  void closingDuringAConnectWaitsForIt() {
    TMainWindowFixture B;
    B.Sim.Module.SetFault(sim::TSimFault::Silence);
    B.ChoosePort(B.Sim.ComName);
    B.Form->ModProt().SetAutoBaudDetection(true);
    Control<QAction>(*B.Form, "ConnectAct")->trigger();
    QVERIFY(!B.Form->close());
    QVERIFY(B.Form->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!B.Form->isVisible(), 20000);
    QVERIFY(!B.Form->ModProt().PortOpen());
  }
};

QTEST_MAIN(LinkStateTest)
#include "LinkStateTest.moc"
