#pragma once

#include <functional>
#include <string>

#include "sdk/ads/network_sdk.h"

namespace Plumkin {

// Our stand-in for the Chartboost SDK. Ads are cached and shown by location name; every event
// names its location.
class ChartboostSdk : public NetworkSdkStandIn {
 public:
  using LocationEvent = std::function<void(const std::string& location)>;
  using Question = std::function<bool(const std::string& location)>;
  using Failure = std::function<void(const std::string& location, const std::string& error)>;

  struct Events {
    Question shouldDisplayInterstitial, shouldDisplayRewardedVideo;
    LocationEvent didCacheInterstitial, didClickInterstitial, didCloseInterstitial, didDismissInterstitial;
    LocationEvent didCacheRewardedVideo, didClickRewardedVideo, didCloseRewardedVideo, didDismissRewardedVideo;
    LocationEvent willDisplayVideo;
    std::function<void(const std::string& location, int reward)> didCompleteRewardedVideo;
    Failure didFailToLoadInterstitial, didFailToLoadRewardedVideo;
  };
  Events events;

  bool child_directed = false;

  // Must come before CreateWithAppId: the SDK starts with the restriction in place.
  void setChildDirected(bool value);
  void setAmazonStore() { Record("setAmazonStore"); }
  void CreateWithAppId(const std::string& app_id, const std::string& app_signature);
  virtual void cacheInterstitial(const std::string& location);
  virtual void cacheRewardedVideo(const std::string& location);
  virtual void showInterstitial(const std::string& location) { Record("showInterstitial", {location}); }
  virtual void showRewardedVideo(const std::string& location) { Record("showRewardedVideo", {location}); }

 protected:
  bool MayTrack() const override { return !child_directed; }
};

}  // namespace Plumkin
