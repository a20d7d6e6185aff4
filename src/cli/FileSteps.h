// Steps shared by vdxctl's file commands.
#pragma once

#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/FileQuestions.h"
#include "comm/ModCommProt.h"

namespace vdx::cli {

enum class TFileKind { Vdx, Par, Other };

// By the extension, exactly ".vdx" or ".par" in lower case, as the desktop tool decides.
TFileKind FileKindOf(const std::string& FileName);
// The usage error for a file name of another kind; Allowed: ".vdx or .par" or ".vdx".
std::string FileKindError(const std::string& FileName, const std::string& Allowed);

// The one FILE argument of export and import, of kind .vdx or .par. Prints the usage error
// (Usage, or the kind error) and returns false when the arguments do not give one.
bool TakeFileArgument(const TCliOptions& Options, const std::string& Usage, std::string& FileName,
                      TFileKind& Kind);

// TakeFileArgument for a file whose module data are read: --module names a module of a .vdx
// file only, --force applies to a .par file only. Prints the usage error and returns false
// otherwise.
bool TakeModuleFileArgument(const TCliOptions& Options, const std::string& Usage,
                            std::string& FileName, TFileKind& Kind);

// Whether an export file name holds a field filled per module: {id}, {name} or {port}.
bool HasFileNameFields(const std::string& FileName);
// The file name with {id} the module's ID, {name} its type name and {port} its port as given
// (a device path without its leading "/dev/"), each made a safe part of a file name (no
// folder, never empty, never hidden).
std::string FillFileNameFields(const std::string& FileName, const TVDXModCommProt& Prot,
                               const std::string& Port);

// The modules a ".vdx" file holds, for the hint after a refusal.
std::vector<std::string> ModulesOfFile(const std::string& FileName);

// exDone when FileName can be read as a file; otherwise prints why in words and returns
// exFileFailed.
int CheckReadable(const std::string& FileName);

// exDone when FileName does not exist yet, is a regular ".par" file (replaced whole), or is a
// command list file (an export adds its module to it); otherwise prints why and returns
// exFileFailed.
int CheckExportTarget(const std::string& FileName, TFileKind Kind);

// Stores the module's lists in FileName (Kind Vdx or Par) and prints the desktop tool's
// Data saved in "FILE". Prints why not (the kept data, or the file error) and returns
// exFileFailed when nothing was written.
int SaveModuleFile(TVDXModCommProt& Prot, const TFileQuestions& Questions,
                   const std::string& FileName, TFileKind Kind);

}  // namespace vdx::cli
