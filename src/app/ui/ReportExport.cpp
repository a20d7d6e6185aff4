/*
 * Writes a commissioning report PDF for the identified module. The module must be identified
 * before a file name is asked for. The chosen name, the module's identity and settings, its
 * process values, an optional scope picture and step test are gathered into a TReportContent. That
 * content is written while the busy cursor shows. On success the host's Show callback opens the
 * file, and on failure an error message names the file.
 */
#include "app/ui/ReportExport.h"

#include <QDateTime>
#include <QDir>
#include <utility>

#include "app/ApplInfo.h"
#include "app/ui/CommissioningReport.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/MessageService.h"
#include "comm/ModCommProt.h"
#include "live/ui/ScopePage.h"
#include "live/ui/VDXScope.h"

namespace vdx::ui {

TReportExport::TReportExport(TVDXModCommProt& Prot, TScopePage& Scope, const TApplInfo& Info,
                             TReportExportHost Host)
    : FProt(Prot), FScope(Scope), FInfo(Info), FHost(std::move(Host)) {}

void TReportExport::Export() {
  // Returns before any file dialog when the module is not identified.
  if (!FProt.ModuleDataValid()) {
    ShowMessage(TMessageKind::Information,
                QStringLiteral("Befor exporting a report, the module needed identified!"));
    return;
  }
  std::string ModuleName;
  FProt.GetModuleName(ModuleName);
  const QDateTime Now = QDateTime::currentDateTime();
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdSave;
  Request.Directory = FHost.Folder();
  Request.Filters = {QStringLiteral("Commissioning Report (*.pdf)")};
  Request.DefaultSuffix = QStringLiteral("pdf");
  // The suggested name is the module name (or "module" when empty), a "-yyyyMMdd-HHmm" timestamp
  // and ".pdf".
  Request.SelectFile =
      QDir(Request.Directory)
          .filePath(QString::fromLatin1(ModuleName.empty() ? "module" : ModuleName) +
                    Now.toString(QStringLiteral("-yyyyMMdd-HHmm")) + QStringLiteral(".pdf"));
  Request.ConfirmOverwrite = true;
  const QString FileName = AskFileName(Request, FHost.DialogParent);
  // An empty name means the dialog was cancelled, so nothing is read or written.
  if (FileName.isEmpty()) return;

  TReportContent Content;
  Content.Tool = QString::fromLatin1(FInfo.ExtCompanyName) + QStringLiteral(" - ") +
                 QString::fromLatin1(FInfo.ExtProductName);
  Content.Version = QString::fromStdString(FInfo.VersionInfo().FileVersion);
  // The same Now as the file name, so the report's creation time matches its name.
  Content.Created = Now;
  Content.ModuleId = QString::fromLatin1(FProt.ModuleId());
  Content.CmdList = &FProt.CmdList();
  QString Error;
  bool Written;
  {
    // The busy cursor covers the module reads and the writing, and ends before any message box
    // appears.
    TBusyCursor Busy;
    // As the printout: without an answer to "ACODE" every group is listed.
    Content.AccessCodeRead = FProt.PortOpen() && FProt.ReadAccessCode(Content.AccessCode);
    if (!Content.AccessCodeRead) Content.AccessCode = 0xFFFF;
    Content.Process = ReadProcessSnapshot(FProt);
    // The picture and the scope texts are set only when the scope holds data and the bitmap copy
    // succeeds.
    if (ScopeHasData(FScope.Scope()) && FScope.Scope().CopyToBitmap(Content.ScopePicture)) {
      Content.Scope = &FScope.Scope();
      Content.ScopeTexts = FScope.PrintoutTexts(FHost.PrintoutOwner());
    }
    if (FHost.StepTest) Content.StepTest = FHost.StepTest();
    Written = WriteCommissioningReport(FileName, Content, Error);
  }
  if (!Written) {
    ShowMessage(TMessageKind::Error, QStringLiteral("The report \"") + FileName +
                                         QStringLiteral("\" could not be written: ") + Error);
    return;
  }
  // Only reached after a successful write.
  FHost.Show(FileName);
}

}  // namespace vdx::ui
