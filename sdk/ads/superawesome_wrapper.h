#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/ad_service.h"
#include "sdk/ads/superawesome_sdk.h"

namespace Plumkin {

// The SuperAwesome network. A slot's key lists one or more integer placement ids separated by
// ";": a load asks for one of them at random, a show plays the first that has an ad.
class SuperAwesomeWrapper : public AdService {
 public:
  static constexpr const char* CLASS_NAME = "Plumkin.SuperAwesomeWrapper";

  explicit SuperAwesomeWrapper(std::unique_ptr<SuperAwesomeSdk> sdk = nullptr);

  bool completed = false;
  std::string app_key;

  // "12;x;34" gives 12, 0, 34: a part that is not a number counts as 0.
  static std::vector<int> PlacementIds(const std::string& key);

  void SetData(const AppConfigAdNetwork& data) override;
  void LogSDKVersions() override { LogSdkVersion("SuperAwesome SDK", "8.1.2"); }
  void Init() override;
  bool LoadAd(AdData& ad, const AdPreferences* ad_load_preferences) override;
  bool ShowAd(AdData& ad) override;
  void Update() override { UpdateWrapperOverSdk(*this, *sdk_); }

  SuperAwesomeSdk& sdk() { return *sdk_; }

 private:
  void OnEvent(const char* type, int placement_id, int event);

  std::unique_ptr<SuperAwesomeSdk> sdk_;
};

}  // namespace Plumkin
