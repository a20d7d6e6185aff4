#include "base/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vdx {

std::string SizeText(size_t Bytes) {
  return Bytes >= (size_t{1} << 20) ? std::to_string(Bytes >> 20) + " MiB"
                                    : std::to_string(Bytes >> 10) + " KiB";
}

namespace {

// Whether the open Fd is a regular file of at most MaxBytes; St receives its status. Error set
// otherwise.
bool CheckRegularFd(int Fd, const std::string& FileName, size_t MaxBytes, struct stat& St,
                    std::string& Error) {
  if (fstat(Fd, &St) != 0)
    Error = "cannot read " + FileName + ": " + std::strerror(errno);
  else if (!S_ISREG(St.st_mode))
    Error = FileName + " is not a regular file";
  else if (static_cast<unsigned long long>(St.st_size) > MaxBytes)
    Error = FileName + " is larger than " + SizeText(MaxBytes) + "; not read";
  else
    return true;
  return false;
}

// Opens FileName for reading when it is a regular file of at most MaxBytes; -1 with Error set
// otherwise.
int OpenRegularFile(const std::string& FileName, size_t MaxBytes, std::string& Error) {
  // Non-blocking, so that opening a FIFO without a writer returns at once; fstat then refuses it.
  const int Fd = open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (Fd < 0) {
    Error = errno == ENOENT ? FileName + " does not exist"
                            : "cannot read " + FileName + ": " + std::strerror(errno);
    return -1;
  }
  struct stat St {};
  if (CheckRegularFd(Fd, FileName, MaxBytes, St, Error)) return Fd;
  close(Fd);
  return -1;
}

}  // namespace

bool CanReadRegularFile(const std::string& FileName, size_t MaxBytes, std::string& Error) {
  const int Fd = OpenRegularFile(FileName, MaxBytes, Error);
  if (Fd < 0) return false;
  close(Fd);
  return true;
}

bool ReadRegularFile(const std::string& FileName, size_t MaxBytes, std::string& Text,
                     std::string& Error) {
  Text.clear();
  const int Fd = OpenRegularFile(FileName, MaxBytes, Error);
  if (Fd < 0) return false;
  const bool Ok = ReadRegularFd(Fd, FileName, MaxBytes, Text, Error);
  close(Fd);
  return Ok;
}

bool ReadRegularFd(int Fd, const std::string& FileName, size_t MaxBytes, std::string& Text,
                   std::string& Error) {
  Text.clear();
  struct stat St {};
  if (!CheckRegularFd(Fd, FileName, MaxBytes, St, Error)) return false;
  // One byte more than the size tells whether the file grew while it was read.
  Text.resize(static_cast<size_t>(St.st_size) + 1);
  size_t Done = 0;
  int ReadErrno = 0;
  while (Done < Text.size()) {
    const ssize_t N = pread(Fd, Text.data() + Done, Text.size() - Done, static_cast<off_t>(Done));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) ReadErrno = errno;
    if (N <= 0) break;
    Done += static_cast<size_t>(N);
  }
  Text.resize(Done);
  if (ReadErrno == 0 && Done == static_cast<size_t>(St.st_size)) return true;
  Error = "cannot read " + FileName + ": " +
          (ReadErrno != 0 ? std::strerror(ReadErrno) : "it changed while it was read");
  Text.clear();
  return false;
}

}  // namespace vdx
