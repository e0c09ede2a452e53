/*
 * Turns Chartboost calls and events into slot states, show results and tracking. SetData has to
 * run before Init, because Init reads the keys it stores and gives up without them. After that
 * LoadAd asks for an ad under the slot's location name, a cache event marks the matching slots
 * loaded, and ShowAd empties the slot and starts the show. Events drive the rest: the
 * should-display question opens the show and the dismiss event ends it, with `completed` carrying
 * whether it counts as watched.
 */
#include "sdk/ads/chartboost_wrapper.h"

#include <exception>
#include <utility>

#include "sdk/ads/ad_clock.h"
#include "sdk/ads/network_keys.h"
#include "sdk/core/app_config.h"
#include "sdk/core/sdk_debug.h"

namespace Plumkin {
namespace {

constexpr auto kChannel = SDKDebug::ServiceName::Chartboost;
constexpr const char* kInterstitial = AdData::TYPE_INTERSTITIAL;
constexpr const char* kVideo = AdData::TYPE_VIDEO;

}  // namespace

// A null sdk is replaced by a plain ChartboostSdk, so sdk_ is set from here on. A caller can pass
// a subclass that overrides the cache and show calls.
ChartboostWrapper::ChartboostWrapper(std::unique_ptr<ChartboostSdk> sdk)
    : AdService(SERVICE_CHARTBOOST), sdk_(sdk ? std::move(sdk) : std::make_unique<ChartboostSdk>()) {}

void ChartboostWrapper::SetData(const AppConfigAdNetwork& data) {
  AdService::SetData(data);
  const NetworkKeys keys = NetworkKeys::For(data);
  app_id = keys.key1;
  app_signature = keys.key2;
}

void ChartboostWrapper::Log(const std::string& line) const { SDKDebug::Log(kChannel, line); }

void ChartboostWrapper::Init() {
  SDKDebug::InitDebugService(kChannel);
  Log("Chartboost: Init, App ID: " + app_id);  // never the signature
  // Without both keys nothing is started: no handlers are set and `state` keeps its old value.
  if (app_id.empty() || app_signature.empty()) return;
  if (AppConfig::platform_name == "amazon") sdk_->setAmazonStore();
  // A child's data must not leave the app: the network starts child-directed.
  if (!UserOverAgeLimit()) sdk_->setChildDirected(true);
  sdk_->CreateWithAppId(app_id, app_signature);
  RegisterEvents();
  state = STATE_ENABLED;
}

// The handlers hold a bare `this`, so the wrapper must stay at the same address once Init has run.
// They copy `line` because it is a local that ends with this method.
void ChartboostWrapper::RegisterEvents() {
  ChartboostSdk::Events& e = sdk_->events;
  const auto line = [this](const char* text, const std::string& location) {
    Log(std::string("Chartboost: Event: ") + text + ", Location: " + location);
  };
  // This question, not ShowAd, is where AdStarted is called; answering true lets the SDK go on and
  // display the ad.
  e.shouldDisplayInterstitial = [this, line](const std::string& location) {
    line("ShouldDisplayInterstitial", location);
    AdStarted();
    Track(EVENT_SHOW, kInterstitial);
    return true;
  };
  e.didCacheInterstitial = [this, line](const std::string& location) {
    line("DidCacheInterstitial", location);
    Loaded(location, kInterstitial);
    Track(EVENT_LOADED, kInterstitial);
  };
  e.didClickInterstitial = [this, line](const std::string& location) {
    line("DidClickInterstitial", location);
    Track(EVENT_CLICK, kInterstitial);
  };
  e.didCloseInterstitial = [line](const std::string& location) { line("DidCloseInterstitial", location); };
  e.didDismissInterstitial = [this, line](const std::string& location) {
    line("DidDismissInterstitial", location);
    // An interstitial has no reward to earn, so its dismissal always counts as completed.
    completed = true;
    AdCompleted(true);
    Track(EVENT_FINISHED, kInterstitial);
  };
  // Load failures are only logged: the coordinator's load time-out handles the slot.
  e.didFailToLoadInterstitial = [this](const std::string& location, const std::string& error) {
    Log("Chartboost: Event: DidFailToLoadInterstitial, Location: " + location + ", Error: " + error);
  };
  e.shouldDisplayRewardedVideo = [this, line](const std::string& location) {
    line("ShouldDisplayRewardedVideo", location);
    AdStarted();
    // Cleared for each video and set again by didCompleteRewardedVideo. A video dismissed half-way
    // therefore reaches AdCompleted as false, one watched to the end as true.
    completed = false;
    Track(EVENT_SHOW, kVideo);
    return true;
  };
  e.didCacheRewardedVideo = [this, line](const std::string& location) {
    line("DidCacheRewardedVideo", location);
    Loaded(location, kVideo);
    Track(EVENT_LOADED, kVideo);
  };
  e.didClickRewardedVideo = [this, line](const std::string& location) {
    line("DidClickRewardedVideo", location);
    Track(EVENT_CLICK, kVideo);
  };
  e.didCloseRewardedVideo = [line](const std::string& location) { line("DidCloseRewardedVideo", location); };
  e.didDismissRewardedVideo = [this, line](const std::string& location) {
    line("DidDismissRewardedVideo", location);
    AdCompleted(completed);
    Track(EVENT_FINISHED, kVideo);
  };
  e.didCompleteRewardedVideo = [this](const std::string& location, int reward) {
    Log("Chartboost: Event: DidCompleteRewardedVideo, Location: " + location + ", Reward: " + std::to_string(reward));
    completed = true;
  };
  e.didFailToLoadRewardedVideo = [this](const std::string& location, const std::string& error) {
    Log("Chartboost: Event: DidFailToLoadVideo, Location: " + location + ", Error: " + error);
  };
  e.willDisplayVideo = [line](const std::string& location) { line("WillDisplayVideo", location); };
}

// The location an event names is the key the slot was cached with: an older user's slots are
// cached under their no-compliance key, and must become loaded too.
void ChartboostWrapper::Loaded(const std::string& location, const char* type) {
  if (!UserOverAgeLimit()) {
    SetAdLoaded(location, type);
    return;
  }
  // The location is translated back to the slot's own key: with key "A" and key_no_comp "B", an
  // event for "B" calls SetAdLoaded with "A". The loop goes on after a match, since several slots
  // may share one location.
  for (AdData* ad : ads) {
    if (ad->type == type && ad->key_no_comp == location) SetAdLoaded(ad->key, type);
  }
}

bool ChartboostWrapper::LoadAd(AdData& ad, const AdPreferences*) {
  // A slot that is already loading or loaded is turned away too, so it never has two requests
  // open.
  if (state == STATE_DISABLED || ad.state != AdData::STATE_EMPTY) return false;  // never an unstarted SDK
  try {
    const std::string& location = KeyFor(ad);
    if (ad.type == kInterstitial) {
      ad.SetStartedLoading(AdClock::SecondsSinceStart());
      Log("Chartboost: LoadAd, Interstitial ad, Location: " + location);
      sdk_->cacheInterstitial(location);
      return true;
    }
    if (ad.type == kVideo) {
      ad.SetStartedLoading(AdClock::SecondsSinceStart());
      Log("Chartboost: LoadAd, Video ad, Location: " + location);
      sdk_->cacheRewardedVideo(location);
      return true;
    }
    return false;
  } catch (const std::exception& error) {
    Log(std::string("Chartboost: LoadAd, Exception: ") + error.what());
    return false;
  }
}

bool ChartboostWrapper::ShowAd(AdData& ad) {
  AdService::ShowAd(ad);
  try {
    const std::string& location = KeyFor(ad);
    if (ad.type == kInterstitial) {
      // Emptied before the SDK call, so a show that throws still leaves a slot that LoadAd will
      // accept again.
      ad.SetEmpty();
      Log("Chartboost: ShowAd, Interstitial ad, Location: " + location);
      sdk_->showInterstitial(location);
    } else if (ad.type == kVideo) {
      ad.SetEmpty();
      Log("Chartboost: ShowAd, Video ad, Location: " + location);
      sdk_->showRewardedVideo(location);
    } else {
      return false;
    }
    state = STATE_SHOWING_AD;
    return true;
  } catch (const std::exception& error) {
    Log(std::string("Chartboost: ShowAd, Exception: ") + error.what());
    return false;
  }
}

}  // namespace Plumkin
