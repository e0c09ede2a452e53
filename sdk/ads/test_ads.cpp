/*
 * Plays the part of an ad network with an overlay inside the app. Init needs a living
 * TestAdsController and gives it the callback that later ends the show. ShowAd only notes the
 * request; Update then waits until the location and the ad being shown are known, or gives up
 * waiting, and asks the controller for the overlay. A button message reaches CloseAd through
 * TestAdsEvents, and the callback carries its result to AdCompleted.
 */
#include "sdk/ads/test_ads.h"

#include "engine/core/component_registry.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "sdk/ads/ad_view.h"

namespace Plumkin {
namespace {

constexpr const char* kUndefined = "undefined";

// Loading and showing both use this test, so other types are refused in both places.
bool IsTestAdType(const std::string& type) {
  return type == AdData::TYPE_INTERSTITIAL || type == AdData::TYPE_INTERSTITIAL_VIDEO || type == AdData::TYPE_VIDEO;
}

}  // namespace

void TestAdsReferences::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, textAdLocationName);
  RB_FIELD(v, textAdTypeName);
}

void TestAdsController::Fields(engine::FieldVisitor& v) { RB_FIELD(v, testAdsOverlay); }

void TestAdsController::Awake() {
  // A duplicate takes its whole game object with it, including other components placed there.
  if (instance && instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
}

void TestAdsController::OnDestroy() {
  // Only the registered controller clears the reference; otherwise a duplicate being destroyed
  // would unregister the live one.
  if (instance.get() == this) instance = nullptr;
  // An overlay left up would have no one to close it.
  if (overlay_) engine::Destroy(overlay_.get());
}

bool TestAdsController::ShowAd(const std::string& ad_type, const std::string& ad_location) {
  auto* references = MakeAdView<TestAdsReferences>(testAdsOverlay, "Test ads: cannot show the overlay");
  if (!references) return false;
  // Each label may be missing from the template; the overlay still goes up without it.
  if (references->textAdLocationName) references->textAdLocationName->text = ad_location;
  if (references->textAdTypeName) references->textAdTypeName->text = ad_type;
  overlay_ = references->gameObject();
  return true;
}

void TestAdsController::CloseAd(bool completed) {
  if (overlay_) engine::Destroy(overlay_.get());
  // Dropped before the callback runs, so that code called from there sees IsShowing as false. The
  // callback runs even when no overlay was up.
  overlay_.reset();
  if (close_callback) close_callback(completed);
}

void TestAdsEvents::CloseCompleted() {
  if (TestAdsController::instance) TestAdsController::instance->CloseAd(true);
}

void TestAdsEvents::CloseNotCompleted() {
  if (TestAdsController::instance) TestAdsController::instance->CloseAd(false);
}

void TestAdsEvents::OnMessage(std::string_view method, std::string_view) {
  if (method == "CloseCompleted") CloseCompleted();
  if (method == "CloseNotCompleted") CloseNotCompleted();
}

void TestAdsWrapper::Init() {
  if (!TestAdsController::instance) {
    engine::Log::Error("Test ads: no TestAdsController in the scene; the test network stays off");
    return;
  }
  // The controller holds a single callback, so this replaces an earlier one. It captures this
  // wrapper, which must live as long as the callback can be called.
  TestAdsController::instance->SetCloseCallback([this](bool completed) { EventAdClosed(completed); });
  state = STATE_ENABLED;
}

bool TestAdsWrapper::LoadAd(AdData& ad, const AdPreferences*) {
  if (state == STATE_DISABLED || ad.state != AdData::STATE_EMPTY || !IsTestAdType(ad.type)) return false;
  SetAdLoaded(std::nullopt, ad.type);
  return true;
}

bool TestAdsWrapper::ShowAd(AdData& ad) {
  AdService::ShowAd(ad);
  if (!IsTestAdType(ad.type)) return false;
  // The slot stays loaded: the same ad can be shown again at once.
  try_show_ad = true;
  state = STATE_SHOWING_AD;
  // Each show gets its full number of tries, whatever an earlier one used up.
  tries_counter = 0;
  UpdateSessionAdStats(EVENT_SHOW, ad.type);
  return true;
}

void TestAdsWrapper::Update() {
  if (try_show_ad) TryShowAd();
}

// Called once per Update while a show is waiting. With TRIES_LIMIT at 5, the first five calls
// without a location and ad only count up; the sixth makes the counter 6 and shows the overlay
// with "undefined" in both labels.
void TestAdsWrapper::TryShowAd() {
  if (location_showing && ad_showing) {
    // Cleared before the overlay is made, because ShowOverlay may end the show at once, and a show
    // requested from there would lose its flag if this came afterwards.
    try_show_ad = false;
    ShowOverlay(ad_showing->type, location_showing->keyword.keyword());
    return;
  }
  if (++tries_counter > TRIES_LIMIT) {
    try_show_ad = false;
    ShowOverlay(kUndefined, kUndefined);
  }
}

void TestAdsWrapper::ShowOverlay(const std::string& type, const std::string& location) {
  // Without an overlay nothing could ever end the show: it ends at once, not watched.
  if (!TestAdsController::instance || !TestAdsController::instance->ShowAd(type, location)) AdCompleted(false);
}

AppConfigAdNetwork TestAdsWrapper::GetAdnetworkParameters() {
  AppConfigAdNetwork network;
  // The same id the constructor passes to AdService, so the record and the wrapper name the same
  // network.
  network.ad_network_id = SERVICE_TEST_ADS;
  network.keyword = "testads";
  network.title = "Test Ads";
  AppConfigAdNetworkSettings settings;
  settings.enabled = true;
  settings.test_mode = 0;
  settings.allow_no_comp = true;
  settings.max_interstitial_attempts = settings.max_interstitial_video_attempts = settings.max_rewarded_video_attempts =
      settings.max_panel_attempts = settings.max_banner_attempts = -1;
  // The settings are copied into the record here, so further values must be set above this line.
  network.settings = settings;
  return network;
}

void RegisterTestAdsComponents() {
  engine::ComponentRegistry::Register<TestAdsReferences>();
  engine::ComponentRegistry::Register<TestAdsController>();
  engine::ComponentRegistry::Register<TestAdsEvents>();
}

}  // namespace Plumkin
