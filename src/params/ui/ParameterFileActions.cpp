/*
 * Connects the parameter file operations of TParameterFiles to file dialogs, the busy cursor,
 * message boxes and the status bar. Each public action asks for a name through AskFileName and
 * runs the file operation under TBusyCursor on the name in the platform's file encoding. It then
 * reports through ShowMessage or FContext.ShowStatus and hands the name to FContext.Used. Saving
 * goes through ReadyToSave and SaveTo, which share ShowNotSaved for the core's FileError. Import
 * keeps the last chosen file so that the next import dialog preselects it.
 */
#include "params/ui/ParameterFileActions.h"

#include <QFile>
#include <QFileInfo>

#include "base/TextUtil.h"
#include "base/ui/BusyCursor.h"
#include "base/ui/GettextTranslator.h"
#include "base/ui/MessageService.h"
#include "comm/ModCommProt.h"
#include "params/ParameterComparison.h"
#include "params/ParameterFiles.h"
#include "params/ui/CompareDlg.h"

namespace vdx::ui {

namespace {

// A single filter, so the offline dialogs offer only .vdx files.
const QStringList kOfflineFilters = {QStringLiteral("Offline Modulparameter (*.vdx)")};

enum TParaFileKind { pfOther, pfPar, pfVdx };

// The extension decides the format, compared exactly.
TParaFileKind ParaFileKind(const QString& FileName) {
  // suffix() is the text after the last dot and is compared case-sensitively, so "list.PAR" gives
  // pfOther and "list" gives pfOther.
  const QString Suffix = QFileInfo(FileName).suffix();
  if (Suffix == QLatin1String("par")) return pfPar;
  if (Suffix == QLatin1String("vdx")) return pfVdx;
  return pfOther;
}

// Converts with QFile::encodeName, so the core's file functions get the name in the platform's
// 8-bit file encoding.
std::string NativeName(const QString& FileName) {
  return QFile::encodeName(FileName).toStdString();
}

}  // namespace

TParameterFileActions::TParameterFileActions(TParameterFiles& Files, TContext Context)
    : FFiles(Files), FContext(std::move(Context)) {}

// SelectedFilter 1 preselects the .vdx filter, which matches the default suffix.
TFileDialogRequest TParameterFileActions::ParaFileRequest(TFileDialogRequest::TKind Kind) const {
  TFileDialogRequest Request;
  Request.Kind = Kind;
  Request.Directory = FContext.Folder();
  Request.Filters = {QStringLiteral("Modulparameter *.par (old) (*.par)"),
                     QStringLiteral("Modulparameter *.vdx (new) (*.vdx)")};
  Request.SelectedFilter = 1;
  Request.DefaultSuffix = QStringLiteral("vdx");
  return Request;
}

TFileDialogRequest TParameterFileActions::OfflineRequest(TFileDialogRequest::TKind Kind) const {
  TFileDialogRequest Request;
  Request.Kind = Kind;
  Request.Directory = FContext.Folder();
  Request.Filters = kOfflineFilters;
  Request.DefaultSuffix = QStringLiteral("vdx");
  return Request;
}

void TParameterFileActions::Export() {
  if (!ReadyToSave()) return;
  const QString FileName =
      AskFileName(ParaFileRequest(TFileDialogRequest::fdSave), FContext.DialogParent);
  // A name of neither format saves nothing, as the dialog's filters ask for one of them.
  const TParaFileKind Kind = ParaFileKind(FileName);
  // An empty name means the dialog was cancelled.
  if (FileName.isEmpty() || Kind == pfOther) return;
  // Kind is captured by value, and the lambda picks the old or new exporter for SaveTo to run.
  SaveTo(FileName, [this, Kind](const std::string& Name) {
    return Kind == pfPar ? FFiles.ExportParFile(Name) : FFiles.ExportVdxFile(Name);
  });
}

void TParameterFileActions::SaveOffline() {
  if (!ReadyToSave()) return;
  const QString FileName =
      AskFileName(OfflineRequest(TFileDialogRequest::fdSave), FContext.DialogParent);
  if (FileName.isEmpty()) return;
  SaveTo(FileName, [this](const std::string& Name) { return FFiles.ExportVdxFile(Name); });
}

bool TParameterFileActions::ReadyToSave() {
  // Data that would be refused are refused before a file name is asked for.
  if (FFiles.DataComplete()) return true;
  ShowNotSaved();
  return false;
}

void TParameterFileActions::SaveTo(const QString& FileName,
                                   const std::function<bool(const std::string&)>& Save) {
  // The busy cursor's scope ends before any box is shown, so the messages appear with the normal
  // cursor.
  bool Saved;
  {
    TBusyCursor Busy;
    Saved = Save(NativeName(FileName));
  }
  if (!Saved) {
    ShowNotSaved();
    return;
  }
  // Only a file that was saved is passed to Used; a failed save leaves the remembered folder
  // alone.
  FContext.Used(FileName);
  ShowMessage(TMessageKind::Information,
              QString::fromStdString(DataSavedText(FileName.toStdString())));
}

void TParameterFileActions::ShowNotSaved() {
  // The core's reasons are English; those of its own words have a translation.
  const std::string& Reason = FFiles.FileError();
  // An empty FileError shows nothing at all, not even the "Not saved" frame.
  if (!Reason.empty()) FContext.ShowStatus(ToolText("Not saved: %1").arg(ToolText(Reason.c_str())));
}

void TParameterFileActions::Import() {
  TFileDialogRequest Request = ParaFileRequest(TFileDialogRequest::fdOpen);
  Request.SelectFile = FLastImportFile;
  const QString FileName = AskFileName(Request, FContext.DialogParent);
  if (FileName.isEmpty()) return;
  // Remembered before the kind check, so a file of another extension is also preselected next
  // time.
  FLastImportFile = FileName;
  const TParaFileKind Kind = ParaFileKind(FileName);
  // A file of neither extension is only recorded as used; nothing is read and no message appears.
  if (Kind == pfOther) {
    FContext.Used(FileName);
    return;
  }
  const bool Par = Kind == pfPar;
  TImportResult Result;
  {
    TBusyCursor Busy;
    // The .par import runs first with false, and it is repeated with true only after the user
    // agrees below.
    Result = Par ? FFiles.ImportParFile(NativeName(FileName), false)
                 : FFiles.ImportVdxFile(NativeName(FileName));
  }
  // A legacy file of another module type is loaded when the user wants it all the same.
  if (Par && Result == irOtherModule &&
      ShowMessage(
          TMessageKind::Warning,
          QString::fromStdString(std::string(FileNotCompatibleText) + " Do you want to load it?"),
          TMessageButtons::YesNo) == QMessageBox::Yes) {
    TBusyCursor Busy;
    Result = FFiles.ImportParFile(NativeName(FileName), true);
  }
  // On a .par file, irOtherModule is not reported again, because the question already named it
  // whether the answer was yes or no. Any other result but irDone shows its text, as a warning for
  // a .vdx file of another module and as an error otherwise.
  if (Result != irDone && !(Par && Result == irOtherModule))
    ShowMessage(Result == irOtherModule ? TMessageKind::Warning : TMessageKind::Error,
                QString::fromStdString(ImportResultText(Result, Par)));
  // Values the module refused or did not take are said: an import is never shown as complete
  // when it was not.
  const std::vector<std::string> Undone = FFiles.ImportReport().ProblemLines();
  // The report is read after the last import attempt, so it describes the attempt that actually
  // ran.
  if (!Undone.empty())
    ShowMessage(TMessageKind::Error, QString::fromLatin1(JoinTexts(Undone, "\n")));
  FContext.Used(FileName);
}

// Unlike SaveTo, Used runs here even when loading failed.
TParameterFileActions::TOfflineLoad TParameterFileActions::LoadOffline() {
  const QString FileName =
      AskFileName(OfflineRequest(TFileDialogRequest::fdOpen), FContext.DialogParent);
  if (FileName.isEmpty()) return TOfflineLoad::Cancelled;
  bool Loaded;
  {
    TBusyCursor Busy;
    Loaded = FFiles.LoadOfflineCmdList(NativeName(FileName));
  }
  FContext.Used(FileName);
  return Loaded ? TOfflineLoad::Loaded : TOfflineLoad::Failed;
}

void TParameterFileActions::Compare() {
  TVDXModCommProt& Prot = FFiles.Prot();
  // Checked before the dialog, so no file is asked for when there is no module data to compare
  // with.
  if (!Prot.ModuleDataValid()) {
    ShowMessage(TMessageKind::Error, QString::fromLatin1(NoModuleText));
    return;
  }
  const QString FileName =
      AskFileName(ParaFileRequest(TFileDialogRequest::fdOpen), FContext.DialogParent);
  if (FileName.isEmpty()) return;
  // Recorded as used before loading, so its folder is kept even when the load fails.
  FContext.Used(FileName);

  TCompareFile File;
  TCompareFile::TLoadResult Result;
  {
    TBusyCursor Busy;
    Result = File.Load(Prot, NativeName(FileName));
  }
  if (Result != TCompareFile::lrDone) {
    ShowMessage(TMessageKind::Error, QString::fromLocal8Bit(File.FileError()));
    return;
  }
  TCompareOptions Options;
  Options.ShowDecimals = FContext.ShowDecimals();
  // The dialog runs modally and is destroyed when Compare returns, so File and Options only need
  // to live until then.
  TCompareDlg Dlg(Prot, File, Options, FContext.DialogParent);
  Dlg.exec();
}

}  // namespace vdx::ui
