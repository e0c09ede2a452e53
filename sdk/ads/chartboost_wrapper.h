#pragma once

#include <memory>
#include <string>

#include "sdk/ads/ad_service.h"
#include "sdk/ads/chartboost_sdk.h"

namespace Plumkin {

// The Chartboost network. A slot's key is a Chartboost location name; load events name the
// location and mark only the slots with that key.
class ChartboostWrapper : public AdService {
 public:
  static constexpr const char* CLASS_NAME = "Plumkin.ChartboostWrapper";

  explicit ChartboostWrapper(std::unique_ptr<ChartboostSdk> sdk = nullptr);

  bool completed = false;
  std::string app_id;
  std::string app_signature;

  void SetData(const AppConfigAdNetwork& data) override;
  void LogSDKVersions() override { LogSdkVersion("Chartboost SDK", "8.1.0"); }
  void Init() override;
  bool LoadAd(AdData& ad, const AdPreferences* ad_load_preferences) override;
  bool ShowAd(AdData& ad) override;
  void Update() override { UpdateWrapperOverSdk(*this, *sdk_); }

  ChartboostSdk& sdk() { return *sdk_; }

 private:
  void RegisterEvents();
  void Loaded(const std::string& location, const char* type);
  void Log(const std::string& line) const;
  void Track(const char* event, const char* type) { TrackEvent(event, location_showing, std::string(type)); }

  std::unique_ptr<ChartboostSdk> sdk_;
};

}  // namespace Plumkin
