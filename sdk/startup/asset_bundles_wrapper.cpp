/*
 * Turns a bundle name into a file path for the current platform and starts reading it, handing
 * back a shared object for the caller to poll. The result moves from the future into that object's
 * own fields once, on the first poll that finds it ready or the first access to the bytes or
 * error. A refused request gets an object that is already done, with neither bytes nor an error.
 */
#include "sdk/startup/asset_bundles_wrapper.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/platform/device_info.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"

namespace Plumkin {
namespace {

// Both slash kinds are refused on every platform: "a/b", "a\b" and ".." fail, "intro.bundle"
// passes.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::shared_ptr<PendingAssetBundle> PendingAssetBundle::Nothing() {
  auto pending = std::make_shared<PendingAssetBundle>();
  // There is no future here, and waiting on an empty one is undefined, so IsDone must never reach
  // it.
  pending->collected_ = true;
  return pending;
}

std::shared_ptr<PendingAssetBundle> PendingAssetBundle::Read(std::filesystem::path path) {
  auto pending = std::make_shared<PendingAssetBundle>();
  pending->path_ = path;
#if defined(__EMSCRIPTEN__)
  // The web build has no threads; its files are in memory already, so the read is done at once.
  std::promise<std::optional<std::string>> read;
  read.set_value(engine::Files::ReadText(path));
  pending->reading_ = read.get_future();
#else
  pending->reading_ = std::async(std::launch::async, [path] { return engine::Files::ReadText(path); });
#endif
  return pending;
}

bool PendingAssetBundle::IsDone() {
  if (!collected_ && reading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Collect();
  return collected_;
}

void PendingAssetBundle::Collect() {
  // get() empties the future, so this may run only once; collected_ guards that.
  bundle_ = reading_.get();
  if (!bundle_) error_ = "cannot read " + path_.string();
  collected_ = true;
}

// Called before IsDone returns true, this blocks until the read ends.
const std::optional<std::string>& PendingAssetBundle::Bundle() {
  if (!collected_ && reading_.valid()) Collect();
  return bundle_;
}

const std::string& PendingAssetBundle::Error() {
  if (!collected_ && reading_.valid()) Collect();
  return error_;
}

std::shared_ptr<PendingAssetBundle> AssetBundlesWrapper::LoadAssetBundle(const std::string& name) {
  const std::string platform = engine::DeviceInfo::Get().platform;
  if (platform == "Android") return GetAssetBundle("CustomPlatform", name);
  if (platform == "IPhonePlayer") return GetAssetBundle("iOS", name);
  if (platform == "WindowsEditor" || platform == "OSXEditor") return GetAssetBundle("Editor", name);
  engine::Log::Warning("Platform not supported: " + platform);
  return PendingAssetBundle::Nothing();
}

std::shared_ptr<PendingAssetBundle> AssetBundlesWrapper::GetAssetBundle(const std::string& folder,
                                                                        const std::string& name) {
  if (!IsPlainName(folder) || !IsPlainName(name)) {
    engine::Log::Warning("AssetBundlesWrapper: refused bundle path " + folder + "/" + name);
    return PendingAssetBundle::Nothing();
  }
  return PendingAssetBundle::Read(engine::Paths::StreamingAssetsPath() / BUNDLES_FOLDER / folder / name);
}

}  // namespace Plumkin
