/*
 * Checks where the device facts come from: the desktop defaults, a JSON profile laid over them, or
 * a profile named by an environment variable. The tests write a profile to a temporary folder,
 * load it, and compare Get with Desktop. The facts in force are static state, so each test ends
 * with a Reset.
 */
#include "engine/platform/device_info.h"

#include <gtest/gtest.h>

#include "engine/platform/files.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

class DeviceInfoTest : public ::testing::Test {
 protected:
  void TearDown() override { DeviceInfo::Reset(); }
  // Each call overwrites the same device.json, so a test that loads two profiles has only the
  // latest on disk.
  std::filesystem::path Profile(const std::string& content) {
    std::filesystem::path file = dir / "device.json";
    EXPECT_TRUE(Files::WriteAtomic(file, content));
    return file;
  }
  testing_support::TempDir dir;
};

TEST_F(DeviceInfoTest, DefaultsDescribeThisDesktop) {
  DeviceProfile device = DeviceInfo::Get();
  EXPECT_EQ(device.platform, "LinuxPlayer");
  EXPECT_EQ(device.language, "English");
  EXPECT_EQ(device.screenWidth, 1280);
  EXPECT_EQ(device.screenHeight, 720);
  EXPECT_FALSE(device.model.empty());
  EXPECT_FALSE(device.operatingSystem.empty());
  EXPECT_EQ(device.deviceUniqueIdentifier.size(), 32u);
  EXPECT_EQ(device.deviceUniqueIdentifier, DeviceInfo::Desktop().deviceUniqueIdentifier);  // stable
  EXPECT_NE(device.bundleIdentifier.find('.'), std::string::npos);
}

TEST_F(DeviceInfoTest, ProfileReplacesOnlyTheFactsItNames) {
  ASSERT_TRUE(DeviceInfo::LoadProfile(Profile(R"({
      "platform": "Android", "language": "German", "model": "Pixel 4a",
      "screenWidth": 1080, "appVersion": "2.10.3", "bundleIdentifier": "air.com.example.app.full"})")));
  DeviceProfile device = DeviceInfo::Get();
  DeviceProfile desktop = DeviceInfo::Desktop();
  EXPECT_EQ(device.platform, "Android");
  EXPECT_EQ(device.language, "German");
  EXPECT_EQ(device.model, "Pixel 4a");
  EXPECT_EQ(device.screenWidth, 1080);
  // Facts the profile leaves out are compared with Desktop rather than with literals, since some
  // depend on the machine.
  EXPECT_EQ(device.screenHeight, desktop.screenHeight);
  EXPECT_EQ(device.appVersion, "2.10.3");
  EXPECT_EQ(device.bundleIdentifier, "air.com.example.app.full");
  EXPECT_EQ(device.operatingSystem, desktop.operatingSystem);
}

TEST_F(DeviceInfoTest, LoadingAProfileStartsFromTheDesktopAgain) {
  ASSERT_TRUE(DeviceInfo::LoadProfile(Profile(R"({"platform": "Android", "model": "Tablet"})")));
  ASSERT_TRUE(DeviceInfo::LoadProfile(Profile(R"({"platform": "IPhonePlayer"})")));
  EXPECT_EQ(DeviceInfo::Get().platform, "IPhonePlayer");
  // The second profile names no model, so the desktop's model must return; "Tablet" here would
  // mean that profiles pile up.
  EXPECT_EQ(DeviceInfo::Get().model, DeviceInfo::Desktop().model);
}

TEST_F(DeviceInfoTest, WrongTypedMemberKeepsItsDefaultAndTheRestApplies) {
  testing::internal::CaptureStderr();
  // The three bad members are text for a number, a number beyond the 32-bit range (at most
  // 2147483647) and a number for text. Each falls back alone, and the load still succeeds with the
  // language applied.
  ASSERT_TRUE(DeviceInfo::LoadProfile(
      Profile(R"({"screenWidth": "wide", "screenHeight": 5000000000, "platform": 3, "language": "French"})")));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(DeviceInfo::Get().screenWidth, 1280);
  EXPECT_EQ(DeviceInfo::Get().screenHeight, 720);
  EXPECT_EQ(DeviceInfo::Get().platform, "LinuxPlayer");
  EXPECT_EQ(DeviceInfo::Get().language, "French");
  EXPECT_NE(log.find("screenWidth"), std::string::npos);
  EXPECT_NE(log.find("platform"), std::string::npos);
}

TEST_F(DeviceInfoTest, MalformedOrMissingProfileLogsAndKeepsTheDesktop) {
  // A cut-off object, an array, an empty file and a bare null: none holds a JSON object, so each
  // load must fail as a whole.
  for (const char* content : {"{\"platform\": \"Android\"", "[\"Android\"]", "", "null"}) {
    SCOPED_TRACE(content);
    // A different profile is in force before each load, which shows that a failed load goes back
    // to the desktop and does not just leave the earlier facts standing.
    DeviceProfile earlier;
    earlier.platform = "Earlier";
    DeviceInfo::Set(earlier);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DeviceInfo::LoadProfile(Profile(content)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("device.json"), std::string::npos);
    EXPECT_EQ(DeviceInfo::Get().platform, "LinuxPlayer");
  }
  testing::internal::CaptureStderr();
  EXPECT_FALSE(DeviceInfo::LoadProfile(dir / "absent.json"));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("absent.json"), std::string::npos);
  EXPECT_EQ(DeviceInfo::Get().platform, "LinuxPlayer");
}

TEST_F(DeviceInfoTest, EnvironmentNamesTheProfileForTheWholeRun) {
  std::filesystem::path file = Profile(R"({"platform": "IPhonePlayer"})");
  ::setenv("RB_DEVICE_PROFILE", file.c_str(), 1);
  // Reset drops the facts held so far, so the variable has to be set before it for the new value
  // to be picked up.
  DeviceInfo::Reset();
  // Copied out while the variable is still set. The second Get below runs without it and must give
  // the same answer.
  std::string platform = DeviceInfo::Get().platform;
  ::unsetenv("RB_DEVICE_PROFILE");
  EXPECT_EQ(platform, "IPhonePlayer");
  EXPECT_EQ(DeviceInfo::Get().platform, "IPhonePlayer");  // read once, not on every call
}

}  // namespace
}  // namespace engine
