#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/ads/ad_service.h"
#include "sdk/ads/network_sdk.h"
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

  // `native_side`: the library's desktop stand-in, started before the network and run from its frame;
  // on a device the library runs by itself.
  explicit PlumkinWrapper(std::unique_ptr<NetworkSdkStandIn> native_side = nullptr);
  ~PlumkinWrapper() override;

  bool completed = false;

  void Init() override;
  bool LoadAd(AdData& ad, const AdPreferences* ad_load_preferences) override;
  bool ShowAd(AdData& ad) override;
  void HidePanelAd(bool show_animation) override;
  void Update() override;

  NetworkSdkStandIn* native_side() const { return native_side_.get(); }

  // The coordinator creates this network by class name; screens may carry a PanelAdController.
  static void Register();

 private:
  void PassConfiguration();
  void AddEventHandlers();
  void Handle(Ads::PlumkinAdsEvent::eventId id, const std::string& message);

  std::vector<std::pair<Ads::PlumkinAdsEvent::eventId, PlumkinAdsEventList::Id>> listeners_;
  std::unique_ptr<NetworkSdkStandIn> native_side_;
};

}  // namespace Plumkin
