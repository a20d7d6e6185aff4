// Page "Monitor" on its own, on a virtual module: identifying the module reaches the monitor's
// rows and the remote-control group's lamps and inputs through the page, and the polling's
// status bits light the lamps.
#include <QCheckBox>
#include <QtTest>

#include "UiFixture.h"
#include "base/ui/NamedLed.h"
#include "comm/ModCommProt.h"
#include "live/ui/LabeledEdit.h"
#include "live/ui/MonitorForm.h"
#include "live/ui/MonitorPage.h"
#include "live/ui/RemoteCtrlPanel.h"

using namespace vdx;
using namespace vdx::testing;
using namespace vdx::ui;

namespace {

// The page on a bare window, its protocol component connected to a virtual module.
struct TMonitorRig {
  TMonitorRig() {
    Sim.LinkAtFixedRate(Prot);
    Window.show();
  }
  ~TMonitorRig() { Prot.Disconnect(); }

  TMessageLog Messages;
  TSimPort Sim;
  QWidget Window;
  QWidget* Panel = new QWidget(&Window);
  TRemoteCtrlPanel* Remote = new TRemoteCtrlPanel(&Window);
  TVDXModCommProt Prot;
  TMonitorPage Page{Prot, Panel, *Remote};
};

}  // namespace

class MonitorPageTest : public QObject {
  Q_OBJECT

 private slots:
  void identifiedModuleReachesRowsLampsAndInputs() {
    TMonitorRig R;
    R.Page.ApplyOptions(vpCustom, 2);
    R.Page.WindowShown();
    R.Page.Reset();
    QVERIFY(!R.Remote->CBoxRemoteCtrlEnable()->isEnabled());
    QVERIFY(R.Sim.Started && R.Prot.Connect());
    std::string Id;
    QVERIFY(R.Prot.Identify(Id));
    R.Page.ModuleIdentified();
    R.Page.Shown();

    QCOMPARE(R.Page.Monitor().MonitorForm()->RowCount(), 2);
    QVERIFY(R.Page.Monitor().MonitorForm()->isVisibleTo(R.Panel));
    // The module's status bit list names the lamps; its remote inputs fill the edits.
    const TNamedLed* First = R.Remote->StatusLeds()[0];
    QVERIFY(First->isVisibleTo(R.Remote) && !First->LedText().isEmpty());
    QVERIFY(R.Remote->AnalogInputEdits()[0]->isVisibleTo(R.Remote));

    // A polling round hands the status word to the lamps: at least one changes from its start.
    std::vector<int> Before;
    for (const TNamedLed* Led : R.Remote->StatusLeds()) Before.push_back(Led->State());
    R.Prot.SetOperatingMode(omMonitor);
    R.Prot.PollMonitor();
    R.Prot.SetOperatingMode(omIdle);
    std::vector<int> After;
    for (const TNamedLed* Led : R.Remote->StatusLeds()) After.push_back(Led->State());
    QVERIFY(Before != After);
    QVERIFY(R.Messages.Entries.empty());
  }
};

QTEST_MAIN(MonitorPageTest)
#include "MonitorPageTest.moc"
