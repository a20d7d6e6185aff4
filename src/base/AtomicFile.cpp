/*
 * Checks and writes files so that the target is either wholly old or wholly new: links are
 * resolved to the file really replaced, targets that are not regular files are refused, and the
 * text goes through a synced temporary file in the same folder that is renamed over the target.
 */
#include "base/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/FileRead.h"

namespace vdx {

namespace {

// The process's umask, read without changing it (umask() would race with other threads).
mode_t CurrentUmask() {
  std::ifstream Status("/proc/self/status");
  for (std::string Line; std::getline(Status, Line);)
    if (Line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::strtoul(Line.c_str() + 6, nullptr, 8));
  return 022;
}

}  // namespace

std::string ReplacedFile(const std::string& Path) {
  std::error_code Ec;
  const std::filesystem::path Target = std::filesystem::weakly_canonical(Path, Ec);
  return Ec ? Path : Target.string();
}

bool CanReplaceFile(const std::string& Path, std::string& Error) {
  struct stat St {};
  // A failing stat (no file yet) counts as replaceable; stat follows links, so a link to a folder
  // is refused.
  if (stat(Path.c_str(), &St) != 0 || S_ISREG(St.st_mode)) return true;
  Error = Path + " is not a regular file";
  return false;
}

bool CanWriteFile(const std::string& Path, std::string& Error) {
  if (!CanReplaceFile(Path, Error)) return false;
  const std::filesystem::path Folder = std::filesystem::path(ReplacedFile(Path)).parent_path();
  // An empty parent means the current folder; write and search rights on it are needed to create
  // the temporary file and to rename it.
  if (access(Folder.empty() ? "." : Folder.c_str(), W_OK | X_OK) == 0) return true;
  Error = "cannot write " + Path + ": " + std::strerror(errno);
  return false;
}

bool WriteFileAtomically(const std::string& Path, const std::string& Text, std::string& Error,
                         size_t MaxBytes) {
  if (Text.size() > MaxBytes) {
    Error = "cannot write " + Path + ": it would be larger than " + SizeText(MaxBytes) +
            ", and a larger file is not read";
    return false;
  }
  if (!CanReplaceFile(Path, Error)) return false;
  const std::string Target = ReplacedFile(Path);
  // An existing file keeps its permissions; a new one gets those of any new file.
  struct stat St {};
  const mode_t Mode =
      stat(Target.c_str(), &St) == 0 ? (St.st_mode & 07777) : (0666 & ~CurrentUmask());
  // A fresh unguessable name beside the target; a name planted there cannot block the write.
  const std::filesystem::path TargetPath(Target);
  std::string Temp =
      (TargetPath.parent_path() / ("." + TargetPath.filename().string() + ".XXXXXX")).string();
  const int Fd = mkostemp(Temp.data(), O_CLOEXEC);
  bool Ok = Fd >= 0 && fchmod(Fd, Mode) == 0;
  for (size_t Done = 0; Ok && Done < Text.size();) {
    const ssize_t N = write(Fd, Text.data() + Done, Text.size() - Done);
    // An interrupted write is retried; a write of zero bytes counts as a failure, so the loop
    // cannot spin.
    if (N < 0 && errno == EINTR) continue;
    Ok = N > 0;
    if (Ok) Done += static_cast<size_t>(N);
  }
  Ok = Ok && fsync(Fd) == 0;
  // Close runs even after a failed write so the descriptor is not leaked, and its result still
  // counts.
  if (Fd >= 0) Ok = close(Fd) == 0 && Ok;
  Ok = Ok && std::rename(Temp.c_str(), Target.c_str()) == 0;
  if (!Ok) {
    // errno may be zero when no call set it, and then EIO is reported; the temporary file is
    // removed only when it was created.
    Error = "cannot write " + Path + ": " + std::strerror(errno ? errno : EIO);
    if (Fd >= 0) unlink(Temp.c_str());
  }
  return Ok;
}

}  // namespace vdx
