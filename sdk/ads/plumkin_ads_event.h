/*
 * Numbers the events of the native ad library and ties each ad event to the callback name it
 * arrives under. An event id doubles as an index: the same number picks the name in
 * EVENT_METHOD_NAMES, the slot in the iOS callback array and the place within an event group.
 * Names go out to the native side at registration and come back as method names, which
 * EventForMethod turns into ids again. A change to the order of the ids therefore has to be made
 * in the name table and the event groups as well.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Plumkin::Ads {

// What the maker's native ad library reports, handed to the facade's listeners. `data` is the
// library's message text, passed on unparsed.
class PlumkinAdsEvent {
 public:
  // EVENT_GROUPS cuts these numbers into runs, 0-5, 6-12, 13-19 and 20-24, so the ids of one kind
  // must stay adjacent. A new ad event also needs AD_EVENT_COUNT raised and a row in
  // EVENT_METHOD_NAMES at the same position; a table left short would end in null pointers, which
  // EventForMethod would then compare as strings.
  enum class eventId : std::int32_t {
    INTERSTITIAL_LOADED = 0,
    INTERSTITIAL_OPENED = 1,
    INTERSTITIAL_CLICKED = 2,
    INTERSTITIAL_CLOSED = 3,
    INTERSTITIAL_NOFILL = 4,
    INTERSTITIAL_ERROR = 5,
    INTERSTITIAL_VIDEO_LOADED = 6,
    INTERSTITIAL_VIDEO_OPENED = 7,
    INTERSTITIAL_VIDEO_CLOSED = 8,
    // Plain interstitials have no completed event, which is why their group holds 6 ids and each
    // video group 7.
    INTERSTITIAL_VIDEO_COMPLETED = 9,
    INTERSTITIAL_VIDEO_CLICKED = 10,
    INTERSTITIAL_VIDEO_NOFILL = 11,
    INTERSTITIAL_VIDEO_ERROR = 12,
    REWARDED_VIDEO_LOADED = 13,
    REWARDED_VIDEO_OPENED = 14,
    REWARDED_VIDEO_CLOSED = 15,
    REWARDED_VIDEO_COMPLETED = 16,
    REWARDED_VIDEO_CLICKED = 17,
    REWARDED_VIDEO_NOFILL = 18,
    REWARDED_VIDEO_ERROR = 19,
    PANEL_LOADED = 20,
    PANEL_SHOW = 21,
    PANEL_CLICK = 22,
    PANEL_NOFILL = 23,
    PANEL_ERROR = 24,
    // One past the last index of EVENT_METHOD_NAMES, so it must not be used to index that table;
    // EventForMethod matches its name in a separate step.
    PODUCTION_APP_ID_REQUEST = 25,
  };
  // The ad events (every id before PODUCTION_APP_ID_REQUEST).
  static constexpr std::size_t AD_EVENT_COUNT = 25;

  PlumkinAdsEvent(eventId id_, std::string data_) : id(id_), data(std::move(data_)) {}

  eventId id;
  // May be empty: the simulator answers a filled load with an empty text and an unfilled one with
  // NO_FILL.
  std::string data;
};

// The names the native library calls back by.
struct Utils {
  // The SDK's scene object, which carries the facade.
  static constexpr const char* PLUMKIN_ADS_OBJECT_NAME = "Plumkin";
  // Registered on Android by an operation of its own, after the four event groups, and so left out
  // of EVENT_METHOD_NAMES.
  static constexpr const char* METHOD_NAME_PRODUCTION_APP_ID_REQUEST = "RequestProductionAppId";

  // EventForMethod compares these texts exactly, letter case included, so whatever the native side
  // calls back with must be the same string it was registered with.
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_LOADED = "OnInterstitialLoadedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_OPENED = "OnInterstitialOpenedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_CLICKED = "OnInterstitialClickedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_CLOSED = "OnInterstitialClosedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_NO_FILL = "OnInterstitialNoFillCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_ERROR = "OnInterstitialErrorCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_LOADED = "OnInterstitialVideoLoadedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_OPENED = "OnInterstitialVideoOpenedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLOSED = "OnInterstitialVideoClosedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_COMPLETED = "OnInterstitialVideoCompletedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLICKED = "OnInterstitialVideoClickedCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_NO_FILL = "OnInterstitialVideoNoFillCallback";
  static constexpr const char* METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_ERROR = "OnInterstitialVideoErrorCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED = "OnRewardedVideoLoadedCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_OPENED = "OnRewardedVideoOpenedCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_CLOSED = "OnRewardedVideoClosedCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_COMPLETED = "OnRewardedVideoCompletedCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_CLICKED = "OnRewardedVideoClickedCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_NO_FILL = "OnRewardedVideoNoFillCallback";
  static constexpr const char* METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR = "OnRewardedVideoErrorCallback";
  static constexpr const char* METHOD_NAME_EVENT_PANEL_LOADED = "OnPanelLoadedCallback";
  static constexpr const char* METHOD_NAME_EVENT_PANEL_SHOW = "OnPanelShowCallback";
  static constexpr const char* METHOD_NAME_EVENT_PANEL_CLICK = "OnPanelClickCallback";
  static constexpr const char* METHOD_NAME_EVENT_PANEL_NO_FILL = "OnPanelNoFillCallback";
  static constexpr const char* METHOD_NAME_EVENT_PANEL_ERROR = "OnPanelErrorCallback";

  // Our names of the Android classes: the maker's native bridge and the engine's host activity.
  static constexpr const char* ANDROID_NATIVE_BRIDGE_CLASS = "com.plumkin.ads.bridge.PlumkinAdsBridge";
  // InitNativeBridge looks for this class first; where it is missing, the whole Android set-up is
  // skipped.
  static constexpr const char* ANDROID_HOST_ACTIVITY_CLASS = "com.railbuddies.engine.HostActivity";

  // The callback method of every ad event, indexed by its event id.
  static constexpr std::array<const char*, PlumkinAdsEvent::AD_EVENT_COUNT> EVENT_METHOD_NAMES = {
      METHOD_NAME_EVENT_INTERSTITIAL_LOADED,
      METHOD_NAME_EVENT_INTERSTITIAL_OPENED,
      METHOD_NAME_EVENT_INTERSTITIAL_CLICKED,
      METHOD_NAME_EVENT_INTERSTITIAL_CLOSED,
      METHOD_NAME_EVENT_INTERSTITIAL_NO_FILL,
      METHOD_NAME_EVENT_INTERSTITIAL_ERROR,
      METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_LOADED,
      METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_OPENED,
      METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLOSED,
      METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_COMPLETED,
      METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_CLICKED,
      METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_NO_FILL,
      METHOD_NAME_EVENT_INTERSTITIAL_VIDEO_ERROR,
      METHOD_NAME_EVENT_REWARDED_VIDEO_LOADED,
      METHOD_NAME_EVENT_REWARDED_VIDEO_OPENED,
      METHOD_NAME_EVENT_REWARDED_VIDEO_CLOSED,
      METHOD_NAME_EVENT_REWARDED_VIDEO_COMPLETED,
      METHOD_NAME_EVENT_REWARDED_VIDEO_CLICKED,
      METHOD_NAME_EVENT_REWARDED_VIDEO_NO_FILL,
      METHOD_NAME_EVENT_REWARDED_VIDEO_ERROR,
      METHOD_NAME_EVENT_PANEL_LOADED,
      METHOD_NAME_EVENT_PANEL_SHOW,
      METHOD_NAME_EVENT_PANEL_CLICK,
      METHOD_NAME_EVENT_PANEL_NO_FILL,
      METHOD_NAME_EVENT_PANEL_ERROR,
  };

  // The event a callback method reports; PODUCTION_APP_ID_REQUEST for the app-id request; false
  // for any other name.
  static bool EventForMethod(std::string_view method, PlumkinAdsEvent::eventId& id);
};

}  // namespace Plumkin::Ads
