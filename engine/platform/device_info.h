#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Facts about the device the app runs on. A device profile file (JSON, member names as below)
// makes the app believe it runs on another device, so behaviour per platform can be exercised
// on the desktop; members it leaves out keep the desktop's values.
struct DeviceProfile {
  std::string platform = "LinuxPlayer";  // "Android", "IPhonePlayer", "LinuxPlayer", ...
  std::string language = "English";      // the language's English name, as "German" or "Japanese"
  std::string model;                     // hardware model text
  int screenWidth = 1280;                // pixels
  int screenHeight = 720;
  std::string appVersion = "1.0.0";
  std::string bundleIdentifier = "com.railbuddies.game.free";
  std::string deviceUniqueIdentifier;  // stable per machine, not personal data
  std::string operatingSystem;
};

class DeviceInfo {
 public:
  // The facts in use. On first use the profile named by $RB_DEVICE_PROFILE is loaded, when set.
  static DeviceProfile Get();

  // Starts again from the desktop's facts and applies the file. A missing or malformed file logs
  // and keeps the desktop's facts (false); a member of the wrong type logs and keeps its default.
  static bool LoadProfile(const std::filesystem::path& file);
  static void Set(DeviceProfile profile);
  // The desktop's facts again; $RB_DEVICE_PROFILE is looked at again on next use.
  static void Reset();

  // This machine as the desktop build reports it.
  static DeviceProfile Desktop();
};

}  // namespace engine
