// The main window's step test: the dialog of the Options menu, run from page "Parameter".
#include "app/ui/LinkController.h"
#include "app/ui/MainForm.h"
#include "live/ui/StepTestDlg.h"

namespace vdx::ui {

void TVDXMainForm::MMIStepTestClick() {
  if (!FModProt->ModuleDataValid() || !FModProt->RemoteCtrlSupported()) return;
  SelectPage(mpParameter);
  TStepTestDlg Dlg(*FModProt, this);
  Dlg.OnTestEnded = [this] { FLink->TellIfLinkLost(); };
  Dlg.exec();
  if (Dlg.Result()) FStepTestResult = Dlg.Result();
}

}  // namespace vdx::ui
