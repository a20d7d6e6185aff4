// Read-modify-write of a file that several processes or threads update (a command list file
// holding many modules, the COM number map): an exclusive flock held from before the file is
// read until its replacement has been renamed into place, so no update is lost.
//
// The lock is taken on the file a write replaces (a symbolic link is followed). flock, not
// fcntl locks: those are shared by the threads of a process and released by any close of the
// file. A file that does not exist yet is created under a lock on its folder instead of a lock
// file beside it: a lock file would stay behind in the user's folder for good (removing it races
// with a waiter just as a replaced file does), while the folder always exists when the file is
// written into it.
#pragma once

#include <chrono>
#include <string>

namespace vdx {

// How long an update waits for another one to finish.
constexpr std::chrono::milliseconds FileLockTimeout{10000};

class TFileLock {
 public:
  TFileLock() = default;
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // Locks the file a write to Path replaces, or its folder when it does not exist. A file that
  // was replaced while this waited is locked anew. Waits up to Timeout; then false with Error
  // "PATH is locked by another program (process 1234)". False with Error "cannot write PATH:
  // reason" when the file or its folder cannot be opened.
  bool Lock(const std::string& Path, std::string& Error,
            std::chrono::milliseconds Timeout = FileLockTimeout);
  // The locked file, open for reading (read through this, not by name); -1 when the file did
  // not exist and its folder is locked.
  int Fd() const { return FFolder ? -1 : FFd; }

 private:
  void Release();

  int FFd = -1;
  bool FFolder = false;
};

}  // namespace vdx
