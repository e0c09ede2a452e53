/*
 * Connects the coordinator's ad slots to the maker's native library: load and show requests go out
 * through PlumkinAds::Forward, and the answers come back later as events that Handle turns into
 * slot and show states. Tables drive the work: SETTINGS says what is sent at start-up, HANDLERS
 * what an event does, and KINDS which bridge calls serve a slot type. Init must run first, because
 * it sets up the bridge, passes the configuration and subscribes to the events. The completed flag
 * links the events of one show: opening writes it, closing reads it.
 */
#include "sdk/ads/plumkin_wrapper.h"

#include <exception>
#include <memory>
#include <variant>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "sdk/ads/ad_clock.h"
#include "sdk/ads/ad_services.h"
#include "sdk/ads/panel_ad_controller.h"
#include "sdk/core/app_config.h"
#include "sdk/core/saved_data.h"
#include "sdk/core/sdk_debug.h"
#include "sdk/core/user_tracking.h"

namespace Plumkin {
namespace {

using Ads::PlumkinAdsEvent;
using Id = PlumkinAdsEvent::eventId;
using S = AppConfigSettings;

void Log(const std::string& line) { SDKDebug::Log(SDKDebug::ServiceName::PlumkinAds, line); }

// One configuration value handed to the native library at start-up, in the order it goes out.
struct PlatformName {};
// Pairs a bridge call with the source of its value: a pointer to a member of the settings, or the
// PlatformName tag for the one value that comes from AppConfig::info. A setting of a type other
// than these three needs a new alternative in the variant.
struct Setting {
  BridgeOp op;
  std::variant<bool S::*, std::int32_t S::*, std::string S::*, PlatformName> source;
};

// PassConfiguration walks this table from top to bottom, one bridge call a row, so a new setting
// needs only a row here. The rows that depend on tracking consent are picked out there by their
// op.
const Setting SETTINGS[] = {
    {BridgeOp::SetDebugMode, &S::plumkin_ads_debug_enabled},
    {BridgeOp::SetCacheIdleTimeout, &S::plumkin_ads_cache_idle_timeout},
    {BridgeOp::SetCacheFailedTimeout, &S::plumkin_ads_cache_failed_timeout},
    {BridgeOp::SetCacheHandleTimeout, &S::plumkin_ads_cache_handle_timeout},
    {BridgeOp::SetConnectionSpeedLimit, &S::plumkin_ads_connection_speed_limit},
    {BridgeOp::SetConnectionTimeout, &S::plumkin_ads_connection_timeout},
    {BridgeOp::SetSpeedTestPacketUrl, &S::plumkin_ads_speed_test_packet_url},
    {BridgeOp::SetSpeedTestPacketSize, &S::plumkin_ads_speed_test_packet_size},
    {BridgeOp::SetVastUrl, &S::plumkin_ads_vast_url},
    {BridgeOp::SetCacheStaticLimit, &S::plumkin_ads_cache_static_limit},
    {BridgeOp::SetCacheVideoLimit, &S::plumkin_ads_cache_video_limit},
    {BridgeOp::SetCachePanelLimit, &S::plumkin_ads_cache_panel_limit},
    {BridgeOp::SetAutoCacheStaticState, &S::plumkin_ads_auto_cache_static_enabled},
    {BridgeOp::SetAutoCacheVideoState, &S::plumkin_ads_auto_cache_video_enabled},
    {BridgeOp::SetAutoCachePanelState, &S::plumkin_ads_auto_cache_panel_enabled},
    {BridgeOp::SetInstallTrackingUrl, &S::plumkin_ads_install_tracking_url},
    {BridgeOp::SetPlatformName, PlatformName{}},
    {BridgeOp::SetCloseableVideo, &S::plumkin_ads_closable_video_enabled},
    {BridgeOp::InterstitialVideoDuration, &S::plumkin_ads_video_interstitial_duration},
    {BridgeOp::SetSingularEnabled, &S::plumkin_ads_singular_enabled},
    {BridgeOp::SetCampaignCappingState, &S::plumkin_ads_capping_campaign_capping_enabled},
    {BridgeOp::SetCreativeCappingState, &S::plumkin_ads_capping_creative_capping_enabled},
    {BridgeOp::SetGameCappingState, &S::plumkin_ads_capping_game_capping_enabled},
    {BridgeOp::SetCampaignInRowCappingState, &S::plumkin_ads_campaigns_in_a_row_capping_enabled},
    {BridgeOp::SetCreativeInRowCappingState, &S::plumkin_ads_capping_creative_in_a_row_capping_enabled},
    {BridgeOp::SetGameInRowCappingState, &S::plumkin_ads_capping_game_in_a_row_capping_enabled},
    {BridgeOp::SetCampaignMaxLoadsCappingState, &S::plumkin_ads_capping_max_campaigns_per_session_capping_enabled},
    {BridgeOp::SetCreativeMaxLoadsCappingState, &S::plumkin_ads_capping_max_creatives_per_session_capping_enabled},
    {BridgeOp::SetGameMaxLoadsCappingState, &S::plumkin_ads_capping_max_game_per_session_capping_enabled},
    {BridgeOp::SetCampaignsCappedByAdType, &S::plumkin_ads_capping_campaigns_capped_by_ad_type},
    {BridgeOp::SetCreativeCappedByAdType, &S::plumkin_ads_capping_creatives_capped_by_ad_type},
    {BridgeOp::SetGamesCappedByAdType, &S::plumkin_ads_capping_games_by_ad_type},
    {BridgeOp::SetCampaignsInRowLimit, &S::plumkin_ads_capping_limit_campaigns_in_a_row},
    {BridgeOp::SetCreativeInRowLimit, &S::plumkin_ads_capping_limit_creatives_in_a_row},
    {BridgeOp::SetGameInRowLimit, &S::plumkin_ads_capping_limit_games_in_row},
    {BridgeOp::SetCappingPerCampaign, &S::plumkin_ads_capping_by_campaign_limit},
    {BridgeOp::SetCappingPerCreative, &S::plumkin_ads_capping_by_creative_limit},
    {BridgeOp::SetCappingPerGame, &S::plumkin_ads_capping_by_game_limit},
};

// Visits the variant, so the type of the member decides what kind of value the BridgeValue holds.
BridgeValue ValueOf(const Setting& setting, const S& settings) {
  return std::visit(
      [&](const auto& source) -> BridgeValue {
        // The test has to be made at compile time: the tag is no member pointer, so
        // settings.*source would not compile for it.
        if constexpr (std::is_same_v<std::decay_t<decltype(source)>, PlatformName>) {
          return AppConfig::info ? AppConfig::info->platform : std::string();
        } else {
          return settings.*source;
        }
      },
      setting.source);
}

// What the wrapper does with one facade event.
enum class Effect {
  None,
  Loaded,            // SetAdLoaded of the row's type
  LoadedVideo,       // both video slot types loaded
  OpenedFinished,    // AdStarted; an interstitial counts as seen once it opened
  OpenedUnfinished,  // AdStarted; a video counts once it reports completed
  Closed,            // AdCompleted(completed)
  Completed,         // completed = true
  NoFill,            // SetAdEmpty of the row's type
  Error,             // ends the show as not completed, unless the show only timed out
};

// One row for one event: Handle logs it, applies the effect and then tracks it. HANDLERS is
// indexed by the numeric event id, so its rows must stand in the order of
// PlumkinAdsEvent::eventId; a row out of place would answer for another event.
struct Handler {
  // Ends in ": " on the Error rows, where Handle appends the event's message.
  const char* log;
  Effect effect;
  const char* track;  // tracked event, or null
  const char* type;
};

constexpr const char* I = AdData::TYPE_INTERSTITIAL;
constexpr const char* IV = AdData::TYPE_INTERSTITIAL_VIDEO;
constexpr const char* V = AdData::TYPE_VIDEO;
constexpr const char* P = AdData::TYPE_PANEL;
constexpr const char* LOAD = AdService::EVENT_LOADED;
constexpr const char* SHOW = AdService::EVENT_SHOW;
constexpr const char* CLICK = AdService::EVENT_CLICK;
constexpr const char* FINISHED = AdService::EVENT_FINISHED;

// By event id.
constexpr Handler HANDLERS[PlumkinAdsEvent::AD_EVENT_COUNT] = {
    {"PlumkinAds: Event interstitial ad loaded", Effect::Loaded, LOAD, I},
    {"PlumkinAds: Event interstitial ad opened", Effect::OpenedFinished, SHOW, I},
    {"PlumkinAds: Event interstitial ad clicked", Effect::None, CLICK, I},
    {"PlumkinAds: Event interstitial ad closed", Effect::Closed, FINISHED, I},
    {"PlumkinAds: Event interstitial ad no fill", Effect::NoFill, nullptr, I},
    {"PlumkinAds: Event interstitial ad error with message: ", Effect::Error, nullptr, I},
    {"PlumkinAds: Event interstitial video ad loaded", Effect::LoadedVideo, LOAD, IV},
    {"PlumkinAds: Event interstitial video ad opened", Effect::OpenedUnfinished, SHOW, IV},
    {"PlumkinAds: Event interstitial video ad closed", Effect::Closed, FINISHED, IV},
    {"PlumkinAds: Event interstitial video ad completed", Effect::Completed, nullptr, IV},
    {"PlumkinAds: Event interstitial video ad clicked", Effect::None, CLICK, IV},
    {"PlumkinAds: Event interstitial video ad no fill", Effect::NoFill, nullptr, IV},
    {"PlumkinAds: Event interstitial video ad error with message: ", Effect::Error, nullptr, IV},
    {"PlumkinAds: Event video ad loaded", Effect::LoadedVideo, LOAD, V},
    {"PlumkinAds: Event video ad opened", Effect::OpenedUnfinished, SHOW, V},
    {"PlumkinAds: Event video ad closed", Effect::Closed, FINISHED, V},
    {"PlumkinAds: Event video ad completed", Effect::Completed, nullptr, V},
    {"PlumkinAds: Event video ad clicked", Effect::None, CLICK, V},
    {"PlumkinAds: Event video ad no fill", Effect::NoFill, nullptr, V},
    {"PlumkinAds: Event video ad error with message: ", Effect::Error, nullptr, V},
    {"PlumkinAds: Event panel ad loaded", Effect::Loaded, LOAD, P},
    {"PlumkinAds: Event panel ad show", Effect::None, SHOW, P},
    {"PlumkinAds: Event panel ad click", Effect::None, CLICK, P},
    {"PlumkinAds: Event panel ad no fill", Effect::NoFill, nullptr, P},
    {"PlumkinAds: Event panel ad error", Effect::None, nullptr, P},
};

// How each slot type is loaded and shown.
struct Kind {
  const char* type;
  const char* name;  // in log lines
  BridgeOp load;
  BridgeOp show;
};
// A type without a row here can be neither loaded nor shown: KindOf finds nothing, and LoadAd and
// ShowAd answer false.
constexpr Kind KINDS[] = {
    {I, "interstitial", BridgeOp::LoadInterstitial, BridgeOp::ShowInterstitial},
    {IV, "interstitial video", BridgeOp::LoadInterstitialVideo, BridgeOp::ShowInterstitialVideo},
    {V, "video", BridgeOp::LoadRewardedVideo, BridgeOp::ShowRewardedVideo},
    {P, "panel", BridgeOp::LoadPanel, BridgeOp::ShowPanel},
};

// Compares the text, not the addresses, since type is a std::string. The result points into the
// static table, so it stays valid; null means an unknown type.
const Kind* KindOf(const std::string& type) {
  for (const Kind& kind : KINDS) {
    if (type == kind.type) return &kind;
  }
  return nullptr;
}

}  // namespace

PlumkinWrapper::PlumkinWrapper(std::unique_ptr<NetworkSdkStandIn> native_side)
    : AdService(SERVICE_PLUMKIN), native_side_(std::move(native_side)) {}

// The listeners capture this, so they must go before the object does; an event raised later would
// otherwise call Handle on a destroyed wrapper.
PlumkinWrapper::~PlumkinWrapper() {
  for (const auto& [id, listener] : listeners_) PlumkinAds::Event(id).Remove(listener);
}

// native_side_ is null for a wrapper made by the factory in Register, and then the frame is the
// base class's alone.
void PlumkinWrapper::Update() {
  if (native_side_) {
    UpdateWrapperOverSdk(*this, *native_side_);
  } else {
    AdService::Update();
  }
}

// The order matters: the bridge is set up before anything is forwarded, and the configuration goes
// out before PlumkinAds::Init. Run it once for a wrapper, as a second run would add a second set
// of listeners and each event would be handled twice.
void PlumkinWrapper::Init() {
  SDKDebug::InitDebugService(SDKDebug::ServiceName::PlumkinAds);
  PlumkinAds::InitNativeBridge();
  PassConfiguration();
  PlumkinAds::Init();
  if (*shared_data_name) PlumkinAds::Forward(BridgeOp::InitSharedData, {std::string(shared_data_name)});
  AddEventHandlers();
  // Install tracking reports the device: only for a user who may be tracked.
  if (SavedData::state().first_run && UserTracking::Allowed()) PlumkinAds::Forward(BridgeOp::TrackInstall);
  Log("PlumkinAds: Initialization sucessful");
  state = STATE_ENABLED;
}

void PlumkinWrapper::PassConfiguration() {
  // When no configuration has been loaded, the defaults of AppConfigSettings are sent instead, so
  // the calls still go out.
  const S settings = AppConfig::settings.value_or(S{});
  // A child, or an older user who refused consent, is never tracked: no install-tracking address,
  // and the native side's attribution stays off whatever the configuration says.
  const bool may_track = UserTracking::Allowed();
  for (const Setting& setting : SETTINGS) {
    BridgeValue value = ValueOf(setting, settings);
    // The address is held back altogether, while the next line still sends its setting: a
    // configured true goes out as an explicit false, so nothing is left to the library's own
    // default.
    if (!may_track && setting.op == BridgeOp::SetInstallTrackingUrl) continue;
    if (!may_track && setting.op == BridgeOp::SetSingularEnabled) value = false;
    PlumkinAds::Forward(setting.op, {value});
  }
}

void PlumkinWrapper::AddEventHandlers() {
  for (std::size_t i = 0; i < PlumkinAdsEvent::AD_EVENT_COUNT; ++i) {
    const auto id = static_cast<Id>(i);
    // The id is kept with the listener's handle because the destructor needs both to unsubscribe.
    listeners_.emplace_back(
        id, PlumkinAds::Event(id).Add([this, id](const PlumkinAdsEvent& event) { Handle(id, event.data); }));
  }
}

// Turns one event into a state change by the row of its id. For a skipped video, opened sets
// completed to false, no completed event follows, and closed reports AdCompleted(false). For a
// video watched to its end, the completed event sets the flag to true before closed reads it. The
// panel rows neither start nor end a show, because ShowAd does not wait for a panel.
void PlumkinWrapper::Handle(Id id, const std::string& message) {
  const Handler& handler = HANDLERS[static_cast<std::size_t>(id)];
  const std::string type = handler.type;
  Log(handler.effect == Effect::Error ? handler.log + message : std::string(handler.log));
  switch (handler.effect) {
    case Effect::None:
      break;
    case Effect::Loaded:
      SetAdLoaded(std::nullopt, type);
      break;
    case Effect::LoadedVideo:
      // One loaded video can be shown from either slot, so both are marked, whichever of the two
      // the event names.
      SetAdLoaded(std::nullopt, AdData::TYPE_VIDEO);
      SetAdLoaded(std::nullopt, AdData::TYPE_INTERSTITIAL_VIDEO);
      break;
    case Effect::OpenedFinished:
    case Effect::OpenedUnfinished:
      AdStarted();
      // Written anew at each opening, so a true left by an earlier show cannot make a skipped
      // video count.
      completed = handler.effect == Effect::OpenedFinished;
      break;
    case Effect::Closed:
      AdCompleted(completed);
      break;
    case Effect::Completed:
      completed = true;
      break;
    case Effect::NoFill:
      SetAdEmpty(std::nullopt, type);
      break;
    case Effect::Error:
      // A timed-out show is left to the failsafe.
      if (message.find("TIMEOUT_ERROR") == std::string::npos) AdCompleted(false);
      break;
  }
  // Tracks the row's own type, so a video load that filled both slots is reported once, under the
  // type of its event.
  if (handler.track) TrackEvent(handler.track, location_showing, type);
}

// True only means that the request went out; whether an ad came is told later, by a loaded or
// no-fill event through Handle. A slot that is not empty is refused, so an ad already loading or
// loaded is not asked for again.
bool PlumkinWrapper::LoadAd(AdData& ad, const AdPreferences*) {
  if (ad.state != AdData::STATE_EMPTY) return false;
  try {
    const Kind* kind = KindOf(ad.type);
    if (!kind) return false;
    Log(std::string("PlumkinAds: Load ") + kind->name + " ad");
    // Marked before the request goes out, so an answer arriving during the call would find the
    // load already started.
    ad.SetStartedLoading(AdClock::SecondsSinceStart());
    PlumkinAds::Forward(kind->load);
    return true;
  } catch (const std::exception& error) {
    // An exception from the bridge stops here, and the caller sees an ordinary refusal.
    engine::Log::Error(std::string("PlumkinAds LoadAd exception: ") + error.what());
    return false;
  }
}

// The answer tells the coordinator whether there is a show to wait for. Its end arrives through
// Handle, by a closed or an error event.
bool PlumkinWrapper::ShowAd(AdData& ad) {
  AdService::ShowAd(ad);
  try {
    const Kind* kind = KindOf(ad.type);
    if (!kind) return false;
    Log(std::string("PlumkinAds: Show ") + kind->name + " ad");
    // Panels must leave before the code that empties slots and sets STATE_SHOWING_AD: no panel
    // event leads to AdCompleted, so none would end that state.
    if (ad.type == AdData::TYPE_PANEL) {
      PlumkinAds::Forward(BridgeOp::ShowPanel, {true});
      return false;  // on screen beside the game: the slot stays loaded and nothing waits for it
    }
    if (ad.type == AdData::TYPE_INTERSTITIAL) {
      ad.SetEmpty();
    } else {
      // Both video slots stand for the same ad, so showing it from one uses up the other too; left
      // loaded, that slot would promise an ad that is gone.
      SetAdEmpty(std::nullopt, AdData::TYPE_VIDEO);
      SetAdEmpty(std::nullopt, AdData::TYPE_INTERSTITIAL_VIDEO);
    }
    // Set before the call, so events raised by the show find the service already showing.
    state = STATE_SHOWING_AD;
    PlumkinAds::Forward(kind->show);
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("PlumkinAds ShowAd exception: ") + error.what());
    return false;
  }
}

// Leaves the panel's slot alone, just as ShowAd does, so hiding a panel does not by itself call
// for a new load.
void PlumkinWrapper::HidePanelAd(bool show_animation) {
  Log("PlumkinAds: Hide panel ad");
  PlumkinAds::Forward(BridgeOp::HidePanel, {show_animation});
}

void PlumkinWrapper::Register() {
  // The factory passes no native side. It has to be registered before the coordinator looks the
  // class name up.
  AdServiceRegistry::Register(CLASS_NAME, [] { return std::make_unique<PlumkinWrapper>(); });
  engine::ComponentRegistry::Register<PanelAdController>();
}

}  // namespace Plumkin
