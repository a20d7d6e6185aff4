// The behaviour of page "Monitor": the monitor's rows in the page's panel and the remote-control
// group beside them, both on the protocol component, with the module's status bits and digital
// inputs handed to the group's lamps and boxes. The main window tells the page when it is shown
// and when a module was identified.
#pragma once

#include <memory>

#include "live/ui/VDXMonitor.h"

class QWidget;

namespace vdx {
class TVDXModCommProt;
}

namespace vdx::ui {

class TRemoteCtrlPanel;

class TMonitorPage {
 public:
  // Shows the monitor's rows in Panel; Remote is the page's remote-control group. Prot's polling
  // draws on the page, so it must end before the page goes (the window frees the protocol
  // component first).
  TMonitorPage(TVDXModCommProt& Prot, QWidget* Panel, TRemoteCtrlPanel& Remote);
  TMonitorPage(const TMonitorPage&) = delete;
  TMonitorPage& operator=(const TMonitorPage&) = delete;

  TVDXMonitor& Monitor() { return *FMonitor; }
  TRemoteCtrlPanel& RemoteCtrl() { return FRemote; }

  // Which process values the rows show and how many of them.
  void ApplyOptions(TVisibleParamKind Kind, int Count);
  // The window is shown: the rows take their place in the panel.
  void WindowShown();
  // Before any module: remote control cannot be switched on.
  void Reset();
  // A module was identified: the analogue inputs' ranges are the new module's.
  void ModuleIdentified();
  // The page came to the front: the remote-control group shows what the module does now.
  void Shown();
  // The module stopped answering the polling (false) or answers again: the rows and the
  // group's lamps are greyed meanwhile, so old values do not pass for live ones.
  void SetAnswering(bool Answering);

 private:
  std::unique_ptr<TVDXMonitor> FMonitor;
  TRemoteCtrlPanel& FRemote;
};

}  // namespace vdx::ui
