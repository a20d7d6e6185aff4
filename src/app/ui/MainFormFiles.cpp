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
#include "app/ui/LinkController.h"
#include "app/ui/MainForm.h"
#include "app/ui/ModulIdSelDlg.h"
#include "app/ui/OptionsDlg.h"
#include "base/TextUtil.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/FileDialogs.h"
#include "base/ui/GettextTranslator.h"
#include "base/ui/MessageService.h"
#include "params/ui/ParamList.h"
#include "params/ui/ParameterFileActions.h"

namespace vdx::ui {

namespace {

const QStringList kViewerFilters = {QStringLiteral("VDX Modulparameter (*.vdx)")};

// A question raised while an operation shows the busy cursor gets the normal cursor.
QMessageBox::StandardButton Ask(TMessageKind Kind, const QString& Text,
                                TMessageButtons Buttons = TMessageButtons::Ok) {
  const bool Busy = QApplication::overrideCursor() != nullptr;
  if (Busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  const QMessageBox::StandardButton Answer = ShowMessage(Kind, Text, Buttons);
  if (Busy) QApplication::restoreOverrideCursor();
  return Answer;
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

void TVDXMainForm::MMILoadOfflineCmdListClick() {
  const TParameterFileActions::TOfflineLoad Load = FParamFileActions->LoadOffline();
  if (Load == TParameterFileActions::TOfflineLoad::Cancelled) return;
  if (Load == TParameterFileActions::TOfflineLoad::Loaded) {
    FStatus->SetText(spModuleId, QString::fromLatin1(FModProt->ModuleId()));
    FButtons.SBtnMonitor->setEnabled(true);
    FButtons.SBtnScope->setEnabled(true);
    FButtons.SBtnPrint->setEnabled(true);
  } else {
    FStatus->SetText(spModuleId, QString());
  }
  UpdateFileMenu();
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
  const TReadoutFallback& Fallback = FLink->ReadoutFailed(FToolFolder, ModID, ExtCmdList);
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
