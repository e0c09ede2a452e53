/*
 * Gives the wrapper a set of calls to make and a table of callbacks to fill in. Consent and
 * metadata are meant to be set before init; loads and shows follow, and their outcome comes back
 * through `events`. The two readiness flags are plain fields, so whoever drives the object sets
 * them directly.
 */
#pragma once

#include <functional>
#include <map>
#include <string>

#include "sdk/ads/network_sdk.h"

namespace Plumkin {

// Our stand-in for the IronSource mediation SDK: the calls the app makes and the events it
// answers with. `interstitial_ready` and `rewarded_video_available` are what its checks report.
class IronSourceSdk : public NetworkSdkStandIn {
 public:
  static constexpr int BANNER_POSITION_TOP = 1;
  static constexpr int BANNER_POSITION_BOTTOM = 2;
  static constexpr const char* BANNER = "BANNER";
  static constexpr const char* LARGE = "LARGE";
  static constexpr const char* SMART = "SMART";

  // No event names a slot, so a handler can tell ads apart only by type. Each callback starts
  // empty, and calling an empty std::function throws std::bad_function_call.
  struct Events {
    std::function<void()> interstitialReady, interstitialLoadFailed, interstitialShowSucceeded,
        interstitialShowFailed, interstitialClicked, interstitialOpened, interstitialClosed;
    std::function<void()> rewardedVideoOpened, rewardedVideoClosed, rewardedVideoStarted, rewardedVideoEnded,
        rewardedVideoClicked, rewardedVideoRewarded, rewardedVideoShowFailed;
    std::function<void(bool available)> rewardedVideoAvailabilityChanged;
    std::function<void()> bannerLoaded, bannerLoadFailed, bannerClicked, bannerScreenPresented,
        bannerScreenDismissed, bannerLeftApplication;
  };
  Events events;

  bool interstitial_ready = false;
  bool rewarded_video_available = false;
  // False until setConsent(true), so MayTrack refuses by default.
  bool consent = false;
  // Holds one value per key: a later setMetaData for the same key replaces the earlier one.
  std::map<std::string, std::string> meta_data;

  void setConsent(bool value);
  void setMetaData(const std::string& key, const std::string& value);
  virtual void init(const std::string& app_key);
  void validateIntegration() { Record("validateIntegration"); }
  virtual void loadInterstitial();
  bool isInterstitialReady() const { return interstitial_ready; }
  virtual void showInterstitial() { Record("showInterstitial"); }
  bool isRewardedVideoAvailable() const { return rewarded_video_available; }
  virtual void showRewardedVideo() { Record("showRewardedVideo"); }
  // `position` takes one of the BANNER_POSITION constants and `size` one of the three size names
  // above.
  virtual void loadBanner(const std::string& size, int position);
  void hideBanner() { Record("hideBanner"); }
  void displayBanner() { Record("displayBanner"); }
  void onApplicationPause(bool paused) { Record("onApplicationPause", {paused ? "true" : "false"}); }

 protected:
  // Tracking needs consent and no child-directed flag on any of the mediated networks.
  bool MayTrack() const override;
};

}  // namespace Plumkin
