/*
 * Runs one interstitial and one rewarded video through the Kidoz SDK and turns its events into
 * slot states and show results. SetData stores the two keys, and Init starts the SDK with them.
 * LoadAd requests an ad without showing it, the ready event marks the slot loaded, and ShowAd
 * empties the slot and starts the show. Both ad types share `completed`, which their close events
 * pass to AdCompleted.
 */
#include "sdk/ads/kidoz_wrapper.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "sdk/ads/ad_clock.h"
#include "sdk/ads/network_keys.h"
#include "sdk/core/sdk_debug.h"

namespace Plumkin {
namespace {

constexpr auto kChannel = SDKDebug::ServiceName::Kidoz;
// Kept as std::string because TrackEvent is handed them directly. They are built from compile-time
// constants, so their start-up does not depend on the order of other files' statics.
const std::string kInterstitial = AdData::TYPE_INTERSTITIAL;
const std::string kVideo = AdData::TYPE_VIDEO;

void Log(const char* line) { SDKDebug::Log(kChannel, line); }

}  // namespace

KidozWrapper::KidozWrapper(std::unique_ptr<KidozSdk> sdk)
    : AdService(SERVICE_KIDOZ), sdk_(sdk ? std::move(sdk) : std::make_unique<KidozSdk>()) {}

void KidozWrapper::SetData(const AppConfigAdNetwork& data) {
  AdService::SetData(data);
  const NetworkKeys keys = NetworkKeys::For(data);
  dev_id = keys.key1;
  token = keys.key2;
}

void KidozWrapper::Init() {
  SDKDebug::InitDebugService(kChannel);
  // Both keys are needed; without them the SDK is not started and `state` does not change.
  if (dev_id.empty() || token.empty()) return;
  // Has to come before init so that the SDK starts child-directed. For an older user the call is
  // skipped and the flag keeps its default of false.
  if (!UserOverAgeLimit()) sdk_->setChildDirected(true);
  sdk_->init(dev_id, token);
  RegisterEvents();
  Log("Kidoz: Init");
  state = STATE_ENABLED;
}

void KidozWrapper::RegisterEvents() {
  KidozSdk::Events& e = sdk_->events;
  e.interstitialOpen = [this] {
    Log("Kidoz: Interstitial ad opened");
    AdStarted();
    // Set on opening because the flag is shared: a video closed early leaves it false, and the
    // next interstitial would report that on its close.
    completed = true;
    TrackEvent(EVENT_SHOW, location_showing, kInterstitial);
  };
  e.interstitialClose = [this] {
    Log("Kidoz: Interstitial ad closed");
    AdCompleted(completed);
    TrackEvent(EVENT_FINISHED, location_showing, kInterstitial);
  };
  e.interstitialReady = [this] {
    Log("Kidoz: Interstitial ad loaded");
    SetAdLoaded(std::nullopt, kInterstitial);
    TrackEvent(EVENT_LOADED, location_showing, kInterstitial);
  };
  e.interstitialLoadFailed = [] { Log("Kidoz: Interstitial ad failed to load"); };
  e.interstitialNoOffers = [] { Log("Kidoz: Interstitial ad no fill"); };
  e.rewardedDone = [this] {
    Log("Kidoz: Rewarded video ad completed");
    completed = true;
  };
  e.rewardedVideoStarted = [this] {
    Log("Kidoz: Rewarded video ad started");
    AdStarted();
    // The show begins at this event, not at rewardedOpen, which is only logged. Unless
    // rewardedDone follows, the close reports false.
    completed = false;
    TrackEvent(EVENT_SHOW, location_showing, kVideo);
  };
  e.rewardedOpen = [] { Log("Kidoz: Rewarded video ad opened"); };
  e.rewardedClose = [this] {
    Log("Kidoz: Rewarded video ad closed");
    AdCompleted(completed);
    TrackEvent(EVENT_FINISHED, location_showing, kVideo);
  };
  e.rewardedReady = [this] {
    Log("Kidoz: Rewarded video loaded");
    SetAdLoaded(std::nullopt, kVideo);
    TrackEvent(EVENT_LOADED, location_showing, kVideo);
  };
  e.rewardedLoadFailed = [] { Log("Kidoz: Rewarded video failed to load"); };
  e.rewardedNoOffers = [] { Log("Kidoz: Rewarded video no fill"); };
}

bool KidozWrapper::LoadAd(AdData& ad, const AdPreferences*) {
  if (state == STATE_DISABLED || ad.state != AdData::STATE_EMPTY) return false;  // never an unstarted SDK
  try {
    if (ad.type == kInterstitial) {
      Log("Kidoz: Load interstitial ad");
      ad.SetStartedLoading(AdClock::SecondsSinceStart());
      // False turns auto-show off, so the ad waits for ShowAd.
      sdk_->loadInterstitialAd(false);
      return true;
    }
    if (ad.type == kVideo) {
      Log("Kidoz: Load video ad");
      ad.SetStartedLoading(AdClock::SecondsSinceStart());
      sdk_->loadRewardedAd(false);
      return true;
    }
    return false;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Kidoz LoadAd exception: ") + error.what());
    return false;
  }
}

bool KidozWrapper::ShowAd(AdData& ad) {
  AdService::ShowAd(ad);
  try {
    if (ad.type == kInterstitial) {
      Log("Kidoz: Show interstitial ad");
      // Emptied before the SDK call, so the slot can be loaded again even if the show throws.
      ad.SetEmpty();
      sdk_->showInterstitial();
    } else if (ad.type == kVideo) {
      Log("Kidoz: Show video ad");
      ad.SetEmpty();
      sdk_->showRewarded();
    } else {
      // Types other than these two are refused before `state` is touched.
      return false;
    }
    state = STATE_SHOWING_AD;
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("Kidoz ShowAd exception: ") + error.what());
    return false;
  }
}

}  // namespace Plumkin
