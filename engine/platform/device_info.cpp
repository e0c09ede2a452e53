/*
 * Holds one process-wide device profile, filled lazily by Get or directly by LoadProfile and Set.
 * The desktop's facts come from the DMI files, uname and the machine id, and a JSON profile is
 * laid over them member by member. One mutex guards the profile and its ready flag, and callers
 * receive copies. Reset clears the flag, so the next Get chooses its source again.
 */
#include "engine/platform/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

#include "engine/platform/files.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct DeviceState {
  std::mutex mutex;
  // False means the profile holds bare defaults and Get must fill it first.
  bool ready = false;
  DeviceProfile profile;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

// A file that cannot be read gives an empty string, which callers take as "unknown". Spaces are
// trimmed only after the cut, so those before the line break go too.
std::string FirstLine(const std::filesystem::path& file) {
  std::string text = Files::ReadText(file).value_or("");
  std::size_t end = text.find_first_of("\r\n");
  if (end != std::string::npos) text.resize(end);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string DesktopModel() {
  std::string product = FirstLine("/sys/class/dmi/id/product_name");
  std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
  if (product.empty()) return "PC";
  // Product "Model 5" and vendor "Maker" give "Model 5 (Maker)".
  return vendor.empty() ? product : product + " (" + vendor + ")";
}

std::string DesktopOperatingSystem() {
  utsname names{};
  if (::uname(&names) != 0) return "Linux";
  return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

// FNV-1a: xor a byte in, then multiply, wrapping modulo 2^64. The unsigned char keeps bytes above
// 127 from being sign-extended into the upper bits.
std::uint64_t Fnv1a(const std::string& text, std::uint64_t seed) {
  std::uint64_t hash = seed;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Derived from the machine id rather than equal to it, so the id the app reports cannot be
// joined with other programs' records of this machine.
std::string DesktopUniqueIdentifier() {
  std::string machine = FirstLine("/etc/machine-id");
  if (machine.empty()) {
    // The zeroed buffer and the size less one keep the name terminated even if gethostname cuts it
    // short.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) machine = host;
  }
  std::string salted = "railbuddies:" + machine;
  // Two 64-bit hashes of the same text from different seeds, 16 hex digits each, plus the
  // terminator: 33 characters.
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx",
                static_cast<unsigned long long>(Fnv1a(salted, 14695981039346656037ull)),
                static_cast<unsigned long long>(Fnv1a(salted, 0x9e3779b97f4a7c15ull)));
  return text;
}

// T is int or std::string here. An absent member leaves the field untouched, and so does one of
// the wrong type, after a warning. A number written as 1280.0 is refused for an int, since JSON
// parsing makes it a float.
template <typename T>
void Take(const nlohmann::json& document, const char* name, T& field, const std::string& source) {
  auto found = document.find(name);
  if (found == document.end()) return;
  bool fits = found->is_string();
  if constexpr (std::is_same_v<T, int>) {
    fits = found->is_number_integer() && found->template get<long long>() >= std::numeric_limits<int>::min() &&
           found->template get<long long>() <= std::numeric_limits<int>::max();
  }
  if (!fits) {
    Log::Warning("Device profile " + source + ": \"" + name + "\" has the wrong type; keeping " +
                                  nlohmann::json(field).dump());
    return;
  }
  field = found->get<T>();
}

void Apply(const nlohmann::json& document, DeviceProfile& profile, const std::string& source) {
  static const char* const kKnown[] = {"platform",
                                       "language",
                                       "model",
                                       "screenWidth",
                                       "screenHeight",
                                       "appVersion",
                                       "bundleIdentifier",
                                       "deviceUniqueIdentifier",
                                       "operatingSystem"};
  // Unknown members, such as a misspelt name, only cause a warning; the known ones still apply.
  for (const auto& [key, value] : document.items()) {
    bool known = false;
    for (const char* name : kKnown) known = known || key == name;
    if (!known) Log::Warning("Device profile " + source + ": unknown member \"" + key + "\"");
  }
  Take(document, "platform", profile.platform, source);
  Take(document, "language", profile.language, source);
  Take(document, "model", profile.model, source);
  Take(document, "screenWidth", profile.screenWidth, source);
  Take(document, "screenHeight", profile.screenHeight, source);
  Take(document, "appVersion", profile.appVersion, source);
  Take(document, "bundleIdentifier", profile.bundleIdentifier, source);
  Take(document, "deviceUniqueIdentifier", profile.deviceUniqueIdentifier, source);
  Take(document, "operatingSystem", profile.operatingSystem, source);
}

bool LoadInto(const std::filesystem::path& file, DeviceProfile& profile) {
  // Filled first, so that both early returns leave a complete profile and a partial file overrides
  // only what it names.
  profile = DeviceInfo::Desktop();
  const std::string source = file.string();
  std::optional<std::string> text = Files::ReadText(file);
  if (!text) {
    Log::Warning("Device profile " + source + " not found; using this desktop's facts");
    return false;
  }
  // With exceptions off, a syntax error yields a discarded value, tested next.
  nlohmann::json document = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_object()) {
    Log::Warning("Device profile " + source + " is not a JSON object; using this desktop's facts");
    return false;
  }
  Apply(document, profile, source);
  return true;
}

}  // namespace

DeviceProfile DeviceInfo::Desktop() {
  DeviceProfile profile;
  profile.model = DesktopModel();
  profile.deviceUniqueIdentifier = DesktopUniqueIdentifier();
  profile.operatingSystem = DesktopOperatingSystem();
  return profile;
}

DeviceProfile DeviceInfo::Get() {
  DeviceState& state = State();
  // Held through the first load, so concurrent first callers wait and load it once.
  std::lock_guard lock(state.mutex);
  if (!state.ready) {
    const char* file = std::getenv("RB_DEVICE_PROFILE");
    // A variable that is set but empty counts as unset.
    if (file != nullptr && *file != '\0') {
      LoadInto(file, state.profile);
    } else {
      state.profile = Desktop();
    }
    state.ready = true;
  }
  return state.profile;
}

bool DeviceInfo::LoadProfile(const std::filesystem::path& file) {
  DeviceProfile loaded;
  // The file is read before the lock is taken, so Get never waits on it. On failure the desktop's
  // facts still replace the previous profile.
  bool ok = LoadInto(file, loaded);
  DeviceState& state = State();
  std::lock_guard lock(state.mutex);
  state.profile = std::move(loaded);
  state.ready = true;
  return ok;
}

void DeviceInfo::Set(DeviceProfile profile) {
  DeviceState& state = State();
  std::lock_guard lock(state.mutex);
  state.profile = std::move(profile);
  // Marks the profile as filled, which keeps a later Get from loading over it.
  state.ready = true;
}

void DeviceInfo::Reset() {
  DeviceState& state = State();
  std::lock_guard lock(state.mutex);
  state.profile = DeviceProfile{};
  state.ready = false;
}

}  // namespace engine
