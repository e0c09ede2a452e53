#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sdk/ads/ad_service.h"
#include "sdk/ads/ironsource_sdk.h"

namespace Plumkin {

// The IronSource mediation network: one interstitial, one rewarded video and one banner per app.
// A rewarded video's reward may arrive a few frames after its close, so the close only starts a
// short wait and the per-frame tick ends the show.
class IronSourceWrapper : public AdService {
 public:
  static constexpr const char* CLASS_NAME = "Plumkin.IronSourceWrapper";
  static constexpr std::int32_t WAIT_ITERATION_LIMIT = 3;

  explicit IronSourceWrapper(std::unique_ptr<IronSourceSdk> sdk = nullptr);

  std::string APP_KEY;
  bool completed = false;
  bool wait_for_reward = false;
  std::int32_t iteration_count = 0;

  void SetData(const AppConfigAdNetwork& data) override;
  void LogSDKVersions() override;
  void OnApplicationPause(bool paused) override { sdk_->onApplicationPause(paused); }
  void Init() override;
  bool LoadAd(AdData& ad, const AdPreferences* ad_load_preferences) override;
  bool ShowAd(AdData& ad) override;
  void HideBannerAd() override;
  void Update() override;

  IronSourceSdk& sdk() { return *sdk_; }

 private:
  void SetPrivacy();
  void RegisterEvents();
  void Log(const std::string& line) const;
  void Track(const char* event, const char* type) { TrackEvent(event, location_showing, std::string(type)); }
  void FinishRewardWait();
  bool TryShowAd(AdData& ad);

  std::unique_ptr<IronSourceSdk> sdk_;
};

}  // namespace Plumkin
