/*
 * Reads the /proc/self/exe link and returns its folder, or an empty string when the link cannot be
 * read.
 */
#include "base/ExecutableDir.h"

#include <filesystem>
#include <system_error>

namespace vdx {

std::string ExecutableDir() {
  std::error_code Ec;
  const auto Exe = std::filesystem::read_symlink("/proc/self/exe", Ec);
  if (Ec) return {};
  return Exe.parent_path().string();
}

}  // namespace vdx
