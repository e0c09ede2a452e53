/*
 * Plays an ad network on the desktop without real ads: loads wait in a list and answer after a set
 * delay, and a show opens a countdown card, fails on a later frame or gives no answer, as
 * configured. SandboxAdsWrapper takes the requests, and its Update brings what comes later, the
 * load answers and the failed shows. The card runs its own countdown and tells the wrapper the
 * outcome through a callback, which ends the show. Options count only once SetData has read them.
 */
#include "sdk/ads/sandbox_ads.h"

#include <charconv>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/text.h"
#include "sdk/ads/ad_clock.h"
#include "sdk/ads/ad_services.h"
#include "sdk/ads/ad_view.h"
#include "sdk/ads/test_ads.h"

namespace Plumkin {
namespace {

// Strips spaces only, not tabs. The result is a view into the caller's text and must not outlive
// it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Changes out only when the whole text is one number from low to high, both included. For fill,
// "80" is taken, while "80x" has text left over and "250" is out of range, so both leave the old
// value.
template <class T>
void ReadNumber(std::string_view text, T& out, T low, T high) {
  T value{};
  auto [end, error] = engine::FromChars(text.data(), text.data() + text.size(), value);
  if (error == std::errc() && end == text.data() + text.size() && value >= low && value <= high) out = value;
}

std::function<std::unique_ptr<SandboxAdScreen>()>& ScreenFactory() {
  static std::function<std::unique_ptr<SandboxAdScreen>()> factory;
  return factory;
}

}  // namespace

// Reads the pairs from left to right, and the last good value for a name wins: "fill=30;fill=250"
// gives 30, because 250 is rejected.
SandboxAdsSettings SandboxAdsSettings::Parse(std::string_view text) {
  SandboxAdsSettings settings;
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    const std::string_view pair = text.substr(0, end);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos) {
      const std::string_view name = Trim(pair.substr(0, equals));
      const std::string_view value = Trim(pair.substr(equals + 1));
      if (name == "load_delay") ReadNumber(value, settings.load_delay, 0.0, 3600.0);
      if (name == "fill") ReadNumber(value, settings.fill, 0, 100);
      if (name == "length") ReadNumber(value, settings.length, 0.0, 50.0);
      if (name == "show") {
        if (value == "card") settings.show = Show::Card;
        if (value == "fail") settings.show = Show::Fail;
        if (value == "silent") settings.show = Show::Silent;
      }
    }
    // The last pair must leave the loop here: npos + 1 wraps to 0, so remove_prefix would take
    // nothing away and the loop would never end.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return settings;
}

void SandboxAdCard::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, countdownText);
  RB_FIELD(v, detailText);
  RB_FIELD(v, secondsLeft);
}

void SandboxAdCard::Update() {
  if (done_) return;
  // Taken before the time is subtracted, so the thank-you is set at least one update before the
  // card closes. With 0.5 seconds left and a frame of 2, the value drops to -1.5, yet the card
  // closes only on the next update.
  const bool wasWatched = watched();
  secondsLeft -= engine::Time::unscaledDeltaTime;
  ShowCountdown();
  // A moment to read the thank-you before the card goes.
  if (wasWatched && secondsLeft <= -1.0) Close();
}

void SandboxAdCard::ShowCountdown() {
  if (!countdownText) return;
  // Rounded up, so 4.2 reads 5 and 0.3 reads 1; a 0 never appears, because the ad counts as
  // watched by then.
  countdownText->text = watched() ? "Thank you for watching!"
                                  : "Back to the game in " + std::to_string(static_cast<int>(std::ceil(secondsLeft)));
}

void SandboxAdCard::OnMessage(std::string_view method, std::string_view) {
  if (method == "Close") Close();
}

void SandboxAdCard::Close() {
  if (done_) return;
  // Set before the callback runs, so a second Close, even one made from inside the callback,
  // returns above and the outcome is reported once.
  done_ = true;
  SandboxAdScreen::Closed closed = std::move(closed_);
  closed_ = nullptr;
  engine::Destroy(gameObject());
  if (closed) closed(watched());
}

bool SandboxAdCardScreen::Open(const std::string& type, const std::string& location, double seconds, Closed closed) {
  SandboxAdCard* card = MakeAdView<SandboxAdCard>(SandboxAdCard::TEMPLATE, "Sandbox ads: cannot show the card");
  // The callback is dropped uncalled here; false is the caller's only sign that no card came up.
  if (!card) return false;
  card->secondsLeft = seconds;
  // A child may see this card: plain words on it, the location keyword only in the log.
  engine::Log::Info("Sandbox ads: showing a " + type + " card for " + location);
  if (card->detailText)
    card->detailText->text = type == AdData::TYPE_VIDEO ? "A short video to watch" : "A short pause";
  card->SetClosed(std::move(closed));
  card_ = card;
  return true;
}

SandboxAdsWrapper::SandboxAdsWrapper(std::unique_ptr<SandboxAdScreen> screen)
    : AdService(SERVICE_SANDBOX), screen_(std::move(screen)) {
  // Ensures that screen_ is set, since ShowAd and Update use it without a test.
  if (!screen_) screen_ = std::make_unique<SandboxAdCardScreen>();
}

void SandboxAdsWrapper::SetData(const AppConfigAdNetwork& data) {
  AdService::SetData(data);
  const bool overAge = AdServices::age_over_kids_protection_limit;
  const std::string options = data.settings ? (overAge ? data.settings->key1_no_comp : data.settings->key1) : "";
  settings_ = SandboxAdsSettings::Parse(options);
}

void SandboxAdsWrapper::Init() {
  engine::Log::Info("Sandbox ads: Init (a desktop stand-in; no real ads are shown)");
  state = STATE_ENABLED;
  TrackEvent(EVENT_INITIALIZED, location_showing, std::string(AdData::TYPE_VIDEO));
}

bool SandboxAdsWrapper::LoadAd(AdData& ad, const AdPreferences*) {
  if (state == STATE_DISABLED || ad.state != AdData::STATE_EMPTY) return false;
  // Must come before the next line copies start_load_time, which FinishLoad compares to tell this
  // load from a later one on the same slot.
  ad.SetStartedLoading(AdClock::SecondsSinceStart());
  // Keeps a plain pointer, so the AdData has to stay in place until the load is answered. The
  // delay is copied, so new settings do not change a load already waiting.
  loads_.push_back({&ad, ad.start_load_time, settings_.load_delay});
  TrackEvent(EVENT_REQUEST, location_showing, ad.type);
  return true;
}

void SandboxAdsWrapper::FinishLoad(const PendingLoad& load) {
  AdData& ad = *load.ad;
  // The coordinator may have given up on this load already; its answer then comes too late.
  if (ad.state != AdData::STATE_LOADING || ad.start_load_time != load.started) return;
  if (engine::Random::Range(0, 100) < settings_.fill) {
    SetAdLoaded(ad.key, ad.type);
    TrackEvent(EVENT_LOADED, location_showing, ad.type);
  } else {
    SetAdFailedToLoad(ad.key, ad.type);
  }
}

bool SandboxAdsWrapper::ShowAd(AdData& ad) {
  AdService::ShowAd(ad);
  if (!CanShowAd(ad) || ad.state != AdData::STATE_LOADED) return false;
  const std::string location = location_showing ? location_showing->keyword.keyword() : "";
  // Only the card setting opens the screen. If that fails, the method leaves before the state
  // changes and without emptying the slot.
  if (settings_.show == SandboxAdsSettings::Show::Card &&
      !screen_->Open(ad.type, location, settings_.length, [this](bool completed) { Closed(completed); })) {
    return false;
  }
  state = STATE_SHOWING_AD;
  // A failing show still answers true here and is reported by Update. A silent one sets nothing
  // and is left to the base class's failsafe.
  failNextFrame_ = settings_.show == SandboxAdsSettings::Show::Fail;
  if (settings_.show == SandboxAdsSettings::Show::Card) AdStarted();
  TrackEvent(EVENT_SHOW, location_showing, ad.type);
  ad.SetEmpty();
  return true;
}

void SandboxAdsWrapper::Closed(bool completed) {
  // A card that closes after its show has already ended must not report a second result.
  if (state != STATE_SHOWING_AD) return;
  if (completed && ad_showing) TrackEvent(EVENT_FINISHED, location_showing, ad_showing->type);
  AdCompleted(completed);
}

void SandboxAdsWrapper::Update() {
  // While the card is up the network is plainly alive (on a phone the app would not even tick
  // then), so the show-lock failsafe only watches shows without a card.
  if (!(state == STATE_SHOWING_AD && screen_->IsOpen())) AdService::Update();
  // The state is tested again because the base update above may have ended the show.
  if (failNextFrame_ && state == STATE_SHOWING_AD) {
    failNextFrame_ = false;
    AdCompleted(false);
  }
  const double frameTime = AdClock::FrameTime();
  // Due loads are answered after the loop: if an answer led to a new LoadAd, its push_back could
  // invalidate the iterators over loads_.
  std::vector<PendingLoad> due;
  for (auto it = loads_.begin(); it != loads_.end();) {
    it->left -= frameTime;
    if (it->left <= 0) {
      due.push_back(*it);
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  for (const PendingLoad& load : due) FinishLoad(load);
}

void SandboxAdsWrapper::Register(std::function<std::unique_ptr<SandboxAdScreen>()> screen_factory) {
  // The factory is read when a service is created, not now; without one the constructor falls back
  // to the engine's card.
  ScreenFactory() = std::move(screen_factory);
  AdServiceRegistry::Register(CLASS_NAME, [] {
    return std::make_unique<SandboxAdsWrapper>(ScreenFactory() ? ScreenFactory()() : nullptr);
  });
}

// Needed beside SandboxAdsWrapper::Register, which makes the service known but not the component
// on its card.
void RegisterAdsComponents() {
  engine::ComponentRegistry::Register<SandboxAdCard>();
  RegisterTestAdsComponents();
}

}  // namespace Plumkin
