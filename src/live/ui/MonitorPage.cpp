/*
 * Wires page "Monitor" together: the constructor hands the monitor to the protocol component and
 * routes the module's digital input states and the monitor's status bit list and status word to
 * the remote-control group. The remaining methods forward the main window's notifications to the
 * monitor or to that group.
 */
#include "live/ui/MonitorPage.h"

#include <QCheckBox>

#include "comm/ModCommProt.h"
#include "live/ui/RemoteCtrlPanel.h"

namespace vdx::ui {

TMonitorPage::TMonitorPage(TVDXModCommProt& Prot, QWidget* Panel, TRemoteCtrlPanel& Remote)
    : FMonitor(std::make_unique<TVDXMonitor>(Panel->window())), FRemote(Remote) {
  FMonitor->SetParent(Panel);
  Prot.SetMonitor(FMonitor.get());
  FRemote.SetModProt(&Prot);
  // Each lambda captures this, so the protocol component and the monitor must stop calling them
  // before the page is destroyed.
  Prot.OnDigitalInputStateInfo = [this](TVDXModCommProt&, uint8_t State) {
    FRemote.VDXModProtDigitalInputStateInfo(State);
  };
  FMonitor->OnStatusInfoStrucInit = [this](TVDXMonitor&, const TModStatusInfoData& StatusStruc) {
    FRemote.VDXMonitorStatusInfoStrucInit(StatusStruc);
  };
  FMonitor->OnNewStatusInfo = [this](TVDXMonitor&, uint16_t Status) {
    FRemote.VDXMonitorNewStatusInfo(Status);
  };
}

void TMonitorPage::ApplyOptions(TVisibleParamKind Kind, int Count) {
  FMonitor->SetVisibleParamKind(Kind);
  FMonitor->SetVisibleParamCnt(Count);
}

void TMonitorPage::WindowShown() {
  // Without a parent there is no panel to show the rows in, so nothing happens here.
  if (FMonitor->Parent()) FMonitor->ShowMonitor();
}

// The box stays disabled until RefreshRemoteControl enables it from the module's support for
// remote control.
void TMonitorPage::Reset() { FRemote.CBoxRemoteCtrlEnable()->setEnabled(false); }

void TMonitorPage::ModuleIdentified() { FRemote.PrepareAnalogInputs(); }

void TMonitorPage::Shown() { FRemote.RefreshRemoteControl(); }

void TMonitorPage::SetAnswering(bool Answering) {
  // A disabled parent greys its children and gives each its own state back afterwards.
  if (FMonitor->Parent()) FMonitor->Parent()->setEnabled(Answering);
  // The remote group is greyed directly because it is not a child of the monitor's parent.
  FRemote.setEnabled(Answering);
}

}  // namespace vdx::ui
