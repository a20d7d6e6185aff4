// The parameter files the window keeps itself: the command list file loaded offline, the file
// viewer, and the folders the parameter file dialogs start in.

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QToolButton>

#include "app/ToolSettings.h"
#include "app/ui/DocumentViewer.h"
#include "app/ui/MainForm.h"
#include "app/ui/OptionsDlg.h"
#include "base/ui/FileDialogs.h"
#include "params/ui/ParameterFileActions.h"

namespace vdx::ui {

namespace {

const QStringList kViewerFilters = {QStringLiteral("VDX Modulparameter (*.vdx)")};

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

}  // namespace vdx::ui
