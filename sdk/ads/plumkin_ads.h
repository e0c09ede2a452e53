#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "sdk/ads/plumkin_ads_event.h"
#include "sdk/ads/plumkin_native_bridge.h"

namespace Plumkin {

// A multicast list of listeners of one facade event. Adding and removing swap in a new list with
// compare-and-swap, so they are safe against each other from any thread; delivering reads one
// snapshot, so a listener may add or remove listeners while it runs.
class PlumkinAdsEventList {
 public:
  using Listener = std::function<void(const Ads::PlumkinAdsEvent&)>;
  using Id = std::uint64_t;

  // Returns the handle that removes this listener again.
  Id Add(Listener listener);
  void Remove(Id id);
  bool HasListeners() const;
  void Invoke(const Ads::PlumkinAdsEvent& event) const;
  void Clear();

 private:
  struct Entry {
    Id id;
    Listener listener;
  };
  using Entries = std::vector<Entry>;
  template <class Change>
  void Update(Change change);

  // Read and swapped only through the atomic shared_ptr functions (the web build's library has no
  // std::atomic<std::shared_ptr>).
  std::shared_ptr<const Entries> entries_ = std::make_shared<const Entries>();
  static inline std::atomic<Id> next_id_{1};
};

// Everything the facade keeps at class level, in one place so that a test can start clean.
struct PlumkinAdsState {
  std::unique_ptr<InterfaceNativeBridge> plumkinAds;
  bool variant_chosen = false;
  bool is_initialized = false;
  // One list per ad event, by event id.
  std::array<PlumkinAdsEventList, Ads::PlumkinAdsEvent::AD_EVENT_COUNT> events;
};

// The facade of the maker's own ad network: forwards operations to the native bridge variant and
// turns the native library's named callbacks into events. It sits on the SDK's scene object
// (Utils::PLUMKIN_ADS_OBJECT_NAME), where the native side's messages arrive.
class PlumkinAds : public engine::Component {
  RB_COMPONENT(PlumkinAds)
  // Never destroyed: the network's service removes its listeners when the coordinator's state
  // goes at exit, whichever of the two static states goes first.
  static inline PlumkinAdsState& values_ = *new PlumkinAdsState();

 public:
  static inline bool& is_initialized = values_.is_initialized;
  static inline engine::Ref<PlumkinAds> instance;

  // The variant in use, created on first use: this Android app always talks to the Android side.
  static InterfaceNativeBridge* plumkinAds();
  // Puts another variant in place (none: every operation is dropped).
  static void SetVariant(std::unique_ptr<InterfaceNativeBridge> variant);
  static PlumkinAdsEventList& Event(Ads::PlumkinAdsEvent::eventId id);

  static void InitNativeBridge();
  static void setEventCallbacks();
  // Starts the native library, once.
  static void Init();
  // Any other operation of the bridge. Loads, shows and hides are dropped until Init; the rest
  // go out as soon as a variant exists. Throws std::invalid_argument for arguments that do not
  // fit the operation.
  static void Forward(BridgeOp op, const BridgeArgs& args = {});

  // A callback of the native library by its method name; false for a name it does not know.
  static bool OnNativeCallback(std::string_view method, const std::string& message);

  void Awake() override;
  void OnMessage(std::string_view method, std::string_view argument) override;

  // No variant, not initialised, no listeners, no instance.
  static void Reset();
};

}  // namespace Plumkin
