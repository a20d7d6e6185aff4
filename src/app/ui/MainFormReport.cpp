// The commissioning report: the identified module's parameters, curves, input scalings,
// process values, lit lamps and oscilloscope picture as one PDF, shown in the viewer window.
#include <QDateTime>
#include <QDir>

#include "app/ui/CommissioningReport.h"
#include "app/ui/DocumentViewer.h"
#include "app/ui/MainForm.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/MessageService.h"
#include "live/ui/ScopePage.h"
#include "live/ui/VDXScope.h"

namespace vdx::ui {

// Asks for a PDF name, reads what the report needs from the module and the scope page, writes the
// file and shows it. For a module named M1 the proposed name is "M1-yyyyMMdd-HHmm.pdf" with the
// current time filled in; an empty name gives "module-" instead.
void TVDXMainForm::MMIExportReportClick() {
  if (!FModProt->ModuleDataValid()) {
    ShowMessage(TMessageKind::Information,
                QStringLiteral("Befor exporting a report, the module needed identified!"));
    return;
  }
  std::string ModuleName;
  FModProt->GetModuleName(ModuleName);
  // Read once so the proposed file name and the report's creation time agree.
  const QDateTime Now = QDateTime::currentDateTime();
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdSave;
  Request.Directory = ParaFileFolder();
  Request.Filters = {QStringLiteral("Commissioning Report (*.pdf)")};
  Request.DefaultSuffix = QStringLiteral("pdf");
  Request.SelectFile =
      QDir(Request.Directory)
          .filePath(QString::fromLatin1(ModuleName.empty() ? "module" : ModuleName) +
                    Now.toString(QStringLiteral("-yyyyMMdd-HHmm")) + QStringLiteral(".pdf"));
  Request.ConfirmOverwrite = true;
  const QString FileName = AskFileName(Request, this);
  if (FileName.isEmpty()) return;

  TReportContent Content;
  Content.Tool = QString::fromLatin1(FApplInfo->ExtCompanyName) + QStringLiteral(" - ") +
                 QString::fromLatin1(FApplInfo->ExtProductName);
  Content.Version = QString::fromStdString(FApplInfo->VersionInfo().FileVersion);
  Content.Created = Now;
  Content.ModuleId = QString::fromLatin1(FModProt->ModuleId());
  Content.CmdList = &FModProt->CmdList();
  QString Error;
  bool Written;
  {
    TBusyCursor Busy;
    // As the printout: without an answer to "ACODE" every group is listed.
    Content.AccessCodeRead = FModProt->PortOpen() && FModProt->ReadAccessCode(Content.AccessCode);
    if (!Content.AccessCodeRead) Content.AccessCode = 0xFFFF;
    Content.Process = ReadProcessSnapshot(*FModProt);
    // The picture is taken only when the scope holds data and the copy succeeds; otherwise the
    // scope fields of Content keep their defaults.
    if (ScopeHasData(FScopePage->Scope()) &&
        FScopePage->Scope().CopyToBitmap(Content.ScopePicture)) {
      Content.Scope = &FScopePage->Scope();
      Content.ScopeTexts = FScopePage->PrintoutTexts(PrintoutOwner());
    }
    // Written inside the busy cursor's scope, so the normal cursor is back before any error
    // message appears.
    Written = WriteCommissioningReport(FileName, Content, Error);
  }
  if (!Written) {
    ShowMessage(TMessageKind::Error, QStringLiteral("The report \"") + FileName +
                                         QStringLiteral("\" could not be written: ") + Error);
    return;
  }
  // Reached only when writing succeeded.
  FWebBrowserDlg->ShowPdf(FileName, QSize(1000, 800));
}

}  // namespace vdx::ui
