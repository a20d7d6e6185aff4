#include "app/ui/DemoModule.h"

#include "comm/SerialPortList.h"

namespace vdx::ui {

namespace {

// While remote control is on, the demo's actual value X follows its remote setpoint RC:910
// through a dead time and a lag, so a step test shows a response.
sim::TSimOptions DemoOptions() {
  sim::TSimOptions Options;
  Options.Plant = sim::DemoPlant;
  return Options;
}

}  // namespace

TDemoModule::TDemoModule() : FModule(DemoOptions()) {}

TDemoModule::~TDemoModule() {
  if (!FPortName.empty()) RemoveTransientPort(FModule.SlavePath());
  FModule.Stop();
}

bool TDemoModule::Start(std::string& Error) {
  if (!FModule.Start(Error)) return false;
  FPortName = AddTransientPort(FModule.SlavePath());
  return true;
}

}  // namespace vdx::ui
