/*
 * Checks that folders set by hand hold until a reset, and that the default folders come from
 * environment variables. The chosen paths are shared by the whole process, so the fixture resets
 * them after each test, and each change to the environment goes through a guard that undoes it
 * when its block ends.
 */
#include "engine/platform/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Kept as a bare pointer, so the name must outlive the guard; the string literals used here do.
  const char* name_;
  // Empty when the variable was not set before, so the destructor removes it instead of leaving an
  // empty value behind.
  std::optional<std::string> old_;
};

class PathsTest : public ::testing::Test {
 protected:
  void TearDown() override { Paths::Reset(); }
  testing_support::TempDir dir;
};

TEST_F(PathsTest, SetFoldersWinUntilReset) {
  Paths::SetPersistentDataPath(dir / "save" / "deep");
  Paths::SetStreamingAssetsPath(dir / "assets");
  EXPECT_EQ(Paths::PersistentDataPath(), dir / "save" / "deep");
  EXPECT_TRUE(fs::is_directory(dir / "save" / "deep"));  // ready to be written into
  EXPECT_EQ(Paths::StreamingAssetsPath(), dir / "assets");

  Paths::Reset();
  EXPECT_EQ(Paths::StreamingAssetsPath(), Paths::DefaultStreamingAssetsPath());
}

TEST_F(PathsTest, DefaultPersistentFolderFollowsTheDesktopConventions) {
  ScopedEnv home("HOME", (dir / "home").c_str());
  {
    // The path is a temporary, which is enough because setenv copies the value within this
    // statement.
    ScopedEnv dataHome("XDG_DATA_HOME", (dir / "xdg").c_str());
    EXPECT_EQ(Paths::PersistentDataPath(), dir / "xdg" / "railbuddies");
  }
  {
    // A relative value is passed over, giving the same folder under HOME as an unset variable.
    ScopedEnv relative("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(Paths::DefaultPersistentDataPath(), dir / "home" / ".local" / "share" / "railbuddies");
  }
  ScopedEnv unset("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(Paths::DefaultPersistentDataPath(), dir / "home" / ".local" / "share" / "railbuddies");
}

TEST_F(PathsTest, DefaultStreamingAssetsFolderIsTheDataFolder) {
  ScopedEnv data("RB_DATA_DIR", (dir / "data").c_str());
  EXPECT_EQ(Paths::StreamingAssetsPath(), dir / "data");
}

}  // namespace
}  // namespace engine
