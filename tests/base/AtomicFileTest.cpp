// Replacing a file whole: through a symbolic link to its target, keeping the file's mode, with
// a temporary name nobody can guess or block, and nothing left behind when it fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "TestPaths.h"
#include "TestScopes.h"
#include "base/AtomicFile.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;

mode_t ModeOf(const std::string& Path) {
  struct stat St {};
  return stat(Path.c_str(), &St) == 0 ? (St.st_mode & 07777) : 0;
}

TEST(AtomicFile, ReplacesThroughALinkAndKeepsTheMode) {
  testing::TTempFolder Dir;
  const std::string Target = Dir / "real.vdx", Link = Dir / "link.vdx";
  std::ofstream(Target) << "old";
  ASSERT_EQ(chmod(Target.c_str(), 0600), 0);
  fs::create_symlink("real.vdx", Link);
  std::string Error;
  ASSERT_TRUE(WriteFileAtomically(Link, "new", Error)) << Error;
  EXPECT_TRUE(fs::is_symlink(Link));
  EXPECT_EQ(testing::FileText(Target), "new");
  EXPECT_EQ(ModeOf(Target), 0600u);
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), {}), 2);  // no temporary left

  // A new file gets the permissions of any new file.
  const mode_t Mask = umask(022);
  ASSERT_TRUE(WriteFileAtomically(Dir / "new.par", "x", Error)) << Error;
  umask(Mask);
  EXPECT_EQ(ModeOf(Dir / "new.par"), 0644u);
}

TEST(AtomicFile, PlantedNamesDoNotBlockTheWrite) {
  testing::TTempFolder Dir;
  const std::string File = Dir / "m.vdx";
  // Names a writer could be expected to use: beside the file with a counter or the process ID.
  for (int I = 0; I < 20; ++I) {
    fs::create_directory(File + ".tmp." + std::to_string(getpid()) + "." + std::to_string(I));
    fs::create_directory(Dir / (".m.vdx." + std::to_string(I)));
  }
  std::string Error;
  EXPECT_TRUE(WriteFileAtomically(File, "data", Error)) << Error;
  EXPECT_EQ(testing::FileText(File), "data");
}

TEST(AtomicFile, AFailedWriteLeavesNothingBehind) {
  testing::TTempFolder Dir;
  // A folder where the file should be: refused, even for root.
  const std::string File = Dir / "m.vdx";
  fs::create_directory(File);
  std::string Error;
  EXPECT_FALSE(WriteFileAtomically(File, "new", Error));
  EXPECT_EQ(Error, File + " is not a regular file");
  EXPECT_TRUE(fs::is_directory(File));
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), {}), 1);
}

// A FIFO or a device (here a FIFO, also behind a link) stays what it is: a write would turn it
// into a plain file.
TEST(AtomicFile, OnlyARegularFileIsReplaced) {
  testing::TTempFolder Dir;
  const std::string Fifo = Dir / "fifo.par", Link = Dir / "link.par";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  fs::create_symlink("fifo.par", Link);
  for (const std::string& Path : {Fifo, Link}) {
    std::string Error;
    EXPECT_FALSE(CanReplaceFile(Path, Error)) << Path;
    EXPECT_FALSE(WriteFileAtomically(Path, "new", Error)) << Path;
    EXPECT_EQ(Error, Path + " is not a regular file");
  }
  EXPECT_TRUE(fs::is_fifo(Fifo));
  EXPECT_TRUE(fs::is_symlink(Link));
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), {}), 2);
}

TEST(AtomicFile, TextOverTheReadersLimitIsNotWritten) {
  testing::TTempFolder Dir;
  const std::string File = Dir / "m.par";
  std::ofstream(File) << "old";
  std::string Error;
  EXPECT_FALSE(WriteFileAtomically(File, std::string(1025, 'x'), Error, 1024));
  EXPECT_EQ(Error, "cannot write " + File +
                       ": it would be larger than 1 KiB, and a larger file is not read");
  EXPECT_EQ(testing::FileText(File), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir.Path()), {}), 1);
  EXPECT_TRUE(WriteFileAtomically(File, std::string(1024, 'x'), Error, 1024)) << Error;
}

}  // namespace
}  // namespace vdx
