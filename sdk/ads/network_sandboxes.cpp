#include "sdk/ads/network_sandboxes.h"

#include <algorithm>
#include <utility>

#include "engine/core/random.h"
#include "sdk/ads/ad_services.h"
#include "sdk/ads/chartboost_wrapper.h"
#include "sdk/ads/ironsource_wrapper.h"
#include "sdk/ads/kidoz_wrapper.h"
#include "sdk/ads/network_keys.h"
#include "sdk/ads/plumkin_native_simulator.h"
#include "sdk/ads/plumkin_wrapper.h"
#include "sdk/ads/superawesome_wrapper.h"
#include "sdk/core/app_config.h"

namespace Plumkin {
namespace {

// An event the app has not registered a handler for is simply not heard.
template <class Handler, class... Args>
void Fire(const Handler& handler, Args&&... args) {
  if (handler) handler(std::forward<Args>(args)...);
}

// How long a network that found nothing waits before it tries again by itself.
constexpr double kRetryWait = 1.0;

// Error texts for Chartboost's load-failure events: the first after an empty load, the second
// after a show that could not happen.
constexpr const char* kNoAd = "NO_AD_FOUND";
constexpr const char* kInternal = "INTERNAL";

}  // namespace

// A null screen is replaced by the engine's card, so screen_ is set from the start and Show and
// CardUp use it without a check.
NetworkSandbox::NetworkSandbox(SandboxAdsSettings settings, std::unique_ptr<SandboxAdScreen> screen)
    : settings_(settings), screen_(screen ? std::move(screen) : std::make_unique<SandboxAdCardScreen>()) {}

// The fill is drawn when the answer comes due, not when the load is asked for: with a fill of 30,
// a draw of 29 finds an ad and a draw of 30 does not. Even with no delay the answer waits for the
// next Tick, because After also asks for one frame.
void NetworkSandbox::Load(std::function<void(bool filled)> answer) {
  After(settings_.load_delay,
        [this, answer = std::move(answer)] { answer(engine::Random::Range(0, 100) < settings_.fill); });
}

void NetworkSandbox::Later(int frames, std::function<void()> event) { Queue({0, frames, std::move(event)}); }

void NetworkSandbox::Show(const std::string& type, const std::string& placement, ShowEvents events) {
  using Mode = SandboxAdsSettings::Show;
  // None of the three events is queued, so whatever the caller does in them, such as loading the
  // next video, does not happen either.
  if (settings_.show == Mode::Silent) return;
  // The card may call this after the sandbox is gone, so the weak pointer must be tested before
  // anything touches this. Events in queue_ need no such test, because the queue goes with the
  // sandbox.
  auto closed = [this, alive = std::weak_ptr<bool>(alive_), closed = std::move(events.closed)](bool watched) {
    if (alive.expired()) return;
    Later(1, [closed, watched] { closed(watched); });
  };
  // Open is tried only in card mode, and a false answer falls through to the failure, so a show
  // queues either on_screen or failed, not both.
  if (settings_.show == Mode::Card && screen_->Open(type, placement, settings_.length, std::move(closed))) {
    Later(1, std::move(events.on_screen));
  } else {
    Later(1, std::move(events.failed));
  }
}

// An event needs both its seconds and its frames used up. Later(2, e) counts from 2 to 1 on the
// first Tick and runs on the second; After(0.5, e) with frames of 0.2 seconds runs on the third,
// when the time left drops below zero.
void NetworkSandbox::Tick(double frame_time) {
  // What the answers queue while they run waits for a later frame.
  std::vector<Timed> current;
  current.swap(queue_);
  std::vector<std::function<void()>> due;
  for (Timed& timed : current) {
    timed.seconds_left -= frame_time;
    if (timed.frames_left > 0) --timed.frames_left;
    if (timed.seconds_left <= 0 && timed.frames_left <= 0) {
      due.push_back(std::move(timed.event));
    } else {
      queue_.push_back(std::move(timed));
    }
  }
  // Due events run in the order they were queued, and only after the loop, so entries still
  // waiting are back in queue_ ahead of anything these events add.
  for (auto& event : due) event();
}

IronSourceSandbox::IronSourceSandbox(SandboxAdsSettings settings, std::unique_ptr<SandboxAdScreen> screen)
    : sandbox_(settings, std::move(screen)) {}

void IronSourceSandbox::init(const std::string& app_key) {
  IronSourceSdk::init(app_key);
  LoadRewardedVideo();
}

// The mediation SDK keeps one rewarded video ready by itself, says when that changes, and keeps
// asking while it has none.
void IronSourceSandbox::LoadRewardedVideo() {
  // Keeps a single chain of requests going: the flag stays set through empty answers and retries
  // and clears once a video is found.
  if (video_loading_) return;
  video_loading_ = true;
  RequestRewardedVideo();
}

void IronSourceSandbox::RequestRewardedVideo() {
  sandbox_.Load([this](bool filled) {
    // Set before the event, so a handler that reads the flag or shows the video at once finds the
    // new state.
    rewarded_video_available = filled;
    Fire(events.rewardedVideoAvailabilityChanged, filled);
    if (filled) {
      video_loading_ = false;
    } else {
      // Goes straight to the request, because LoadRewardedVideo would return at the flag that is
      // still set. With a load_delay of 0.5 the next answer comes about 1.5 seconds after this
      // one.
      sandbox_.After(kRetryWait, [this] { RequestRewardedVideo(); });
    }
  });
}

void IronSourceSandbox::loadInterstitial() {
  IronSourceSdk::loadInterstitial();
  sandbox_.Load([this](bool filled) {
    // An empty answer also clears the mark left by an earlier load that was not shown.
    interstitial_ready = filled;
    Fire(filled ? events.interstitialReady : events.interstitialLoadFailed);
  });
}

void IronSourceSandbox::showInterstitial() {
  IronSourceSdk::showInterstitial();
  if (!interstitial_ready) {
    sandbox_.Later(1, [this] { Fire(events.interstitialShowFailed); });
    return;
  }
  // Used up before the show, so one load serves one show even if the card then fails to open.
  interstitial_ready = false;
  sandbox_.Show(AdData::TYPE_INTERSTITIAL, "DefaultInterstitial",
                {[this] {
                   Fire(events.interstitialOpened);
                   Fire(events.interstitialShowSucceeded);
                 },
                 [this](bool) { Fire(events.interstitialClosed); }, [this] { Fire(events.interstitialShowFailed); }});
}

void IronSourceSandbox::showRewardedVideo() {
  IronSourceSdk::showRewardedVideo();
  if (!rewarded_video_available) {
    sandbox_.Later(1, [this] { Fire(events.rewardedVideoShowFailed); });
    return;
  }
  rewarded_video_available = false;
  sandbox_.Show(AdData::TYPE_VIDEO, "DefaultRewardedVideo",
                {[this] {
                   Fire(events.rewardedVideoOpened);
                   Fire(events.rewardedVideoStarted);
                 },
                 [this](bool watched) {
                   if (watched) Fire(events.rewardedVideoEnded);
                   Fire(events.rewardedVideoClosed);
                   // The reward arrives after the close; a video closed early gets none.
                   if (watched) sandbox_.Later(LATE_REWARD_FRAMES, [this] { Fire(events.rewardedVideoRewarded); });
                   // With a load_delay of 0 the new video is answered on the next Tick, one frame
                   // before the reward queued above, which waits for two.
                   LoadRewardedVideo();
                 },
                 [this] {
                   Fire(events.rewardedVideoShowFailed);
                   // The failed show has used the video up as well, so the next one has to be
                   // asked for here too.
                   LoadRewardedVideo();
                 }});
}

void IronSourceSandbox::loadBanner(const std::string& size, int position) {
  IronSourceSdk::loadBanner(size, position);
  // A banner has no separate show call here, so its load only reports the result and keeps no
  // ready mark.
  sandbox_.Load([this](bool filled) { Fire(filled ? events.bannerLoaded : events.bannerLoadFailed); });
}

ChartboostSandbox::ChartboostSandbox(SandboxAdsSettings settings, std::unique_ptr<SandboxAdScreen> screen)
    : sandbox_(settings, std::move(screen)) {}

void ChartboostSandbox::cacheInterstitial(const std::string& location) {
  ChartboostSdk::cacheInterstitial(location);
  Cache(false, location);
}

void ChartboostSandbox::cacheRewardedVideo(const std::string& location) {
  ChartboostSdk::cacheRewardedVideo(location);
  Cache(true, location);
}

void ChartboostSandbox::Cache(bool video, const std::string& location) {
  sandbox_.Load([this, video, location](bool filled) {
    if (!filled) {
      Fire(video ? events.didFailToLoadRewardedVideo : events.didFailToLoadInterstitial, location, kNoAd);
      return;
    }
    // Each filled load adds an entry, duplicates included, so two filled loads at one location
    // allow two shows there.
    cached_.emplace_back(video, location);
    Fire(video ? events.didCacheRewardedVideo : events.didCacheInterstitial, location);
  });
}

void ChartboostSandbox::showInterstitial(const std::string& location) {
  ChartboostSdk::showInterstitial(location);
  Play(false, location);
}

void ChartboostSandbox::showRewardedVideo(const std::string& location) {
  ChartboostSdk::showRewardedVideo(location);
  Play(true, location);
}

void ChartboostSandbox::Play(bool video, const std::string& location) {
  const auto fail = [this, video, location] {
    Fire(video ? events.didFailToLoadRewardedVideo : events.didFailToLoadInterstitial, location, kInternal);
  };
  // Kind and location must both match: a video cached at "Main" does not serve an interstitial at
  // "Main".
  const auto cached = std::find(cached_.begin(), cached_.end(), std::make_pair(video, location));
  if (cached == cached_.end()) {
    sandbox_.Later(1, fail);
    return;
  }
  // Only the entry found is removed; another one for the same kind and location stays for a later
  // show.
  cached_.erase(cached);
  sandbox_.Show(video ? AdData::TYPE_VIDEO : AdData::TYPE_INTERSTITIAL, location,
                {// The app is asked first; this app always answers yes.
                 [this, video, location] {
                   if (video) {
                     Fire(events.shouldDisplayRewardedVideo, location);
                     Fire(events.willDisplayVideo, location);
                   } else {
                     Fire(events.shouldDisplayInterstitial, location);
                   }
                 },
                 [this, video, location](bool watched) {
                   if (!video) {
                     Fire(events.didCloseInterstitial, location);
                     Fire(events.didDismissInterstitial, location);
                     return;
                   }
                   // Here the reward comes before the close events, while the IronSource sandbox
                   // sends it some frames after them.
                   if (watched) Fire(events.didCompleteRewardedVideo, location, REWARD);
                   Fire(events.didCloseRewardedVideo, location);
                   Fire(events.didDismissRewardedVideo, location);
                 },
                 fail});
}

SuperAwesomeSandbox::SuperAwesomeSandbox(SandboxAdsSettings settings, std::unique_ptr<SandboxAdScreen> screen)
    : sandbox_(settings, std::move(screen)) {}

void SuperAwesomeSandbox::load(Kind kind, int placement_id) {
  SuperAwesomeSdk::load(kind, placement_id);
  sandbox_.Load([this, kind, placement_id](bool filled) {
    // Unlike the ready flags of the IronSource and Kidoz sandboxes, an empty answer leaves an ad
    // from an earlier load available.
    if (filled) available.insert({kind, placement_id});
    // This Fire is the member inherited from SuperAwesomeSdk, which hides the template at the top
    // of the file; it takes the kind, the placement and the event number.
    Fire(kind, placement_id, filled ? AD_LOADED : AD_EMPTY);
  });
}

void SuperAwesomeSandbox::play(Kind kind, int placement_id) {
  SuperAwesomeSdk::play(kind, placement_id);
  const auto fail = [this, kind, placement_id] { Fire(kind, placement_id, AD_FAILED_TO_SHOW); };
  // Looks the ad up and uses it up in one step; a count of 0 means no filled load is left for this
  // kind and placement.
  if (available.erase({kind, placement_id}) == 0) {
    sandbox_.Later(1, fail);
    return;
  }
  sandbox_.Show(kind == Kind::Video ? AdData::TYPE_VIDEO : AdData::TYPE_INTERSTITIAL, std::to_string(placement_id),
                {[this, kind, placement_id] { Fire(kind, placement_id, AD_SHOWN); },
                 [this, kind, placement_id](bool watched) {
                   if (watched) Fire(kind, placement_id, AD_ENDED);
                   Fire(kind, placement_id, AD_CLOSED);
                 },
                 fail});
}

KidozSandbox::KidozSandbox(SandboxAdsSettings settings, std::unique_ptr<SandboxAdScreen> screen)
    : sandbox_(settings, std::move(screen)) {}

void KidozSandbox::loadInterstitialAd(bool auto_show) {
  KidozSdk::loadInterstitialAd(auto_show);
  sandbox_.Load([this](bool filled) {
    interstitial_ready_ = filled;
    Fire(filled ? events.interstitialReady : events.interstitialNoOffers);
  });
}

void KidozSandbox::loadRewardedAd(bool auto_show) {
  KidozSdk::loadRewardedAd(auto_show);
  sandbox_.Load([this](bool filled) {
    rewarded_ready_ = filled;
    Fire(filled ? events.rewardedReady : events.rewardedNoOffers);
  });
}

void KidozSandbox::showInterstitial() {
  KidozSdk::showInterstitial();
  Play(false);
}

void KidozSandbox::showRewarded() {
  KidozSdk::showRewarded();
  Play(true);
}

void KidozSandbox::Play(bool video) {
  // A failed show is reported through the load-failed events, whereas an empty load goes to the
  // no-offers events.
  const auto fail = [this, video] { Fire(video ? events.rewardedLoadFailed : events.interstitialLoadFailed); };
  // A reference, so clearing ready below clears the member flag of the chosen kind.
  bool& ready = video ? rewarded_ready_ : interstitial_ready_;
  if (!ready) {
    sandbox_.Later(1, fail);
    return;
  }
  ready = false;
  sandbox_.Show(video ? AdData::TYPE_VIDEO : AdData::TYPE_INTERSTITIAL, "kidoz",
                {[this, video] {
                   if (video) {
                     Fire(events.rewardedOpen);
                     Fire(events.rewardedVideoStarted);
                   } else {
                     Fire(events.interstitialOpen);
                   }
                 },
                 [this, video](bool watched) {
                   if (!video) {
                     Fire(events.interstitialClose);
                     return;
                   }
                   if (watched) Fire(events.rewardedDone);
                   Fire(events.rewardedClose);
                 },
                 fail});
}

namespace {

// Built on first use and shared by the network factories below, which look at it each time they
// make a screen, so a screen factory set later still counts for networks created after it.
std::function<std::unique_ptr<SandboxAdScreen>()>& ScreenFactory() {
  static std::function<std::unique_ptr<SandboxAdScreen>()> factory;
  return factory;
}

// The sandbox settings the configuration gives network `id`; empty: no sandbox.
std::string SandboxOptions(std::int32_t id) {
  if (!AppConfig::ad_networks) return {};
  for (const AppConfigAdNetwork& network : *AppConfig::ad_networks) {
    // The first entry with this id decides. A network without settings gives empty keys, and the
    // callers read an empty key3 as no sandbox.
    if (network.ad_network_id == id) return NetworkKeys::For(network).key3;
  }
  return {};
}

// Null when no factory is set; NetworkSandbox then makes the engine's card itself.
std::unique_ptr<SandboxAdScreen> MakeScreen() { return ScreenFactory() ? ScreenFactory()() : nullptr; }

// The options are read when the registered function runs, not at registration, so the
// configuration and the age answer of that moment decide between the sandbox and the plain
// wrapper. A network created earlier does not change over.
template <class Wrapper, class Sandbox>
void RegisterSandbox(std::int32_t id) {
  AdServiceRegistry::Register(Wrapper::CLASS_NAME, [id]() -> std::unique_ptr<AdService> {
    const std::string options = SandboxOptions(id);
    if (options.empty()) return std::make_unique<Wrapper>();
    return std::make_unique<Wrapper>(std::make_unique<Sandbox>(SandboxAdsSettings::Parse(options), MakeScreen()));
  });
}

// The own network's native library is played by the simulator, answering through the engine's
// native bridge like the device library; it is started with the network, so the network finds it.
void RegisterOwnNetworkSandbox() {
  AdServiceRegistry::Register(PlumkinWrapper::CLASS_NAME, []() -> std::unique_ptr<AdService> {
    const std::string options = SandboxOptions(AdService::SERVICE_PLUMKIN);
    if (options.empty()) return std::make_unique<PlumkinWrapper>();
    PlumkinSimulatorBehaviour behaviour;
    // The own network has no SDK sandbox class, so the same settings format reaches the simulator
    // through its behaviour.
    behaviour.sandbox = SandboxAdsSettings::Parse(options);
    return std::make_unique<PlumkinWrapper>(std::make_unique<PlumkinNativeSimulator>(behaviour, MakeScreen()));
  });
}

}  // namespace

void RegisterNetworkSandboxes(std::function<std::unique_ptr<SandboxAdScreen>()> screen_factory) {
  // Replaces the factory for the screens made from now on; an empty one brings back the default.
  ScreenFactory() = std::move(screen_factory);
  RegisterSandbox<IronSourceWrapper, IronSourceSandbox>(AdService::SERVICE_IRONSOURCE);
  RegisterSandbox<ChartboostWrapper, ChartboostSandbox>(AdService::SERVICE_CHARTBOOST);
  RegisterSandbox<SuperAwesomeWrapper, SuperAwesomeSandbox>(AdService::SERVICE_SUPER_AWESOME);
  RegisterSandbox<KidozWrapper, KidozSandbox>(AdService::SERVICE_KIDOZ);
  RegisterOwnNetworkSandbox();
}

}  // namespace Plumkin
