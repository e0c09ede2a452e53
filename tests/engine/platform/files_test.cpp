/*
 * Runs the file helpers against a real temporary folder and checks both the content and the exact
 * set of names left behind. The central promise is that a write or replace either takes full
 * effect or leaves the old file as it was, with no helper file remaining. Failures are provoked
 * with missing folders, a file used as a folder, a file-size limit and a hard link.
 */
#include "engine/platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A set makes the comparison independent of the order in which the system lists entries.
// Subfolders are named but not entered.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

class FilesTest : public ::testing::Test {
 protected:
  // Must stay declared before target, whose initializer uses it.
  testing_support::TempDir dir;
  fs::path target = dir / "settings.json";
};

TEST_F(FilesTest, ReadTextGivesNothingForMissingFilesAndFolders) {
  EXPECT_FALSE(Files::ReadText(dir / "absent.txt").has_value());
  EXPECT_FALSE(Files::ReadText(dir.path()).has_value());
}

TEST_F(FilesTest, WriteAtomicCreatesThenReplacesAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(Files::WriteAtomic(target, "first"));
  EXPECT_EQ(Files::ReadText(target), "first");
  // The length is given because the text holds a zero byte; without it the string would end after
  // "a". The five bytes are a, zero, b, newline and 0xff.
  const std::string binary("a\0b\n\xff", 5);
  ASSERT_TRUE(Files::WriteAtomic(target, binary));
  EXPECT_EQ(Files::ReadText(target), binary);
  ASSERT_TRUE(Files::WriteAtomic(target, ""));
  EXPECT_EQ(Files::ReadText(target), "");
  EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"settings.json"});
}

TEST_F(FilesTest, WriteAtomicFailsWithoutAFolderToWriteIn) {
  ASSERT_TRUE(Files::WriteAtomic(target, "not a folder"));
  // The parent is missing, then the parent is a regular file, then the path ends in a separator
  // and so names no file.
  EXPECT_FALSE(Files::WriteAtomic(dir / "missing" / "file.txt", "x"));
  EXPECT_FALSE(Files::WriteAtomic(target / "file.txt", "x"));
  EXPECT_FALSE(Files::WriteAtomic(dir.path() / "", "x"));
  EXPECT_EQ(Files::ReadText(target), "not a folder");
  EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"settings.json"});
}

// A file-size limit makes the write itself fail half-way, as a full disk would; this works even
// for users whom folder permissions do not stop.
TEST_F(FilesTest, WriteAtomicThatFailsHalfWayKeepsTheOldFile) {
  ASSERT_TRUE(Files::WriteAtomic(target, "old content"));
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Crossing the size limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
  // the write return an error instead.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again afterwards. The 4096 bytes written
  // below cannot fit into 64.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  bool written = Files::WriteAtomic(target, std::string(4096, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  // Checked only after limit and handler are restored, because the limit holds for every file the
  // process writes, which may include the test's own output.
  EXPECT_FALSE(written);
  EXPECT_EQ(Files::ReadText(target), "old content");
  EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"settings.json"});
}

TEST_F(FilesTest, ReplaceKeepsTheOldDestinationAsBackup) {
  fs::path source = dir / "temp.json";
  fs::path backup = dir / "backup.json";
  ASSERT_TRUE(Files::WriteAtomic(target, "old"));
  ASSERT_TRUE(Files::WriteAtomic(backup, "older"));
  ASSERT_TRUE(Files::WriteAtomic(source, "new"));

  // Each content moves one place: "new" into the target, "old" into the backup, and "older" is
  // gone.
  ASSERT_TRUE(Files::Replace(source, target, backup));
  EXPECT_EQ(Files::ReadText(target), "new");
  EXPECT_EQ(Files::ReadText(backup), "old");
  EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"backup.json", "settings.json"}));
}

// A kill between the two renames of a Replace leaves the backup and the destination as two names
// of one file; the next Replace must still leave no third name behind.
TEST_F(FilesTest, ReplaceOverABackupThatIsTheDestinationLeavesNoExtraName) {
  fs::path source = dir / "temp.json";
  fs::path backup = dir / "backup.json";
  ASSERT_TRUE(Files::WriteAtomic(target, "old"));
  // A POSIX rename between two links to one file reports success but leaves both names, so a name
  // meant to be moved away could stay behind.
  ASSERT_EQ(::link(target.c_str(), backup.c_str()), 0);
  ASSERT_TRUE(Files::WriteAtomic(source, "new"));

  ASSERT_TRUE(Files::Replace(source, target, backup));
  EXPECT_EQ(Files::ReadText(target), "new");
  EXPECT_EQ(Files::ReadText(backup), "old");
  EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"backup.json", "settings.json"}));
}

TEST_F(FilesTest, RemoveInterruptedWritesRemovesOnlyTheCutOffWritesOfItsFile) {
  // The first two names have the target's full name followed by .new or .link and two numbers, and
  // are removed. The others are the target, a different suffix and another file's write.
  for (const char* name : {"settings.json.new.12.0", "settings.json.link.12.1", "settings.json", "settings.json.old",
                           "other.json.new.12.2"}) {
    ASSERT_TRUE(Files::WriteAtomic(dir / name, "x"));
  }
  Files::RemoveInterruptedWrites(target);
  EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"settings.json", "settings.json.old", "other.json.new.12.2"}));
}

TEST_F(FilesTest, ReplaceWithoutDestinationOrBackupIsARename) {
  fs::path source = dir / "temp.json";
  ASSERT_TRUE(Files::WriteAtomic(source, "new"));
  // With no old target there is nothing to keep, so no backup file appears.
  ASSERT_TRUE(Files::Replace(source, target, dir / "backup.json"));
  EXPECT_EQ(Files::ReadText(target), "new");
  EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"settings.json"});
  EXPECT_FALSE(Files::Replace(source, target));  // the source is gone now
  EXPECT_EQ(Files::ReadText(target), "new");
}

TEST_F(FilesTest, CopyExistsRemoveAndCreateDirectories) {
  ASSERT_TRUE(Files::WriteAtomic(target, "text"));
  ASSERT_TRUE(Files::Copy(target, dir / "copy.json"));
  EXPECT_EQ(Files::ReadText(dir / "copy.json"), "text");
  EXPECT_FALSE(Files::Copy(dir / "absent", dir / "copy.json"));
  // A failed copy must not have emptied or removed the existing destination.
  EXPECT_EQ(Files::ReadText(dir / "copy.json"), "text");

  EXPECT_TRUE(Files::Exists(target));
  EXPECT_TRUE(Files::Remove(target));
  EXPECT_FALSE(Files::Exists(target));
  EXPECT_TRUE(Files::Remove(target));  // nothing left to remove is not a failure

  EXPECT_TRUE(Files::CreateDirectories(dir / "a" / "b"));
  EXPECT_TRUE(Files::CreateDirectories(dir / "a" / "b"));
  // A regular file stands where a parent folder is needed.
  EXPECT_FALSE(Files::CreateDirectories(dir / "copy.json" / "c"));
  EXPECT_FALSE(Files::Remove(dir / "a"));  // not empty
}

}  // namespace
}  // namespace engine
