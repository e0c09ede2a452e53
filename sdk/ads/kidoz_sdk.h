/*
 * Describes the SDK as calls plus a table of callbacks, which carry no arguments, so a handler
 * knows the ad type only from which callback fired.
 */
#pragma once

#include <functional>
#include <string>

#include "sdk/ads/network_sdk.h"

namespace Plumkin {

// Our stand-in for the Kidoz SDK: one interstitial and one rewarded video at a time.
class KidozSdk : public NetworkSdkStandIn {
 public:
  // The callbacks start empty and have to be filled in before they are called.
  struct Events {
    std::function<void()> interstitialOpen, interstitialClose, interstitialReady, interstitialLoadFailed,
        interstitialNoOffers;
    std::function<void()> rewardedDone, rewardedVideoStarted, rewardedOpen, rewardedClose, rewardedReady,
        rewardedLoadFailed, rewardedNoOffers;
  };
  Events events;

  // Stays false unless setChildDirected is called, so tracking is allowed by default.
  bool child_directed = false;

  void setChildDirected(bool value);
  void init(const std::string& dev_id, const std::string& token);
  virtual void loadInterstitialAd(bool auto_show);
  virtual void loadRewardedAd(bool auto_show);
  virtual void showInterstitial() { Record("showInterstitial"); }
  virtual void showRewarded() { Record("showRewarded"); }

 protected:
  bool MayTrack() const override { return !child_directed; }
};

}  // namespace Plumkin
