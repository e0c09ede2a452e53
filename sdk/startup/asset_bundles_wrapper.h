#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

namespace Plumkin {

// A content bundle being read in the background. Poll IsDone from the frame loop (start-up
// checks every 100 ms); then either Bundle() holds the file's bytes or Error() says why not.
class PendingAssetBundle {
 public:
  static std::shared_ptr<PendingAssetBundle> Nothing();
  static std::shared_ptr<PendingAssetBundle> Read(std::filesystem::path path);

  bool IsDone();
  const std::optional<std::string>& Bundle();
  const std::string& Error();

 private:
  void Collect();
  std::future<std::optional<std::string>> reading_;
  bool collected_ = false;
  std::optional<std::string> bundle_;
  std::string error_;
  std::filesystem::path path_;
};

// Loads packed content bundles from the streaming-assets folder "AssetBundles/<platform folder>/".
class AssetBundlesWrapper {
 public:
  static constexpr const char* BUNDLES_FOLDER = "AssetBundles/";

  // The folder for the device's platform; a platform without bundles completes with nothing.
  static std::shared_ptr<PendingAssetBundle> LoadAssetBundle(const std::string& name);
  // _folder and _name must be plain names: a bundle never comes from outside its folder.
  static std::shared_ptr<PendingAssetBundle> GetAssetBundle(const std::string& folder, const std::string& name);
};

}  // namespace Plumkin
