// The lock of a file's read-modify-write: who else holds it, a file replaced while waiting, a
// file that does not exist yet, and a symbolic link.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "TestScopes.h"
#include "base/AtomicFile.h"
#include "base/FileLock.h"
#include "base/FileRead.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each case locks the first path, then tries the second with a 100 ms limit; the try must fail,
// and only after waiting out the whole limit. The link case shows that a link and its target share
// one lock, and the third case that a file not yet there can be locked.
TEST(FileLock, ASecondUpdateOfTheSameFileWaitsAndThenGivesUp) {
  struct TCase {
    const char* What;
    const char* First;   // locked first
    const char* Second;  // then tried
  };
  const TCase Cases[] = {
      {"the file itself", "m.vdx", "m.vdx"},
      {"a link and its target", "link.vdx", "m.vdx"},
      {"a file that does not exist yet", "new.vdx", "new.vdx"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    testing::TTempFolder Dir;
    std::ofstream(Dir / "m.vdx") << "data";
    fs::create_symlink("m.vdx", Dir / "link.vdx");
    TFileLock First, Second;
    std::string Error;
    ASSERT_TRUE(First.Lock(Dir / C.First, Error)) << Error;
    const auto Start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Second.Lock(Dir / C.Second, Error, 100ms));
    EXPECT_GE(std::chrono::steady_clock::now() - Start, 100ms);
    // Held by this process (another thread of it could be the holder): no process named.
    EXPECT_EQ(Error, (Dir / C.Second) + " is locked by another program");
  }
}

TEST(FileLock, TheMessageNamesTheProcessHoldingTheLock) {
  testing::TTempFolder Dir;
  const std::string File = Dir / "m.vdx";
  std::ofstream(File) << "data";
  // Two pipes order the processes: the child writes to Ready once it holds the lock (or has failed
  // to), then blocks reading Done until the parent has checked the message.
  int Ready[2], Done[2];
  ASSERT_EQ(pipe(Ready), 0);
  ASSERT_EQ(pipe(Done), 0);
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    // Closing its copy of Done's write end lets the parent's later close end the child's read with
    // end of file.
    close(Done[1]);
    const int Fd = open(File.c_str(), O_RDONLY);
    const bool Locked = Fd >= 0 && flock(Fd, LOCK_EX) == 0;
    (void)!write(Ready[1], Locked ? "1" : "0", 1);
    char C;
    (void)!read(Done[0], &C, 1);  // until the parent is done
    _exit(0);
  }
  char Locked = 0;
  ASSERT_EQ(read(Ready[0], &Locked, 1), 1);
  EXPECT_EQ(Locked, '1');
  TFileLock Lock;
  std::string Error;
  EXPECT_FALSE(Lock.Lock(File, Error, 50ms));
  // Here the holder is another process, so the message names the child's process ID.
  EXPECT_EQ(Error, File + " is locked by another program (process " + std::to_string(Child) + ")");
  close(Done[1]);
  int Status = 0;
  waitpid(Child, &Status, 0);
  for (int Fd : {Ready[0], Ready[1], Done[0]}) close(Fd);
  // Once waitpid returns, the child has exited and its descriptor, and with it the flock, is gone,
  // so the same object now gets the lock.
  EXPECT_TRUE(Lock.Lock(File, Error, 50ms)) << Error;
}

TEST(FileLock, AFileReplacedWhileWaitingIsLockedAnew) {
  testing::TTempFolder Dir;
  const std::string File = Dir / "m.vdx";
  std::ofstream(File) << "old";
  auto Holder = std::make_unique<TFileLock>();
  std::string Error, WaiterError;
  ASSERT_TRUE(Holder->Lock(File, Error)) << Error;

  TFileLock Waiter;
  bool Locked = false;
  std::thread Wait([&] { Locked = Waiter.Lock(File, WaiterError, 5s); });
  std::this_thread::sleep_for(100ms);  // the waiter now waits on the old file
  ASSERT_TRUE(WriteFileAtomically(File, "new", Error)) << Error;
  // Dropping the holder releases the old file's lock and wakes the waiter.
  Holder.reset();
  Wait.join();

  ASSERT_TRUE(Locked) << WaiterError;
  struct stat Now {};
  struct stat Held {};
  ASSERT_EQ(stat(File.c_str(), &Now), 0);
  ASSERT_EQ(fstat(Waiter.Fd(), &Held), 0);
  // An equal inode shows that the waiter ended up holding the file now at the path, not the
  // replaced one, and reading through its descriptor gives the new text.
  EXPECT_EQ(Held.st_ino, Now.st_ino);
  std::string Text;
  EXPECT_TRUE(ReadRegularFd(Waiter.Fd(), File, 100, Text, Error)) << Error;
  EXPECT_EQ(Text, "new");
}

}  // namespace
}  // namespace vdx
