// "Compare with File...": the module's parameters (online, or the offline lists) beside a
// ".vdx" module or a ".par" file, in the compare dialog.
#include <QFile>
#include <QTableWidget>

#include "app/ToolSettings.h"
#include "app/ui/MainForm.h"
#include "app/ui/OptionsDlg.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/MessageService.h"
#include "params/ParameterFiles.h"
#include "params/ui/CompareDlg.h"
#include "params/ui/ParamList.h"
#include "params/ui/ParameterFileActions.h"

namespace vdx::ui {

void TVDXMainForm::MMICompareFileClick() {
  if (!FModProt->ModuleDataValid()) {
    ShowMessage(TMessageKind::Error, QString::fromLatin1(NoModuleText));
    return;
  }
  const QString FileName =
      AskFileName(FParamFileActions->ParaFileRequest(TFileDialogRequest::fdOpen), this);
  if (FileName.isEmpty()) return;
  StoreParaFileFolder(FileName);

  TCompareFile File;
  TCompareFile::TLoadResult Result;
  {
    TBusyCursor Busy;
    Result = File.Load(*FModProt, QFile::encodeName(FileName).toStdString());
  }
  if (Result != TCompareFile::lrDone) {
    ShowMessage(TMessageKind::Error, QString::fromLocal8Bit(File.Error()));
    return;
  }
  TCompareOptions Options;
  Options.ShowDecimals = FParamList->ShowDecimals();
  TCompareDlg Dlg(*FModProt, File, Options, this);
  Dlg.exec();
}

}  // namespace vdx::ui
