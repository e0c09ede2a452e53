/*
 * Takes interstitial and video slots through load, show and close on one SDK object. SetData has
 * to run before Init, which gives up while app_key is empty. LoadAd and ShowAd only make the
 * request; the outcome comes back through the handlers set in Init to OnEvent, which updates the
 * slots, reports the event and ends the show. The handlers pass on the ad type, and the placement
 * id of an event is used only for the log. The completed flag links the events of one show.
 */
#include "sdk/ads/superawesome_wrapper.h"

#include <charconv>
#include <exception>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "sdk/ads/ad_clock.h"
#include "sdk/ads/network_keys.h"
#include "sdk/core/app_config.h"
#include "sdk/core/sdk_debug.h"

namespace Plumkin {
namespace {

constexpr auto kChannel = SDKDebug::ServiceName::SuperAwesome;
using Kind = SuperAwesomeSdk::Kind;

// On false, kind is left unset, so a caller must test the result before using it.
bool KindOf(const std::string& type, Kind& kind) {
  if (type == AdData::TYPE_INTERSTITIAL) kind = Kind::Interstitial;
  else if (type == AdData::TYPE_VIDEO) kind = Kind::Video;
  else return false;
  return true;
}

const char* Label(Kind kind) { return kind == Kind::Interstitial ? "Interstitial" : "Video"; }

const char* EventWords(int event) {
  static constexpr const char* kWords[] = {"loaded", "empty", "failed to load", "already loaded", "shown",
                                           "failed to show", "clicked", "ended", "closed"};
  // The words stand in the order of SuperAwesomeSdk::Event, so 4, AD_SHOWN, gives "shown". A new
  // event number needs a word here and a higher bound, or OnEvent drops it.
  return event >= 0 && event < 9 ? kWords[event] : nullptr;
}

}  // namespace

SuperAwesomeWrapper::SuperAwesomeWrapper(std::unique_ptr<SuperAwesomeSdk> sdk)
    : AdService(SERVICE_SUPER_AWESOME), sdk_(sdk ? std::move(sdk) : std::make_unique<SuperAwesomeSdk>()) {}

// Cuts the key at each ";" and keeps one entry per part, so positions match the key. The result is
// never empty: an empty key gives a single 0, and "12;" gives 12, 0.
std::vector<int> SuperAwesomeWrapper::PlacementIds(const std::string& key) {
  std::vector<int> ids;
  std::string_view rest = key;
  while (true) {
    const std::size_t end = rest.find(';');
    const std::string_view part = rest.substr(0, end);
    int id = 0;
    const auto [ptr, error] = std::from_chars(part.data(), part.data() + part.size(), id);
    // Both tests are needed: "12x" parses as 12 without an error but stops before the x, so it
    // counts as 0. A number too large for int reports an error and also becomes 0.
    ids.push_back(error == std::errc() && ptr == part.data() + part.size() ? id : 0);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return ids;
}

void SuperAwesomeWrapper::SetData(const AppConfigAdNetwork& data) {
  AdService::SetData(data);
  app_key = NetworkKeys::For(data).key1;
}

void SuperAwesomeWrapper::Init() {
  SDKDebug::InitDebugService(kChannel);
  SDKDebug::Log(kChannel, "SuperAwesome: Init");
  // Without a key the state is not changed and no handler is set.
  if (app_key.empty()) return;
  if (!UserOverAgeLimit()) sdk_->setChildDirected(true);
  sdk_->start(true);
  // The handlers capture this wrapper, so it must stay at the same address while the SDK object it
  // owns can fire events.
  sdk_->configure(Kind::Interstitial, SuperAwesomeSdk::CloseButton::Enabled,
                  [this](int id, int event) { OnEvent(AdData::TYPE_INTERSTITIAL, id, event); });
  // With no settings loaded, videos count as not skippable and get no close button.
  const bool skippable = AppConfig::settings && AppConfig::settings->super_awesome_skipable_ads;
  sdk_->configure(Kind::Video,
                  skippable ? SuperAwesomeSdk::CloseButton::EnabledWithWarning : SuperAwesomeSdk::CloseButton::Disabled,
                  [this](int id, int event) { OnEvent(AdData::TYPE_VIDEO, id, event); });
  state = STATE_ENABLED;
}

bool SuperAwesomeWrapper::LoadAd(AdData& ad, const AdPreferences*) {
  Kind kind;
  // KindOf comes last, so past this line kind is always set.
  if (state == STATE_DISABLED || ad.state != AdData::STATE_EMPTY || !KindOf(ad.type, kind)) return false;
  try {
    const std::vector<int> ids = PlacementIds(KeyFor(ad));
    // Relies on Range leaving out its upper bound: for three ids the index must be 0, 1 or 2.
    // PlacementIds gives at least one entry, so there is always something to pick.
    const int id = ids[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];
    // Marked before the request, so that an event raised from inside load finds the slot already
    // loading.
    ad.SetStartedLoading(AdClock::SecondsSinceStart());
    SDKDebug::Log(kChannel, std::string("SuperAwesome: Load ") + Label(kind) + " ad with key: " + std::to_string(id));
    sdk_->load(kind, id);
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("SuperAwesome: LoadAd exception: ") + error.what());
    return false;
  }
}

bool SuperAwesomeWrapper::ShowAd(AdData& ad) {
  AdService::ShowAd(ad);
  Kind kind;
  if (!KindOf(ad.type, kind)) return false;
  try {
    int chosen = 0;
    // Loads pick ids at random, so any id of the key may be the one with an ad. For "12;x;34" with
    // only 34 ready, 12 and 0 are passed over and 34 is chosen.
    for (int id : PlacementIds(KeyFor(ad))) {
      if (sdk_->hasAdAvailable(kind, id)) {
        chosen = id;
        break;
      }
    }
    // If the loop found nothing, chosen is still 0 and this check fails for it too. The slot is
    // then emptied, because LoadAd takes only empty slots.
    if (!sdk_->hasAdAvailable(kind, chosen)) {
      ad.SetEmpty();
      return false;
    }
    SDKDebug::Log(kChannel, std::string("SuperAwesome: Show ") + Label(kind) + " ad with key: " + std::to_string(chosen));
    sdk_->play(kind, chosen);
    state = STATE_SHOWING_AD;
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("SuperAwesome: ShowAd exception: ") + error.what());
    return false;
  }
}

// Handles the events of both kinds; a number without words is ignored before anything is logged or
// changed.
void SuperAwesomeWrapper::OnEvent(const char* type, int placement_id, int event) {
  const char* words = EventWords(event);
  if (!words) return;
  const bool interstitial = std::string_view(type) == AdData::TYPE_INTERSTITIAL;
  SDKDebug::Log(kChannel, std::string("SuperAwesome: Event ") + (interstitial ? "Interstitial" : "Video") + " ad " +
                              words + " with placement id: " + std::to_string(placement_id));
  const std::string adType = type;
  switch (event) {
    case SuperAwesomeSdk::AD_LOADED:
      SetAdLoaded(std::nullopt, adType);
      TrackEvent(EVENT_LOADED, location_showing, adType);
      break;
    case SuperAwesomeSdk::AD_EMPTY:
    case SuperAwesomeSdk::AD_FAILED_TO_LOAD: SetAdEmpty(std::nullopt, adType); break;
    case SuperAwesomeSdk::AD_ALREADY_LOADED: SetAdLoaded(std::nullopt, adType); break;
    case SuperAwesomeSdk::AD_SHOWN:
      // The flag is set afresh at each show, so a video watched earlier cannot make the next one
      // count as completed.
      AdStarted();
      // An interstitial counts once it is on screen; a video only once it has played to the end.
      completed = interstitial;
      TrackEvent(EVENT_SHOW, location_showing, adType);
      break;
    case SuperAwesomeSdk::AD_FAILED_TO_SHOW: AdCompleted(false); break;
    case SuperAwesomeSdk::AD_CLICKED: TrackEvent(EVENT_CLICK, location_showing, adType); break;
    // A video goes from false at AD_SHOWN to true here, and AD_CLOSED passes that on. If it is
    // closed without this event, AdCompleted gets false.
    case SuperAwesomeSdk::AD_ENDED:
      if (!interstitial) completed = true;
      break;
    case SuperAwesomeSdk::AD_CLOSED:
      AdCompleted(completed);
      TrackEvent(EVENT_FINISHED, location_showing, adType);
      SetAdEmpty(std::nullopt, adType);
      break;
    default: break;
  }
}

}  // namespace Plumkin
