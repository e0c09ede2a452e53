#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sdk/ads/ad_service.h"
#include "sdk/ads/plumkin_ads.h"

namespace Plumkin {

// The maker's own network (id 17), reached through the PlumkinAds facade. It is enabled as soon
// as it starts: there are no keys to check. One video serves both video slot types, so they are
// loaded and emptied together. A panel is shown beside the game, not instead of it: its show
// answers false, so the coordinator neither waits for it nor counts it.
class PlumkinWrapper : public AdService {
 public:
  static constexpr const char* CLASS_NAME = "Plumkin.PlumkinWrapper";
  // The suite name handed to the native side's shared data.
  static constexpr const char* shared_data_name = "group.com.zenfig.shared";

  PlumkinWrapper();
  ~PlumkinWrapper() override;

  bool completed = false;

  void Init() override;
  bool LoadAd(AdData& ad, const AdPreferences* ad_load_preferences) override;
  bool ShowAd(AdData& ad) override;
  void HidePanelAd(bool show_animation) override;

  // The coordinator creates this network by class name; screens may carry a PanelAdController.
  static void Register();

 private:
  void PassConfiguration();
  void AddEventHandlers();
  void Handle(Ads::PlumkinAdsEvent::eventId id, const std::string& message);

  std::vector<std::pair<Ads::PlumkinAdsEvent::eventId, PlumkinAdsEventList::Id>> listeners_;
};

}  // namespace Plumkin
