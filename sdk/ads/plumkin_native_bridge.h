#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sdk/ads/plumkin_ads_event.h"

namespace Plumkin {

// A callback of the native library: one text message.
using EventCallbackDelegate = std::function<void(const std::string& message)>;
// One argument of a bridge operation.
using BridgeValue = std::variant<bool, std::int32_t, std::string>;
using BridgeArgs = std::vector<BridgeValue>;

// What the Android native side is handed for an operation.
enum class NativeArgs : std::uint8_t {
  NotCalled,             // nothing is called on Android
  Values,                // the operation's values, in order
  Context,               // the application context
  ActivityContext,       // the activity, then the context
  ActivityContextValues  // the activity, the context, then the values
};

// The objects an Android call needs; without them it is skipped.
enum BridgeNeeds : std::uint8_t { NEEDS_NOTHING = 0, NEEDS_BRIDGE = 1, NEEDS_ACTIVITY = 2, NEEDS_CONTEXT = 4 };
inline constexpr std::uint8_t NEEDS_B = NEEDS_BRIDGE;
inline constexpr std::uint8_t NEEDS_BA = NEEDS_BRIDGE | NEEDS_ACTIVITY;
inline constexpr std::uint8_t NEEDS_BC = NEEDS_BRIDGE | NEEDS_CONTEXT;
inline constexpr std::uint8_t NEEDS_BAC = NEEDS_BRIDGE | NEEDS_ACTIVITY | NEEDS_CONTEXT;

// The native bridge's operations: name, signature (one letter per argument: b bool, i integer,
// s text, c callback), what Android is handed, what it needs, and whether the facade forwards it
// only after its Init (the loads, shows and hides). The one list everything else is built from.
// clang-format off
#define PLUMKIN_BRIDGE_OPERATIONS(X)                                                       \
  X(InitNativeBridge,                    "s",        NotCalled,             NEEDS_NOTHING, false) \
  X(Init,                                "",         Context,               NEEDS_BC,      false) \
  X(InitSharedData,                      "s",        NotCalled,             NEEDS_NOTHING, false) \
  X(TrackInstall,                        "",         NotCalled,             NEEDS_NOTHING, false) \
  X(SetDebugMode,                        "b",        Values,                NEEDS_B,       false) \
  X(SetPlatformName,                     "s",        Values,                NEEDS_B,       false) \
  X(SetInstallTrackingUrl,               "s",        Values,                NEEDS_B,       false) \
  X(SetSingularEnabled,                  "b",        Values,                NEEDS_B,       false) \
  X(SetProductionAppId,                  "s",        Values,                NEEDS_B,       false) \
  X(Print,                               "ss",       Values,                NEEDS_B,       false) \
  X(SetCacheIdleTimeout,                 "i",        Values,                NEEDS_B,       false) \
  X(SetCacheFailedTimeout,               "i",        Values,                NEEDS_B,       false) \
  X(SetCacheHandleTimeout,               "i",        Values,                NEEDS_B,       false) \
  X(SetConnectionSpeedLimit,             "i",        Values,                NEEDS_B,       false) \
  X(SetConnectionTimeout,                "i",        Values,                NEEDS_B,       false) \
  X(SetSpeedTestPacketSize,              "i",        Values,                NEEDS_B,       false) \
  X(SetVastUrl,                          "s",        Values,                NEEDS_B,       false) \
  X(SetCacheStaticLimit,                 "i",        Values,                NEEDS_B,       false) \
  X(SetCacheVideoLimit,                  "i",        Values,                NEEDS_B,       false) \
  X(SetCachePanelLimit,                  "i",        Values,                NEEDS_B,       false) \
  X(SetAutoCacheStaticState,             "b",        Values,                NEEDS_B,       false) \
  X(SetAutoCacheVideoState,              "b",        Values,                NEEDS_B,       false) \
  X(SetAutoCachePanelState,              "b",        Values,                NEEDS_B,       false) \
  X(SetSpeedTestPacketUrl,               "s",        Values,                NEEDS_BA,      false) \
  X(LoadInterstitial,                    "",         Context,               NEEDS_BC,      true)  \
  X(ShowInterstitial,                    "",         Context,               NEEDS_BC,      true)  \
  X(LoadInterstitialVideo,               "",         Context,               NEEDS_BC,      true)  \
  X(ShowInterstitialVideo,               "",         Context,               NEEDS_BC,      true)  \
  X(LoadRewardedVideo,                   "",         Context,               NEEDS_BC,      true)  \
  X(ShowRewardedVideo,                   "",         Context,               NEEDS_BC,      true)  \
  X(InterstitialVideoDuration,           "i",        Values,                NEEDS_B,       false) \
  X(SetCloseableVideo,                   "b",        Values,                NEEDS_B,       false) \
  X(LoadPanel,                           "",         ActivityContext,       NEEDS_BAC,     true)  \
  X(ShowPanel,                           "b",        ActivityContextValues, NEEDS_BAC,     true)  \
  X(HidePanel,                           "b",        ActivityContextValues, NEEDS_BAC,     true)  \
  X(SetCampaignCappingState,             "b",        Values,                NEEDS_B,       false) \
  X(SetCreativeCappingState,             "b",        Values,                NEEDS_B,       false) \
  X(SetGameCappingState,                 "b",        Values,                NEEDS_B,       false) \
  X(SetCampaignInRowCappingState,        "b",        Values,                NEEDS_B,       false) \
  X(SetCreativeInRowCappingState,        "b",        Values,                NEEDS_B,       false) \
  X(SetGameInRowCappingState,            "b",        Values,                NEEDS_B,       false) \
  X(SetCampaignMaxLoadsCappingState,     "b",        Values,                NEEDS_B,       false) \
  X(SetCreativeMaxLoadsCappingState,     "b",        Values,                NEEDS_B,       false) \
  X(SetGameMaxLoadsCappingState,         "b",        Values,                NEEDS_B,       false) \
  X(SetCampaignsCappedByAdType,          "b",        Values,                NEEDS_B,       false) \
  X(SetCreativeCappedByAdType,           "b",        Values,                NEEDS_B,       false) \
  X(SetGamesCappedByAdType,              "b",        Values,                NEEDS_B,       false) \
  X(SetCampaignsInRowLimit,              "i",        Values,                NEEDS_B,       false) \
  X(SetCreativeInRowLimit,               "i",        Values,                NEEDS_B,       false) \
  X(SetGameInRowLimit,                   "i",        Values,                NEEDS_B,       false) \
  X(SetCappingPerCampaign,               "i",        Values,                NEEDS_B,       false) \
  X(SetCappingPerCreative,               "i",        Values,                NEEDS_B,       false) \
  X(SetCappingPerGame,                   "i",        Values,                NEEDS_B,       false) \
  X(SetStaticEvents,                     "sssssss",  Values,                NEEDS_BA,      false) \
  X(SetVideoInterstitialEvents,          "ssssssss", Values,                NEEDS_BA,      false) \
  X(SetVideoEvents,                      "ssssssss", Values,                NEEDS_BA,      false) \
  X(SetPanelEvents,                      "ssssss",   Values,                NEEDS_BA,      false) \
  X(SetProductionAppIdRequest,           "ss",       Values,                NEEDS_BA,      false) \
  X(SetInterstitialEventCallbacks,       "cccccc",   NotCalled,             NEEDS_NOTHING, false) \
  X(SetInterstitialVideoEventCallbacks,  "ccccccc",  NotCalled,             NEEDS_NOTHING, false) \
  X(SetRewardedVideoEventCallbacks,      "ccccccc",  NotCalled,             NEEDS_NOTHING, false) \
  X(SetPanelEventCallbacks,              "ccccc",    NotCalled,             NEEDS_NOTHING, false) \
  X(SetProductionAppIdRequestCallback,   "c",        NotCalled,             NEEDS_NOTHING, false)
// clang-format on

enum class BridgeOp : std::uint8_t {
#define PLUMKIN_BRIDGE_ENUM(name, signature, native, needs, after_init) name,
  PLUMKIN_BRIDGE_OPERATIONS(PLUMKIN_BRIDGE_ENUM)
#undef PLUMKIN_BRIDGE_ENUM
};

struct BridgeOperation {
  BridgeOp op;
  std::string_view name;
  std::string_view signature;
  NativeArgs native;
  std::uint8_t needs;
  bool after_init;

  bool TakesCallbacks() const { return !signature.empty() && signature.front() == 'c'; }
  // The Android method: the name with its first letter in lower case ("LoadPanel" -> "loadPanel").
  std::string NativeName() const;
};

inline constexpr std::array BRIDGE_OPERATIONS = {
#define PLUMKIN_BRIDGE_ROW(name, signature, native, needs, after_init) \
  BridgeOperation{BridgeOp::name, #name, signature, NativeArgs::native, needs, after_init},
    PLUMKIN_BRIDGE_OPERATIONS(PLUMKIN_BRIDGE_ROW)
#undef PLUMKIN_BRIDGE_ROW
};
static_assert(BRIDGE_OPERATIONS.size() == 63);

inline constexpr const BridgeOperation& Operation(BridgeOp op) {
  return BRIDGE_OPERATIONS[static_cast<std::size_t>(op)];
}

// Throws std::invalid_argument when `args` do not fit the operation's signature (or it takes
// callbacks, which travel through SetCallbacks).
void CheckBridgeArgs(const BridgeOperation& operation, const BridgeArgs& args);
// How a value travels to the native side: booleans and integers boxed, texts as they are.
std::string BoxBridgeValue(const BridgeValue& value);

// The maker's native ad library as the app sees it. Variants: Android (through the engine's
// native bridge), iOS (keeps the callbacks, does nothing else) and a dummy (does nothing).
class InterfaceNativeBridge {
 public:
  virtual ~InterfaceNativeBridge() = default;
  // Any operation with plain values, InitNativeBridge included; arguments already checked.
  virtual void Call(BridgeOp op, const BridgeArgs& args) = 0;
  // The five callback-object operations.
  virtual void SetCallbacks(BridgeOp op, std::vector<EventCallbackDelegate> callbacks) = 0;
};

// Calls the native library through the engine's native bridge, by method name.
class PlumkinAdsAndroid : public InterfaceNativeBridge {
 public:
  // Handles the host answered with; empty until InitNativeBridge ran.
  std::string nativeBridge;
  std::string activity;
  std::string context;

  void Call(BridgeOp op, const BridgeArgs& args) override;
  void SetCallbacks(BridgeOp, std::vector<EventCallbackDelegate>) override {}

 private:
  // Takes the activity, context and bridge object and registers the callback names. Without a
  // host activity (no device: the desktop, or inside the development editor) it does nothing.
  // Throws when the host is there but hands out no bridge.
  void InitNativeBridge(const std::string& obj_name);
  bool Has(std::uint8_t needs) const;
};

// Inert apart from keeping the callbacks it is given.
class PlumkinAdsIOS : public InterfaceNativeBridge {
 public:
  // The native side's event names (the iOS library speaks of playables too).
  static constexpr std::array<const char*, 28> EVENT_NAMES = {"INTERSTITIAL_LOADED",
                                                              "INTERSTITIAL_OPENED",
                                                              "INTERSTITIAL_CLICKED",
                                                              "INTERSTITIAL_CLOSED",
                                                              "INTERSTITIAL_NOFILL",
                                                              "INTERSTITIAL_ERROR",
                                                              "INTERSTITIAL_VIDEO_LOADED",
                                                              "INTERSTITIAL_VIDEO_OPENED",
                                                              "INTERSTITIAL_VIDEO_CLOSED",
                                                              "INTERSTITIAL_VIDEO_COMPLETED",
                                                              "INTERSTITIAL_VIDEO_CLICKED",
                                                              "INTERSTITIAL_VIDEO_NOFILL",
                                                              "INTERSTITIAL_VIDEO_ERROR",
                                                              "REWARDED_VIDEO_LOADED",
                                                              "REWARDED_VIDEO_OPENED",
                                                              "REWARDED_VIDEO_CLOSED",
                                                              "REWARDED_VIDEO_COMPLETED",
                                                              "REWARDED_VIDEO_CLICKED",
                                                              "REWARDED_VIDEO_NOFILL",
                                                              "REWARDED_VIDEO_ERROR",
                                                              "PANEL_LOADED",
                                                              "PANEL_SHOW",
                                                              "PANEL_CLICK",
                                                              "PANEL_NOFILL",
                                                              "PANEL_ERROR",
                                                              "PLAYABLE_LOADED",
                                                              "PLAYABLE_NOFILL",
                                                              "PLAYABLE_ERROR"};

  // One per ad event, by event id; then the production app-id request.
  std::array<EventCallbackDelegate, Ads::PlumkinAdsEvent::AD_EVENT_COUNT> event_callbacks;
  EventCallbackDelegate OnProductionAppIdRequest;

  void Call(BridgeOp, const BridgeArgs&) override {}
  void SetCallbacks(BridgeOp op, std::vector<EventCallbackDelegate> callbacks) override;
};

class PlumkinAdsDummy : public InterfaceNativeBridge {
 public:
  void Call(BridgeOp, const BridgeArgs&) override {}
  void SetCallbacks(BridgeOp, std::vector<EventCallbackDelegate>) override {}
};

}  // namespace Plumkin
