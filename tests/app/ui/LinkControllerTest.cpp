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
// answers from the rig's fields and counts the lost links.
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
    H.Connected = [this] { return Connected; };
    H.LinkLost = [this] {
      ++Lost;
      Prot.Disconnect();
      Connected = false;
    };
    H.ScopeStopped = [] {};
    return H;
  }

  TMessageLog Messages;
  QMainWindow Window;
  QToolBar* Bar = nullptr;
  QMenu* Menu = nullptr;
  QMenu* Off = nullptr;
  TStatusPanels Status{Window.statusBar()};
  TVDXModCommProt Prot;
  bool Connected = false;
  int Lost = 0;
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

  void watcherTellsALostLink() {
    TLinkRig R;
    TSimPort Sim;
    QVERIFY(Sim.Started);
    Sim.LinkAtFixedRate(R.Prot);
    QVERIFY(R.Prot.Connect());
    R.Connected = true;
    QTest::qWait(300);
    QCOMPARE(R.Lost, 0);

    Sim.Module.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(R.Lost, 1, 1000);
    QCOMPARE(R.Status.Text(spMessage), LostText);
    QTest::qWait(300);
    QCOMPARE(R.Lost, 1);  // told once: the window gave the link up
    QVERIFY(R.Messages.Entries.empty());
  }
};

QTEST_MAIN(LinkControllerTest)
#include "LinkControllerTest.moc"
