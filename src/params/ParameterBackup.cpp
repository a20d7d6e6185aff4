/*
 * Saves and restores a module's parameters as timestamped ".vdx" files through TParameterFiles,
 * and words each outcome for the user. SaveParameterBackup needs an identified module on an open
 * port. It creates the backup folder, picks an unused file name under a process-wide mutex and
 * exports the data. RestoreParameterBackup swaps the component's two question handlers for ones
 * that answer without asking, and TQuestionHandlersScope puts the originals back on every return
 * path. The result is then worded by RestoreMessage.
 */
#include "params/ParameterBackup.h"

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "base/TextUtil.h"
#include "comm/ModCommProt.h"

namespace vdx {

namespace {

constexpr int AnswerOk = 1;

// Puts the protocol component's question handlers back however the import ends.
class TQuestionHandlersScope {
 public:
  // Copies both handlers on construction; the destructor writes them back, so any exit of the
  // enclosing function restores them.
  explicit TQuestionHandlersScope(TVDXModCommProt& Prot)
      : FProt(Prot), FInfoMsg(Prot.OnInfoMsg), FModIdSel(Prot.OnModIdSelRequest) {}
  ~TQuestionHandlersScope() {
    FProt.OnInfoMsg = FInfoMsg;
    FProt.OnModIdSelRequest = FModIdSel;
  }
  // Not copyable, so the saved handlers are written back by exactly one destructor.
  TQuestionHandlersScope(const TQuestionHandlersScope&) = delete;
  TQuestionHandlersScope& operator=(const TQuestionHandlersScope&) = delete;

 private:
  TVDXModCommProt& FProt;
  decltype(TVDXModCommProt::OnInfoMsg) FInfoMsg;
  decltype(TVDXModCommProt::OnModIdSelRequest) FModIdSel;
};

std::string Quoted(const std::string& FileName) { return "\"" + FileName + "\""; }

}  // namespace

const char* const NoModuleBackupText = "No parameter backup: no module is identified";

std::string BackupFolder(const std::string& SettingsFolder) { return SettingsFolder + "/backups"; }

std::string BackupFileName(const std::string& ModuleName, const std::tm& Time) {
  const std::string Name = FileNamePart(ModuleName.empty() ? "module" : ModuleName);
  char Stamp[64];
  // tm_year counts years since 1900 and tm_mon is zero-based, hence the +1900 and +1; every field
  // is zero-padded, so the names sort by time.
  std::snprintf(Stamp, sizeof Stamp, "-%04d%02d%02d-%02d%02d%02d.vdx", Time.tm_year + 1900,
                Time.tm_mon + 1, Time.tm_mday, Time.tm_hour, Time.tm_min, Time.tm_sec);
  return Name + Stamp;
}

TParameterBackup SaveParameterBackup(TVDXModCommProt& Prot, const std::string& SettingsFolder,
                                     const std::tm& Now) {
  TParameterBackup Backup;
  // Offline data loaded from a file are no module's own values.
  if (!Prot.ModuleDataValid() || !Prot.PortOpen()) {
    Backup.Message = NoModuleBackupText;
    return Backup;
  }
  namespace fs = std::filesystem;
  const fs::path Folder = BackupFolder(SettingsFolder);
  std::error_code Ec;
  // create_directories reports no error when the folder already exists, so Ec is set only when
  // creation actually fails.
  fs::create_directories(Folder, Ec);
  if (Ec) {
    Backup.Message = "No parameter backup: the folder " + Quoted(Folder.string()) +
                     " could not be created (" + Ec.message() + ")";
    return Backup;
  }
  std::string ModuleName;
  Prot.GetModuleName(ModuleName);
  const std::string Base = BackupFileName(ModuleName, Now);
  // Modules backed up at once (on several ports) each get a file of their own.
  static std::mutex NamingMutex;
  std::lock_guard Naming(NamingMutex);
  fs::path File = Folder / Base;
  // Base always ends in ".vdx", so dropping four characters leaves the stem: "name-stamp.vdx" is
  // followed by "name-stamp-2.vdx", then "-3" and so on. If exists reports an error, the loop ends
  // and the current name is used.
  for (int N = 2; fs::exists(File, Ec); ++N)
    File = Folder / (Base.substr(0, Base.size() - 4) + "-" + std::to_string(N) + ".vdx");
  TParameterFiles Files(Prot);
  if (!Files.ExportVdxFile(File.string())) {
    Backup.Message = "No parameter backup: " + Quoted(File.string()) + " could not be written" +
                     (Files.FileError().empty() ? "" : " (" + Files.FileError() + ")");
    return Backup;
  }
  Backup.Saved = true;
  Backup.FileName = File.string();
  Backup.Message = "Parameter backup saved in " + Quoted(Backup.FileName);
  return Backup;
}

TParameterRestore RestoreParameterBackup(TVDXModCommProt& Prot, const std::string& FileName) {
  TQuestionHandlersScope Scope(Prot);
  // The new firmware may report another ID text; the backup holds exactly this module.
  Prot.OnInfoMsg = [](TVDXModCommProt&, TVDXCommProtMsgKind, int& Result) { Result = AnswerOk; };
  Prot.OnModIdSelRequest = [](TVDXModCommProt&, const std::vector<std::string>& Ids, int& SelIdx) {
    SelIdx = Ids.size() == 1 ? 0 : -1;
  };
  TParameterFiles Files(Prot);
  TParameterRestore Restore;
  Restore.Result = Files.ImportVdxFile(FileName);
  // Restored needs both a finished import and a complete import report; irDone alone can still
  // mean a partial restore.
  Restore.Restored = Restore.Result == irDone && Files.ImportReport().Complete();
  Restore.Message =
      RestoreMessage(Restore.Result, FileName, Files.FileError(), Files.ImportReport());
  return Restore;
}

std::string RestoreMessage(TImportResult Result, const std::string& FileName,
                           const std::string& FileError, const TImportReport& Report) {
  switch (Result) {
    case irDone:
      if (!Report.Complete())
        return "Parameters restored only in part from " + Quoted(FileName) + ". " +
               JoinTexts(Report.ProblemLines(), " ");
      return "Parameters restored from " + Quoted(FileName);
    case irNoModule:
      // Every result other than irDone and irNoModule is worded as an unusable backup, with
      // FileError appended when it is not empty.
      return NoModuleText;
    default:
      return "The backup " + Quoted(FileName) + " could not be restored" +
             (FileError.empty() ? ": it holds no usable module data" : ": " + FileError);
  }
}

}  // namespace vdx
