/*
 * Builds the ordered list of data folders from the executable's folder, then looks up files and
 * the locale folder in it. Each candidate is tested on disk with an error code, so a missing or
 * unreadable path just counts as absent.
 */
#include "base/ToolDataFolders.h"

#include <filesystem>
#include <system_error>

#include "base/ExecutableDir.h"

namespace vdx {

namespace {

std::string WithSlash(std::string Folder) {
  if (!Folder.empty() && Folder.back() != '/') Folder += '/';
  return Folder;
}

}  // namespace

std::vector<std::string> ToolDataFolders(const std::string& ToolFolder) {
  const std::string Tool = WithSlash(ToolFolder);
  if (Tool.empty()) return {Tool};
  const std::filesystem::path Share =
      (std::filesystem::path(Tool) / ".." / "share" / "vdxtool" / "").lexically_normal();
  return {Tool, Share.string()};
}

std::string FindToolFile(const std::vector<std::string>& Folders, const std::string& Name) {
  for (const std::string& Folder : Folders) {
    std::error_code Ignored;
    const std::string Path = WithSlash(Folder) + Name;
    if (std::filesystem::is_regular_file(Path, Ignored)) return Path;
  }
  return {};
}

std::string LocaleFolder() {
  const std::vector<std::string> Folders = ToolDataFolders(ExecutableDir());
  for (const std::string& Folder : Folders) {
    std::error_code Ignored;
    if (std::filesystem::is_directory(Folder + "locale", Ignored)) return Folder + "locale";
  }
  return Folders.front() + "locale";
}

}  // namespace vdx
