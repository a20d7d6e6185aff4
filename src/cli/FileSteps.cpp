/*
 * Gives the export and import commands their shared steps. These take the single file argument and
 * its kind, fill the per-module fields of a file name, and check the file before the port is used.
 * They also write the module's data and report why a write failed. Each check prints its own error
 * and returns an exit code, so callers only pass on any code other than exDone.
 */
#include "cli/FileSteps.h"

#include <cstdio>
#include <filesystem>

#include "base/AtomicFile.h"
#include "base/FileRead.h"
#include "base/TextUtil.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/Console.h"
#include "params/ParameterFiles.h"
#include "params/VdxCmdDom.h"
#include "params/XmlFile.h"

namespace vdx::cli {

TFileKind FileKindOf(const std::string& FileName) {
  const std::string Extension = std::filesystem::path(FileName).extension().string();
  // The comparison is exact and case-sensitive: "SET.VDX" and a name without an extension are both
  // Other.
  if (Extension == ".vdx") return TFileKind::Vdx;
  if (Extension == ".par") return TFileKind::Par;
  return TFileKind::Other;
}

std::string FileKindError(const std::string& FileName, const std::string& Allowed) {
  return FileNameText(FileName) + ": the file name must end in " + Allowed;
}

bool TakeFileArgument(const TCliOptions& Options, const std::string& Usage, std::string& FileName,
                      TFileKind& Kind) {
  // No argument and two arguments both give the usage text.
  if (Options.Args.size() != 1) {
    PrintError(Usage);
    return false;
  }
  FileName = Options.Args[0];
  Kind = FileKindOf(FileName);
  if (Kind != TFileKind::Other) return true;
  PrintError(FileKindError(FileName, ".vdx or .par"));
  return false;
}

bool TakeModuleFileArgument(const TCliOptions& Options, const std::string& Usage,
                            std::string& FileName, TFileKind& Kind) {
  if (!TakeFileArgument(Options, Usage, FileName, Kind)) return false;
  // --force with a ".vdx" file is reported before --module is checked.
  if (Kind == TFileKind::Vdx && Options.Force) {
    PrintError("--force applies to .par files");
    return false;
  }
  // Reached with Vdx or Par only, because TakeFileArgument refused Other.
  if (Kind != TFileKind::Par || !Options.Module) return true;
  PrintError("--module applies to .vdx files");
  return false;
}

bool HasFileNameFields(const std::string& FileName) {
  // Only the exact lower-case fields count: "{ID}" is not a field.
  for (const char* Field : {"{id}", "{name}", "{port}"})
    if (FileName.find(Field) != std::string::npos) return true;
  return false;
}

std::string FillFileNameFields(const std::string& FileName, const TVDXModCommProt& Prot,
                               const std::string& Port) {
  std::string Name;
  // The name is read from the protocol object each call.
  Prot.GetModuleName(Name);
  std::string Filled = ReplaceAll(FileName, "{id}", FileNamePart(Prot.ModuleId()));
  Filled = ReplaceAll(Filled, "{name}", FileNamePart(Name));
  // "/dev/ttyUSB0" becomes "ttyUSB0", and a port name without that prefix is used as given.
  const std::string Device = Port.starts_with("/dev/") ? Port.substr(5) : Port;
  return ReplaceAll(Filled, "{port}", FileNamePart(Device));
}

std::vector<std::string> ModulesOfFile(const std::string& FileName) {
  std::vector<std::string> Ids;
  TVDXCmdDOM(nullptr).GetModuleIds(FileName, &Ids);
  return Ids;
}

int CheckReadable(const std::string& FileName) {
  // The readers' own limits: a command list file is read whole, a ".par" file is small.
  const size_t MaxBytes =
      FileKindOf(FileName) == TFileKind::Par ? MaxParFileSize : xml::MaxXmlFileSize;
  std::string Reason;
  if (CanReadRegularFile(FileName, MaxBytes, Reason)) return exDone;
  PrintError(WithFileName(Reason, FileName));
  return exFileFailed;
}

int CheckExportTarget(const std::string& FileName, TFileKind Kind) {
  // Checked for both kinds before looking at the file's content.
  if (std::string Reason; !CanReplaceFile(FileName, Reason)) {
    PrintError(WithFileName(Reason, FileName));
    return exFileFailed;
  }
  std::error_code Error;
  // A missing file is created; a ".par" file is replaced whole.
  if (Kind != TFileKind::Vdx || (!std::filesystem::exists(FileName, Error) && !Error))
    return exDone;
  if (int Code = CheckReadable(FileName); Code != exDone) return Code;
  TVDXCmdDOM Dom(nullptr);
  // An existing command list file must load as a DOM; otherwise it is refused with the DOM's error
  // and left unwritten.
  if (Dom.LoadFromFile(FileName)) return exDone;
  PrintError(WithFileName("module not saved: " + Dom.FileError(), FileName));
  return exFileFailed;
}

int SaveModuleFile(TVDXModCommProt& Prot, const TFileQuestions& Questions,
                   const std::string& FileName, TFileKind Kind) {
  TParameterFiles Files(Prot);
  const bool Saved =
      Kind == TFileKind::Vdx ? Files.ExportVdxFile(FileName) : Files.ExportParFile(FileName);
  if (Saved) {
    PrintLine(Out(), DataSavedText(FileNameText(FileName)));
    return exDone;
  }
  // The overwrite refusal comes first, then the file error, then a plain cannot-write message.
  if (std::string Refusal = Questions.OverwriteRefusal(FileName); !Refusal.empty())
    PrintError(Refusal);
  else if (!Files.FileError().empty())
    PrintError(WithFileName(Files.FileError(), FileName));
  else
    PrintError("cannot write " + FileNameText(FileName));
  return exFileFailed;
}

}  // namespace vdx::cli
