// The module's memory commands, the parameter file workflows and the answers to the
// protocol component's questions and reports.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolButton>

#include "app/ToolSettings.h"
#include "app/ui/DocumentViewer.h"
#include "app/ui/MainForm.h"
#include "app/ui/ModulIdSelDlg.h"
#include "app/ui/OptionsDlg.h"
#include "base/TextUtil.h"
#include "params/ReadoutDescriptionFile.h"
#include "params/ui/ParamList.h"
#include "widgets/BusyCursor.h"
#include "widgets/FileDialogs.h"
#include "widgets/GettextTranslator.h"
#include "widgets/MessageService.h"

namespace vdx::ui {

namespace {

const QStringList kOfflineFilters = {QStringLiteral("Offline Modulparameter (*.vdx)")};
const QStringList kViewerFilters = {QStringLiteral("VDX Modulparameter (*.vdx)")};

enum TParaFileKind { pfOther, pfPar, pfVdx };

// The extension decides the format, compared exactly.
TParaFileKind ParaFileKind(const QString& FileName) {
  const QString Suffix = QFileInfo(FileName).suffix();
  if (Suffix == QLatin1String("par")) return pfPar;
  if (Suffix == QLatin1String("vdx")) return pfVdx;
  return pfOther;
}

std::string NativeName(const QString& FileName) {
  return QFile::encodeName(FileName).toStdString();
}

// A question raised while an operation shows the busy cursor gets the normal cursor.
QMessageBox::StandardButton Ask(TMessageKind Kind, const QString& Text,
                                TMessageButtons Buttons = TMessageButtons::Ok) {
  const bool Busy = QApplication::overrideCursor() != nullptr;
  if (Busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  const QMessageBox::StandardButton Answer = ShowMessage(Kind, Text, Buttons);
  if (Busy) QApplication::restoreOverrideCursor();
  return Answer;
}

void ShowDataSaved(const QString& FileName) {
  ShowMessage(TMessageKind::Information,
              QString::fromStdString(DataSavedText(FileName.toStdString())));
}

}  // namespace

QString TVDXMainForm::FileDialogFolder() const {
  // An installed tool's folder belongs to the system; the user's files go to the documents.
  const QString Tool = QString::fromStdString(FToolFolder);
  if (QFileInfo(Tool).isDir() && QFileInfo(Tool).isWritable()) return Tool;
  const QString Documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(Documents).exists() ? Documents : QDir::homePath();
}

QString TVDXMainForm::ParaFileFolder() const {
  // The settings give the tool's folder until the user has used another one.
  const QString Stored = QString::fromStdString(FOptionsDlg->Settings().ParaFilePath());
  if (!Stored.isEmpty() && QDir(Stored).exists() &&
      Stored != QString::fromStdString(TToolSettings::ToolFolder()))
    return Stored;
  return FileDialogFolder();
}

TFileDialogRequest TVDXMainForm::ParaFileRequest(TFileDialogRequest::TKind Kind) const {
  TFileDialogRequest Request;
  Request.Kind = Kind;
  Request.Directory = ParaFileFolder();
  Request.Filters = {QStringLiteral("Modulparameter *.par (old) (*.par)"),
                     QStringLiteral("Modulparameter *.vdx (new) (*.vdx)")};
  Request.SelectedFilter = 1;
  Request.DefaultSuffix = QStringLiteral("vdx");
  return Request;
}

void TVDXMainForm::StoreParaFileFolder(const QString& FileName) {
  const QString Folder = QFileInfo(FileName).absolutePath() + QLatin1Char('/');
  FOptionsDlg->Settings().SetParaFilePath(Folder.toStdString());
}

void TVDXMainForm::BtnSaveClick() {
  RunModuleCommand([this] { return FModProt->SaveParameters(); }, QStringLiteral("Data saved!"),
                   QStringLiteral("Couldn`t save!!!"));
}

void TVDXMainForm::RunModuleCommand(const std::function<bool()>& Command, const QString& Done,
                                    const QString& Failed) {
  bool Ok;
  {
    TBusyCursor Busy;
    Ok = Command();
  }
  if (Ok) {
    ShowMessage(TMessageKind::Information, Done);
    return;
  }
  // The box keeps its classic words; the status bar tells a closed port apart.
  FStatus->ShowMessage(FModProt->PortOpen() ? QString()
                                            : ToolText("The port is closed: press Connect first"));
  ShowMessage(TMessageKind::Error, Failed);
}

void TVDXMainForm::BtnDefaultClick() {
  // The module is identified again first; the command runs whatever that gives.
  StartIdentify([this] {
    RunModuleCommand([this] { return FModProt->LoadDefaults(); },
                     QStringLiteral("Data set to default!"),
                     QStringLiteral("Couldn`t set to default!!!"));
  });
}

void TVDXMainForm::BtnLoadBackClick() {
  StartIdentify([this] {
    RunModuleCommand([this] { return FModProt->LoadBack(); }, QStringLiteral("Data loadback ok!"),
                     QStringLiteral("Couldn`t loadback data!!!"));
  });
}

void TVDXMainForm::BBtnUploadClick() {
  // Data that would be refused are refused before a file name is asked for.
  if (!FParamFiles->DataComplete()) {
    ShowNotSaved();
    return;
  }
  const QString FileName = AskFileName(ParaFileRequest(TFileDialogRequest::fdSave), this);
  if (FileName.isEmpty()) return;
  const TParaFileKind Kind = ParaFileKind(FileName);
  if (Kind == pfOther) return;
  bool Saved;
  {
    TBusyCursor Busy;
    Saved = Kind == pfPar ? FParamFiles->ExportParFile(NativeName(FileName))
                          : FParamFiles->ExportVdxFile(NativeName(FileName));
  }
  if (!Saved) {
    ShowNotSaved();
    return;
  }
  StoreParaFileFolder(FileName);
  ShowDataSaved(FileName);
}

void TVDXMainForm::BBtnDownloadClick() {
  TFileDialogRequest Request = ParaFileRequest(TFileDialogRequest::fdOpen);
  Request.SelectFile = FLastDownloadFile;
  const QString FileName = AskFileName(Request, this);
  if (FileName.isEmpty()) return;
  FLastDownloadFile = FileName;
  const TParaFileKind Kind = ParaFileKind(FileName);
  if (Kind == pfOther) {
    StoreParaFileFolder(FileName);
    return;
  }
  const bool Par = Kind == pfPar;
  TImportResult Result;
  {
    TBusyCursor Busy;
    Result = Par ? FParamFiles->ImportParFile(NativeName(FileName), false)
                 : FParamFiles->ImportVdxFile(NativeName(FileName));
  }
  // A legacy file of another module type is loaded when the user wants it all the same.
  if (Par && Result == irOtherModule &&
      ShowMessage(
          TMessageKind::Warning,
          QString::fromStdString(std::string(FileNotCompatibleText) + " Do you want to load it?"),
          TMessageButtons::YesNo) == QMessageBox::Yes) {
    TBusyCursor Busy;
    Result = FParamFiles->ImportParFile(NativeName(FileName), true);
  }
  if (Result != irDone && !(Par && Result == irOtherModule))
    ShowMessage(Result == irOtherModule ? TMessageKind::Warning : TMessageKind::Error,
                QString::fromStdString(ImportResultText(Result, Par)));
  // Values the module refused or did not take are said: an import is never shown as complete
  // when it was not.
  const std::vector<std::string> Undone = FParamFiles->ImportReport().ProblemLines();
  if (!Undone.empty())
    ShowMessage(TMessageKind::Error, QString::fromLatin1(JoinTexts(Undone, "\n")));
  StoreParaFileFolder(FileName);
}

void TVDXMainForm::ShowNotSaved() {
  // The core's reasons are English; those of its own words have a translation.
  const std::string& Reason = FParamFiles->FileError();
  if (!Reason.empty())
    FStatus->ShowMessage(ToolText("Not saved: %1").arg(ToolText(Reason.c_str())));
}

void TVDXMainForm::MMILoadOfflineCmdListClick() {
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdOpen;
  Request.Directory = ParaFileFolder();
  Request.Filters = kOfflineFilters;
  Request.DefaultSuffix = QStringLiteral("vdx");
  const QString FileName = AskFileName(Request, this);
  if (FileName.isEmpty()) return;
  bool Loaded;
  {
    TBusyCursor Busy;
    Loaded = FParamFiles->LoadOfflineCmdList(NativeName(FileName));
  }
  if (Loaded) {
    FStatus->SetText(spModuleId, QString::fromLatin1(FModProt->ModuleId()));
    FButtons.SBtnMonitor->setEnabled(true);
    FButtons.SBtnScope->setEnabled(true);
    FButtons.SBtnPrint->setEnabled(true);
  } else {
    FStatus->SetText(spModuleId, QString());
  }
  StoreParaFileFolder(FileName);
  UpdateFileMenu();
}

void TVDXMainForm::MMISaveCmdListClick() {
  if (!FParamFiles->DataComplete()) {
    ShowNotSaved();
    return;
  }
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdSave;
  Request.Directory = ParaFileFolder();
  Request.Filters = kOfflineFilters;
  Request.DefaultSuffix = QStringLiteral("vdx");
  const QString FileName = AskFileName(Request, this);
  if (FileName.isEmpty()) return;
  bool Saved;
  {
    TBusyCursor Busy;
    Saved = FParamFiles->ExportVdxFile(NativeName(FileName));
  }
  if (!Saved) {
    ShowNotSaved();
    return;
  }
  StoreParaFileFolder(FileName);
  ShowDataSaved(FileName);
}

void TVDXMainForm::MMIViewVDXFileClick() {
  TFileDialogRequest Request;
  Request.Kind = TFileDialogRequest::fdOpen;
  Request.Directory = ParaFileFolder();
  Request.Filters = kViewerFilters;
  Request.DefaultSuffix = QStringLiteral("vdx");
  const QString FileName = AskFileName(Request, this);
  if (FileName.isEmpty()) return;
  if (QFileInfo::exists(FileName)) FWebBrowserDlg->ShowText(FileName, QSize(512, 348));
  StoreParaFileFolder(FileName);
}

void TVDXMainForm::VDXModProtInfoMsg(TVDXCommProtMsgKind MsgKind, int& Result) {
  QMessageBox::StandardButton Answer = QMessageBox::Cancel;
  if (MsgKind == cpmkImpFktNoValidModulId)
    Answer = Ask(TMessageKind::Error,
                 QStringLiteral("The selected file do not include 100% compatible module data "
                                "(please check it after loading)! Do you want try to load other "
                                "data?"),
                 TMessageButtons::OkCancel);
  else
    Answer = Ask(TMessageKind::Warning,
                 QStringLiteral("Do you want to overwrite the existing data for the module: ") +
                     QString::fromLatin1(FModProt->ModuleId()) + QStringLiteral(" ?"),
                 TMessageButtons::OkCancel);
  // 1 is OK, 2 Cancel.
  Result = Answer == QMessageBox::Ok ? 1 : 2;
}

void TVDXMainForm::VDXModProtModIdSelRequest(const std::vector<std::string>& IdList, int& SelIdx) {
  const bool Busy = QApplication::overrideCursor() != nullptr;
  if (Busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  SelIdx = TModulIdSelDlg::SelectModulId(IdList, this);
  if (Busy) QApplication::restoreOverrideCursor();
}

void TVDXMainForm::VDXModProtParaDownloadError(const std::vector<std::string>& CmdErrList) {
  QString Text = QStringLiteral("The commands ");
  for (const auto& Name : CmdErrList) Text += QString::fromLatin1(Name) + QLatin1Char('\n');
  Text += QStringLiteral(" are not valid!");
  Ask(TMessageKind::Error, Text);
}

void TVDXMainForm::VDXModProtReadoutError(const std::string& ModID,
                                          std::vector<std::string>& ExtCmdList) {
  const TReadoutFallback Fallback = LoadReadoutFallback(FToolFolder, ModID, ExtCmdList);
  FReadoutFallbackProblem = Fallback.FileMissing ? std::string() : Fallback.Problem;
  if (Fallback.FileMissing)
    Ask(TMessageKind::Error,
        QStringLiteral("The file: ") + QString::fromLatin1(Fallback.ModuleName) +
            QStringLiteral(".rdd could not found in the VDXTOOL working directory! Please make "
                           "sure that the file is located in the \"") +
            QString::fromStdString(FToolFolder) + QStringLiteral("\" directory!"));
}

void TVDXMainForm::VDXModProtParameterWritten(const TModCtrlCommand& Cmd,
                                              const TParameterWrite& Result) {
  const QString Name = QString::fromLatin1(Cmd.Name);
  QString Text;
  switch (Result.Outcome) {
    case woTaken:
    case woNotSent:
      break;
    case woLimited:
      if (Cmd.Type == ctCCPara)
        Text = ToolText(
                   "The module did not take every point of %1 as sent; its own points were "
                   "read back.")
                   .arg(Name);
      else
        Text = ToolText("The module limited %1 to %2.")
                   .arg(Name, FParamList->ChangedValueText(Cmd).trimmed());
      break;
    case woRefused:
      if (Result.ValueRead)
        Text = ToolText(
                   "The module refused the value of %1 (command error); the list shows the "
                   "module's value.")
                   .arg(Name);
      else
        Text = ToolText("The module refused %1 (command error).").arg(Name);
      break;
    case woNoAnswer:
      Text = ToolText("The module did not answer when %1 was written.").arg(Name);
      break;
    case woLinkLost:
      Text = ToolText("The connection to the module was lost while %1 was written.").arg(Name);
      break;
  }
  // A write the module took clears the panel: an earlier failure no longer holds.
  FStatus->ShowMessage(Text);
}

}  // namespace vdx::ui
