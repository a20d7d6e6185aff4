#include "params/ReadoutDescriptionFile.h"

#include <filesystem>
#include <system_error>

#include "base/FileRead.h"
#include "base/TextUtil.h"
#include "comm/ReplyParser.h"

namespace vdx {

std::string ReadoutDescriptionPath(const std::string& Folder, const std::string& ModuleName) {
  std::string Path = Folder;
  if (!Path.empty() && Path.back() != '/') Path += '/';
  return Path + ModuleName + ".rdd";
}

bool LoadReadoutDescription(const std::string& Path, std::vector<std::string>& Lines,
                            std::string& Error) {
  std::string Text;
  if (!ReadRegularFile(Path, MaxRddFileSize, Text, Error)) return false;
  Lines = SplitLines(Text);
  return true;
}

TReadoutFallback LoadReadoutFallback(const std::string& Folder, const std::string& ModID,
                                     std::vector<std::string>& Lines) {
  TReadoutFallback Result;
  if (!ParseModuleId(ModID, Result.ModuleName)) {
    Result.Error =
        "The module's readout failed and its ID text \"" + ModID + "\" names no module type";
    return Result;
  }
  Result.Path = ReadoutDescriptionPath(Folder, Result.ModuleName);
  std::error_code Ignored;
  // A directory or a device of that name is no description file.
  if (!std::filesystem::is_regular_file(Result.Path, Ignored)) {
    Result.FileMissing = true;
    Result.Error = "The module's readout failed and there is no file " + Result.ModuleName +
                   ".rdd in " + Folder + " to describe it";
    return Result;
  }
  std::string Error;
  Result.Loaded = LoadReadoutDescription(Result.Path, Lines, Error);
  if (!Result.Loaded) Result.Error = "The module's readout failed; " + Error;
  return Result;
}

}  // namespace vdx
