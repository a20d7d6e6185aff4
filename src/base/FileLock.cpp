#include "base/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "base/AtomicFile.h"

namespace vdx {

namespace {

// The process holding a flock on the file St describes, from /proc/locks; 0 when unknown or
// when it is this process (another thread).
pid_t LockHolder(const struct stat& St) {
  std::ifstream Locks("/proc/locks");
  for (std::string Line; std::getline(Locks, Line);) {
    // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; waiters carry "->" after the number.
    std::istringstream In(Line);
    std::string Number, Kind, Mode, Access, Device;
    long Pid = 0;
    if (!(In >> Number >> Kind) || Kind == "->" || Kind != "FLOCK") continue;
    if (!(In >> Mode >> Access >> Pid >> Device)) continue;
    unsigned Major = 0, Minor = 0;
    unsigned long long Inode = 0;
    if (std::sscanf(Device.c_str(), "%x:%x:%llu", &Major, &Minor, &Inode) == 3 &&
        Major == major(St.st_dev) && Minor == minor(St.st_dev) && Inode == St.st_ino)
      return Pid == getpid() ? 0 : static_cast<pid_t>(Pid);
  }
  return 0;
}

}  // namespace

TFileLock::~TFileLock() { Release(); }

void TFileLock::Release() {
  if (FFd >= 0) close(FFd);  // closing the only descriptor releases the flock
  FFd = -1;
  FFolder = false;
}

bool TFileLock::Lock(const std::string& Path, std::string& Error,
                     std::chrono::milliseconds Timeout) {
  Release();
  const auto Deadline = std::chrono::steady_clock::now() + Timeout;
  for (;;) {
    const std::string Target = ReplacedFile(Path);
    // Non-blocking: a FIFO put in the file's place must not hang the open.
    FFd = open(Target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (FFd < 0 && errno == ENOENT) {
      const std::filesystem::path Folder = std::filesystem::path(Target).parent_path();
      FFd = open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      FFolder = true;
    }
    if (FFd < 0) {
      Error = "cannot write " + Path + ": " + std::strerror(errno);
      FFolder = false;
      return false;
    }
    while (flock(FFd, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EINTR) continue;
      if (errno != EWOULDBLOCK) {
        Error = "cannot write " + Path + ": " + std::strerror(errno);
        Release();
        return false;
      }
      if (std::chrono::steady_clock::now() >= Deadline) {
        struct stat St {};
        const pid_t Holder = fstat(FFd, &St) == 0 ? LockHolder(St) : 0;
        Error = Path + " is locked by another program" +
                (Holder > 0 ? " (process " + std::to_string(Holder) + ")" : std::string());
        Release();
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The lock counts only while the path still names what was locked: the file itself, or
    // (for the folder) still no file. Otherwise the holder before us replaced or created it.
    struct stat Locked {};
    struct stat Now {};
    const bool Exists = stat(Target.c_str(), &Now) == 0;
    if (FFolder ? !Exists && errno == ENOENT
                : Exists && fstat(FFd, &Locked) == 0 && Locked.st_dev == Now.st_dev &&
                      Locked.st_ino == Now.st_ino)
      return true;
    Release();
  }
}

}  // namespace vdx
