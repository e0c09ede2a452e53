#pragma once

#include <memory>
#include <string>

#include "sdk/ads/ad_service.h"
#include "sdk/ads/kidoz_sdk.h"

namespace Plumkin {

// The Kidoz network. Its load failures and "no fill" answers are only logged: the slot stays
// loading until the coordinator's load time-out, then waits out its back-off.
class KidozWrapper : public AdService {
 public:
  static constexpr const char* CLASS_NAME = "Plumkin.KidozWrapper";

  explicit KidozWrapper(std::unique_ptr<KidozSdk> sdk = nullptr);

  bool completed = false;
  std::string dev_id;
  std::string token;

  void SetData(const AppConfigAdNetwork& data) override;
  void LogSDKVersions() override { LogSdkVersion("Kidoz SDK", "8.9.0"); }
  void Init() override;
  bool LoadAd(AdData& ad, const AdPreferences* ad_load_preferences) override;
  bool ShowAd(AdData& ad) override;
  void Update() override { UpdateWrapperOverSdk(*this, *sdk_); }

  KidozSdk& sdk() { return *sdk_; }

 private:
  void RegisterEvents();

  std::unique_ptr<KidozSdk> sdk_;
};

}  // namespace Plumkin
