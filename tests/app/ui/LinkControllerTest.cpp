// The link controller on a bare main window: a job disables what the user could reach and gives
// back only what it took, a close asked meanwhile waits for the job, and the watcher tells a
// vanished module as a lost link and asks the window to give it up.
#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "UiFixture.h"
#include "app/ui/LinkController.h"
#include "app/ui/StatusPanels.h"
#include "comm/ModCommProt.h"

using namespace vdx;
using namespace vdx::testing;
using namespace vdx::ui;

namespace {

const QString LostText = QStringLiteral("The connection to the module was lost");

// A window with a tool bar, two menus (the second one off) and a page; the controller's host
// collects what it is asked to show and counts the disconnects.
struct TLinkRig {
  TLinkRig() {
    Window.setCentralWidget(new QWidget);
    Bar = Window.addToolBar(QStringLiteral("Bar"));
    Bar->addAction(QStringLiteral("Act"));
    Menu = Window.menuBar()->addMenu(QStringLiteral("&File"));
    Off = Window.menuBar()->addMenu(QStringLiteral("&Help"));
    Off->menuAction()->setEnabled(false);
    Window.show();
  }
  TLinkControllerHost Host() {
    TLinkControllerHost H;
    H.PausePolling = H.ResumePolling = H.ScopeStopped = [] {};
    H.Disconnecting = [this] { ++Lost; };
    H.ShowConnectState = [this](bool Open) { Shown << Open; };
    H.ShowIdentified = [this](bool Ok, const std::string&, bool) { Identified << Ok; };
    H.ReadoutFolder = [] { return std::string(); };
    H.MonitorAnswering = [](bool) {};
    return H;
  }

  TMessageLog Messages;
  QMainWindow Window;
  QToolBar* Bar = nullptr;
  QMenu* Menu = nullptr;
  QMenu* Off = nullptr;
  TStatusPanels Status{Window.statusBar()};
  TVDXModCommProt Prot;
  int Lost = 0;
  QList<bool> Shown;       // the link states shown
  QList<bool> Identified;  // the identifications' results shown
  TLinkController Link{Prot, Window, Status, Host()};
};

}  // namespace

class LinkControllerTest : public QObject {
  Q_OBJECT

 private slots:
  void jobDisablesWhatItTookAndCloseWaits() {
    TLinkRig R;
    std::atomic<bool> Release{false};
    // The job ends also when a check fails.
    const std::unique_ptr<void, std::function<void(void*)>> Ends(&Release,
                                                                 [&](void*) { Release = true; });
    bool Done = false;
    R.Link.RunJob(QStringLiteral("Working ..."), [&]() -> std::function<void()> {
      while (!Release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return [&] { Done = true; };
    });
    QVERIFY(R.Link.JobRunning() && !R.Link.JobAllowed());
    QVERIFY(!R.Bar->isEnabled() && !R.Menu->menuAction()->isEnabled());
    QVERIFY(!R.Window.centralWidget()->isEnabled());
    QCOMPARE(R.Status.Text(spMessage), QStringLiteral("Working ..."));
    // A second job is refused while the first runs.
    bool SecondRan = false;
    QVERIFY(!R.Link.RunJob(QString(), [&]() -> std::function<void()> {
      SecondRan = true;
      return {};
    }));
    QVERIFY(R.Link.DeferClose());
    QVERIFY(R.Window.isVisible());

    Release = true;
    QTRY_VERIFY(Done);
    QVERIFY(!SecondRan && !R.Link.JobRunning() && R.Link.JobAllowed());
    QVERIFY(R.Bar->isEnabled() && R.Menu->menuAction()->isEnabled());
    QVERIFY(R.Window.centralWidget()->isEnabled());
    QVERIFY(!R.Off->menuAction()->isEnabled());  // it was off before the job
    QVERIFY(!R.Window.isVisible());              // the close asked meanwhile
    QVERIFY(!R.Link.DeferClose());
  }

  // Connect, identify (the module's own readout failing, its description file missing) and
  // disconnect through the controller, each shown through the host.
  void connectIdentifyAndDisconnect() {
    TLinkRig R;
    sim::TSimOptions Options;
    Options.ModuleType = "basic";
    Options.ReadoutFails = true;
    TSimPort Sim(Options);
    QVERIFY(Sim.Started);
    Sim.LinkAtFixedRate(R.Prot);

    R.Link.ToggleConnection();
    QTRY_VERIFY(R.Link.Connected());
    QCOMPARE(R.Shown, QList<bool>{true});
    bool ThenRan = false;
    R.Link.Identify([&] { ThenRan = true; });
    QTRY_VERIFY(ThenRan);
    QCOMPARE(R.Identified, QList<bool>{false});
    QVERIFY2(R.Messages.Texts().size() == 1 &&
                 R.Messages.Texts()[0].startsWith("The file: KV20BASIC.rdd could not found"),
             qPrintable(R.Messages.Texts().join('\n')));
    QVERIFY(!R.Status.Text(spMessage).isEmpty());

    R.Link.ToggleConnection();
    QVERIFY(!R.Link.Connected() && !R.Prot.PortOpen());
    QCOMPARE(R.Shown, (QList<bool>{true, false}));
    QCOMPARE(R.Lost, 1);  // what sampled the module was stopped first
  }

  void watcherTellsALostLink() {
    TLinkRig R;
    TSimPort Sim;
    QVERIFY(Sim.Started);
    Sim.LinkAtFixedRate(R.Prot);
    QVERIFY(R.Prot.Connect());
    R.Link.SetConnected(true);
    QTest::qWait(300);
    QCOMPARE(R.Lost, 0);

    Sim.Module.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(R.Lost, 1, 1000);
    QCOMPARE(R.Status.Text(spMessage), LostText);
    QVERIFY(!R.Link.Connected() && !R.Prot.PortOpen());
    QCOMPARE(R.Shown, QList<bool>{false});
    QTest::qWait(300);
    QCOMPARE(R.Lost, 1);  // told once: the link was given up
    QVERIFY(R.Messages.Entries.empty());
  }
};

QTEST_MAIN(LinkControllerTest)
#include "LinkControllerTest.moc"
