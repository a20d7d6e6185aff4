/*
 * Finds and reads a module's readout description file after the module's own readout has failed.
 * LoadReadoutFallback parses the module name from the ID text and builds "<name>.rdd" in each
 * folder, in the order ReadoutDescriptionFolders gives them. It reads the first regular file it
 * finds through LoadReadoutDescription and reports the outcome in a TReadoutFallback.
 */
#include "params/ReadoutDescriptionFile.h"

#include <filesystem>
#include <system_error>

#include "base/AppDataFolder.h"
#include "base/FileRead.h"
#include "base/TextUtil.h"
#include "base/ToolDataFolders.h"
#include "comm/ReplyParser.h"

namespace vdx {

std::string ReadoutDescriptionPath(const std::string& Folder, const std::string& ModuleName) {
  std::string Path = Folder;
  // A "/" is added only when Folder is non-empty and lacks one: "data" and "X" give "data/X.rdd",
  // while "" gives "X.rdd".
  if (!Path.empty() && Path.back() != '/') Path += '/';
  return Path + ModuleName + ".rdd";
}

std::vector<std::string> ReadoutDescriptionFolders(const std::string& ToolFolder) {
  std::vector<std::string> Folders = ToolDataFolders(ToolFolder);
  Folders.push_back(AppDataFolder() + "/");
  return Folders;
}

bool LoadReadoutDescription(const std::string& Path, std::vector<std::string>& Lines,
                            std::string& Error) {
  std::string Text;
  if (!ReadRegularFile(Path, MaxRddFileSize, Text, Error)) return false;
  Lines = SplitLines(Text);
  return true;
}

TReadoutFallback LoadReadoutFallback(const std::vector<std::string>& Folders,
                                     const std::string& ModID, std::vector<std::string>& Lines) {
  TReadoutFallback Result;
  if (!ParseModuleId(ModID, Result.ModuleName)) {
    Result.Error =
        "The module's readout failed and its ID text \"" + ModID + "\" names no module type";
    return Result;
  }
  // Folder and Path are overwritten on each pass, so when nothing is found they name the last
  // folder's file. The first regular file ends the search even when reading it fails.
  for (const std::string& Folder : Folders) {
    Result.Folder = Folder;
    Result.Path = ReadoutDescriptionPath(Folder, Result.ModuleName);
    std::error_code Ignored;
    // A directory or a device of that name is no description file.
    if (!std::filesystem::is_regular_file(Result.Path, Ignored)) continue;
    std::string Error;
    Result.Loaded = LoadReadoutDescription(Result.Path, Lines, Error);
    if (!Result.Loaded) Result.Error = "The module's readout failed; " + Error;
    return Result;
  }
  Result.FileMissing = true;
  std::string Searched;
  // Folders A, B and C give "A, B or C"; two folders give "A or B"; one gives just "A".
  for (size_t I = 0; I < Folders.size(); ++I)
    Searched += (I == 0 ? "" : I + 1 == Folders.size() ? " or " : ", ") + Folders[I];
  Result.Error = "The module's readout failed and there is no file " + Result.ModuleName +
                 ".rdd in " + Searched + " to describe it";
  return Result;
}

}  // namespace vdx
