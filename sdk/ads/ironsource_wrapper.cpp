/*
 * Maps the mediation SDK's events onto slots that are picked by ad type alone, since the SDK names
 * no slot. SetData supplies the app key, and Init sets privacy, starts the SDK and registers the
 * handlers. An interstitial is loaded on request and finished by its close event. A rewarded video
 * is never requested: its slot follows the availability event and a check in Update, and its show
 * ends in Update through `wait_for_reward`, `iteration_count` and `completed`. A banner is loaded
 * hidden, then shown and hidden on demand.
 */
#include "sdk/ads/ironsource_wrapper.h"

#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "sdk/ads/ad_clock.h"
#include "sdk/ads/ad_services.h"
#include "sdk/ads/network_keys.h"
#include "sdk/core/sdk_debug.h"

namespace Plumkin {
namespace {

constexpr auto kChannel = SDKDebug::ServiceName::IronSourceMediation;
constexpr const char* kInterstitial = AdData::TYPE_INTERSTITIAL;
constexpr const char* kVideo = AdData::TYPE_VIDEO;
constexpr const char* kBanner = AdData::TYPE_BANNER;

// The child-directed flags of the mediated networks: "true"/"1" for a child.
constexpr std::pair<const char*, bool> kChildFlags[] = {
    {"AdColony_COPPA", true}, {"AdMob_TFCD", true},  {"AdMob_TFUA", true},      {"AppLovin_AgeRestrictedUser", true},
    {"Pangle_COPPA", false},  {"ZylixAds_COPPA", true},
};

}  // namespace

// A null sdk is replaced by a plain IronSourceSdk, so the methods below use sdk_ without a null
// check.
IronSourceWrapper::IronSourceWrapper(std::unique_ptr<IronSourceSdk> sdk)
    : AdService(SERVICE_IRONSOURCE), sdk_(sdk ? std::move(sdk) : std::make_unique<IronSourceSdk>()) {}

void IronSourceWrapper::SetData(const AppConfigAdNetwork& data) {
  AdService::SetData(data);
  APP_KEY = NetworkKeys::For(data).key1;
}

// The versions are literals, not values asked of the SDKs, so they have to be edited by hand
// whenever a bundled SDK or adapter changes.
void IronSourceWrapper::LogSDKVersions() {
  static constexpr std::pair<const char*, const char*> kVersions[] = {
      {"IronSource SDK", "7.1.10"}, {"AdColony SDK", "4.3.9"},         {"IS AdColony Adapter", "4.5.0"},
      {"AdMob SDK", "20.2.0"},      {"IS AdMob Adapter", "4.3.22"},    {"AppLovin SDK", "10.3.2"},
      {"IS AppLovin Adapter", "4.3.28"}, {"ZylixAds SDK", "3.7.5"},     {"IS ZylixAds Adapter", "4.3.14"},
      {"Vungle SDK", "6.10.1"},     {"IS Vungle Adapter", "4.3.10"},
  };
  for (const auto& [name, version] : kVersions) LogSdkVersion(name, version);
}

void IronSourceWrapper::Log(const std::string& line) const { SDKDebug::Log(kChannel, line); }

void IronSourceWrapper::Init() {
  SDKDebug::InitDebugService(kChannel);
  // With no app key the SDK is never started, no handlers are set and `state` stays as it was.
  if (APP_KEY.empty()) return;
  SetPrivacy();
  sdk_->init(APP_KEY);
  RegisterEvents();
  sdk_->validateIntegration();
  Log("IronSource Mediation: Initialized with app key: " + APP_KEY);
  state = STATE_ENABLED;
}

// Before the SDK starts: a child gets no consent and every mediated network's child-directed
// flag; an older user the real consent and the flags cleared.
void IronSourceWrapper::SetPrivacy() {
  const bool overAge = UserOverAgeLimit();
  // Both parts are needed: an older user who declined gets false, and so does a child whatever the
  // stored consent says.
  sdk_->setConsent(overAge && AdServices::consent_to_collect_data);
  sdk_->setMetaData("do_not_sell", "true");
  for (const auto& [key, boolean] : kChildFlags) {
    // The bool in the table picks the spelling a network gets: words for true, digits for false.
    // For a child AdMob_TFCD becomes "true" and Pangle_COPPA "1"; for an older user they become
    // "false" and "0".
    sdk_->setMetaData(key, boolean ? (overAge ? "false" : "true") : (overAge ? "0" : "1"));
  }
}

// The handlers hold a bare `this`, so the wrapper must not move once Init has run. They pass
// std::nullopt where a slot key would go, leaving the type to select the slot.
void IronSourceWrapper::RegisterEvents() {
  IronSourceSdk::Events& e = sdk_->events;
  e.interstitialReady = [this] {
    Log("IronSource Mediation: Event interstitial ad loaded");
    SetAdLoaded(std::nullopt, kInterstitial);
    Track(EVENT_LOADED, kInterstitial);
  };
  e.interstitialLoadFailed = [this] {
    Log("IronSource Mediation: Event failed to load interstitial ad ");
    SetAdFailedToLoad(std::nullopt, kInterstitial);
  };
  e.interstitialShowSucceeded = [this] { Log("IronSource Mediation: Event interstitial ad shown successfully"); };
  // The show-lock failsafe ends a show that failed.
  e.interstitialShowFailed = [this] { Log("IronSource Mediation: Event failed to show interstitial ad"); };
  e.interstitialClicked = [this] {
    Log("IronSource Mediation: Event interstitial ad clicked");
    Track(EVENT_CLICK, kInterstitial);
  };
  e.interstitialOpened = [this] {
    Log("IronSource Mediation: Event interstitial ad opened");
    Track(EVENT_SHOW, kInterstitial);
  };
  e.interstitialClosed = [this] {
    Log("IronSource Mediation: Event interstitial ad closed");
    // An interstitial earns no reward, so closing it always counts as completed.
    AdCompleted(true);
    state = STATE_ENABLED;
    Track(EVENT_FINISHED, kInterstitial);
    // TryShowAd left this slot loaded for the length of the show; until it is emptied here, LoadAd
    // refuses it.
    SetAdEmpty(std::nullopt, kInterstitial);
  };
  e.rewardedVideoOpened = [this] {
    Log("IronSource Mediation: Event video ad opened");
    Track(EVENT_SHOW, kVideo);
  };
  e.rewardedVideoClosed = [this] {
    Log("IronSource Mediation: Event video ad closed");
    // The close does not end the show: it restarts the frame count and leaves the result to
    // Update, which can still pick up a late reward.
    iteration_count = 0;
    wait_for_reward = true;
  };
  e.rewardedVideoAvailabilityChanged = [this](bool available) {
    Log(std::string("IronSource Mediation: Event video ad availability changed to ") + (available ? "True" : "False"));
    // Availability can change at any time, not just after LoadAd, so this event moves the slot
    // both ways.
    if (available) {
      SetAdLoaded(std::nullopt, kVideo);
    } else {
      SetAdFailedToLoad(std::nullopt, kVideo);
    }
  };
  e.rewardedVideoStarted = [this] { Log("IronSource Mediation: Event video ad started"); };
  e.rewardedVideoEnded = [this] { Log("IronSource Mediation: Event video ad ended"); };
  e.rewardedVideoClicked = [this] {
    Log("IronSource Mediation: Event video ad clicked");
    Track(EVENT_CLICK, kVideo);
  };
  e.rewardedVideoRewarded = [this] {
    Log("IronSource Mediation: Event video ad gave reward");
    // Only noted here, so it works on either side of the close: Update reads it once the wait has
    // begun.
    completed = true;
  };
  e.rewardedVideoShowFailed = [this] {
    Log("IronSource Mediation: Event failed to show video ad");
    SetAdFailedToLoad(std::nullopt, kVideo);
  };
  e.bannerLoaded = [this] {
    Log("IronSource Mediation: Event banner ad loaded");
    SetAdLoaded(std::nullopt, kBanner);
  };
  e.bannerLoadFailed = [this] {
    Log("IronSource Mediation: Event failed to load banner ad");
    SetAdFailedToLoad(std::nullopt, kBanner);
  };
  e.bannerClicked = [this] {
    Log("IronSource Mediation: Event banner ad clicked");
    Track(EVENT_CLICK, kBanner);
  };
  e.bannerScreenPresented = [this] { Log("IronSource Mediation: Event banner ad shown"); };
  e.bannerScreenDismissed = [this] { Log("IronSource Mediation: Event banner ad closed"); };
  e.bannerLeftApplication = [this] { Log("IronSource Mediation: Event banner ad left application"); };
}

bool IronSourceWrapper::LoadAd(AdData& ad, const AdPreferences* preferences) {
  // The state check also keeps a slot that is loading or loaded from being requested twice.
  if (state == STATE_DISABLED || ad.state != AdData::STATE_EMPTY) return false;  // never an unstarted SDK
  try {
    if (ad.type == kInterstitial) {
      Log("IronSource Mediation: Load interstitial ad");
      sdk_->loadInterstitial();
    } else if (ad.type == kVideo) {
      // Readiness comes only from the availability event and the per-frame check.
      Log("IronSource Mediation: Load video ad");
    } else if (ad.type == kBanner && preferences) {
      Log("IronSource Mediation: Load banner ad");
      // BOTTOM is the only value tested, so any other position gives the top; likewise any size
      // but LARGE or SMART gives BANNER.
      const int position = preferences->banner_position == AdPreferences::BannerPosition::BOTTOM
                               ? IronSourceSdk::BANNER_POSITION_BOTTOM
                               : IronSourceSdk::BANNER_POSITION_TOP;
      const char* size = preferences->banner_size == AdPreferences::BannerSize::LARGE   ? IronSourceSdk::LARGE
                         : preferences->banner_size == AdPreferences::BannerSize::SMART ? IronSourceSdk::SMART
                                                                                         : IronSourceSdk::BANNER;
      sdk_->loadBanner(size, position);
      // Hidden straight after the request, so the banner does not appear by itself before ShowAd
      // calls displayBanner.
      sdk_->hideBanner();
    } else {
      return false;
    }
    // Reached only when the request did not throw, so a failed call leaves the slot empty and open
    // to another try. A video slot is stamped too, although nothing was asked of the SDK.
    ad.SetStartedLoading(AdClock::SecondsSinceStart());
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("IronSource LoadAd exception: ") + error.what());
    return false;
  }
}

bool IronSourceWrapper::ShowAd(AdData& ad) {
  AdService::ShowAd(ad);
  try {
    return TryShowAd(ad);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("IronSource ShowAd exception: ") + error.what());
    return false;
  }
}

bool IronSourceWrapper::TryShowAd(AdData& ad) {
  if (ad.type == kInterstitial) {
    // The slot may have been marked loaded some time ago, so the SDK is asked again at the moment
    // of showing. If the ad is gone, the slot is emptied so that LoadAd can request a new one.
    if (!sdk_->isInterstitialReady()) {
      ad.SetEmpty();
      return false;
    }
    Log("IronSource Mediation: Show interstitial ad");
    sdk_->showInterstitial();
    state = STATE_SHOWING_AD;  // the slot stays loaded until the close
    return true;
  }
  if (ad.type == kVideo) {
    if (!sdk_->isRewardedVideoAvailable()) {
      ad.SetEmpty();
      return false;
    }
    Log("IronSource Mediation: Show video ad");
    sdk_->showRewardedVideo();
    state = STATE_SHOWING_AD;
    // Forgets the last video's reward, which would otherwise end the next wait at once and count
    // as earned.
    completed = false;
    ad.SetEmpty();
    return true;
  }
  // A banner leaves `state` and its slot alone, so it does not count as a running show and can be
  // hidden and displayed again.
  if (ad.type == kBanner) {
    Log("IronSource Mediation: Show banner ad");
    sdk_->displayBanner();
    return true;
  }
  return false;
}

void IronSourceWrapper::HideBannerAd() {
  Log("IronSource Mediation: Hide banner ad");
  sdk_->hideBanner();
}

void IronSourceWrapper::Update() {
  UpdateWrapperOverSdk(*this, *sdk_);
  // Catches a video that was already available when the slot became empty, for which no new change
  // event need come. Slots in other states are left as they are.
  const std::int32_t videoState = GetAdState(std::nullopt, kVideo);
  if ((videoState == AdData::STATE_EMPTY || videoState == AdData::STATE_LOADING) &&
      sdk_->isRewardedVideoAvailable()) {
    Log("IronSource Mediation: Event video ad loaded in update");
    SetAdLoaded(std::nullopt, kVideo);
  }
  // Only while a closed video's reward is awaited: give it up to four more frames.
  if (!wait_for_reward) return;
  // With the limit at 3, the first four ticks after the close raise the count from 0 to 4 and
  // return; the fifth finds 4 over the limit and finishes unrewarded. If the reward came before
  // the close, the first tick finishes.
  if (!completed && iteration_count <= WAIT_ITERATION_LIMIT) {
    ++iteration_count;
    return;
  }
  FinishRewardWait();
}

// Ends the show both when the reward came and when the wait ran out; `completed` tells AdCompleted
// which. The wait flag is cleared first, so one close gives one result.
void IronSourceWrapper::FinishRewardWait() {
  Log("IronSource Mediation: Event video ad gave reward in update");
  iteration_count = 0;
  wait_for_reward = false;
  AdCompleted(completed);
  state = STATE_ENABLED;
  Track(EVENT_FINISHED, kVideo);
  // If the SDK still reports a video available, the next Update marks the emptied slot loaded
  // again.
  SetAdEmpty(std::nullopt, kVideo);
}

}  // namespace Plumkin
