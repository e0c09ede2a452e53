/*
 * Carries the app's calls to the native ad library and the library's callbacks back to listeners.
 * InitNativeBridge installs the callbacks, Init starts the library, and Forward sends the other
 * operations, dropping those marked after_init until Init has run. Callbacks come by method name,
 * through the variant's delegates or as messages to the scene object; both end in
 * OnNativeCallback, which finds the event and runs its list.
 */
#include "sdk/ads/plumkin_ads.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "sdk/ads/plumkin_event_groups.h"
#include "sdk/core/app_config.h"

namespace Plumkin {

using Ads::PlumkinAdsEvent;
using Ads::Utils;

// A failed swap loads the newer list into current, and the change is made again on a fresh copy.
// The change can therefore run several times and must not use up what it captures, which is why
// Add copies its listener.
template <class Change>
void PlumkinAdsEventList::Update(Change change) {
  std::shared_ptr<const Entries> current = std::atomic_load(&entries_);
  std::shared_ptr<const Entries> next;
  do {
    auto changed = std::make_shared<Entries>(*current);
    change(*changed);
    next = std::move(changed);
  } while (!std::atomic_compare_exchange_weak(&entries_, &current, next));
}

PlumkinAdsEventList::Id PlumkinAdsEventList::Add(Listener listener) {
  // The counter is shared by the lists, so an id is not reused for another event's listener.
  const Id id = next_id_.fetch_add(1);
  Update([&](Entries& entries) { entries.push_back({id, listener}); });
  return id;
}

void PlumkinAdsEventList::Remove(Id id) {
  Update([id](Entries& entries) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; }),
                  entries.end());
  });
}

bool PlumkinAdsEventList::HasListeners() const { return !std::atomic_load(&entries_)->empty(); }

void PlumkinAdsEventList::Invoke(const PlumkinAdsEvent& event) const {
  // A listener removed during delivery still gets this event if its turn is yet to come; one added
  // waits for the next event.
  const std::shared_ptr<const Entries> snapshot = std::atomic_load(&entries_);
  for (const Entry& entry : *snapshot) entry.listener(event);
}

void PlumkinAdsEventList::Clear() {
  Update([](Entries& entries) { entries.clear(); });
}

InterfaceNativeBridge* PlumkinAds::plumkinAds() {
  // Tests the flag and not the pointer, so a null variant set on purpose is not replaced by the
  // Android one.
  if (!values_.variant_chosen) {
    values_.plumkinAds = std::make_unique<PlumkinAdsAndroid>();
    values_.variant_chosen = true;
  }
  return values_.plumkinAds.get();
}

void PlumkinAds::SetVariant(std::unique_ptr<InterfaceNativeBridge> variant) {
  values_.plumkinAds = std::move(variant);
  values_.variant_chosen = true;
}

PlumkinAdsEventList& PlumkinAds::Event(PlumkinAdsEvent::eventId id) {
  return values_.events.at(static_cast<std::size_t>(id));
}

void PlumkinAds::InitNativeBridge() {
  InterfaceNativeBridge* variant = plumkinAds();
  if (!variant) return;
  variant->Call(BridgeOp::InitNativeBridge, {std::string(Utils::PLUMKIN_ADS_OBJECT_NAME)});
  setEventCallbacks();
}

void PlumkinAds::setEventCallbacks() {
  InterfaceNativeBridge* variant = plumkinAds();
  if (!variant) return;
  auto callback = [](const char* method) -> EventCallbackDelegate {
    return [method](const std::string& message) { OnNativeCallback(method, message); };
  };
  for (const EventGroup& group : EVENT_GROUPS) {
    std::vector<EventCallbackDelegate> callbacks;
    // The order of the names fixes the order of the callbacks: a group with first 4 and count 3
    // takes names 4, 5 and 6.
    for (std::size_t i = 0; i < group.count; ++i)
      callbacks.push_back(callback(Utils::EVENT_METHOD_NAMES[group.first + i]));
    variant->SetCallbacks(group.callbacks_op, std::move(callbacks));
  }
  variant->SetCallbacks(BridgeOp::SetProductionAppIdRequestCallback,
                        {callback(Utils::METHOD_NAME_PRODUCTION_APP_ID_REQUEST)});
}

void PlumkinAds::Init() {
  InterfaceNativeBridge* variant = plumkinAds();
  if (is_initialized || !variant) return;
  variant->Call(BridgeOp::Init, {});
  is_initialized = true;
}

void PlumkinAds::Forward(BridgeOp op, const BridgeArgs& args) {
  const BridgeOperation& operation = Operation(op);
  // Checked before the drop below, so arguments that do not fit throw even with no variant or
  // before Init.
  CheckBridgeArgs(operation, args);
  if (op == BridgeOp::InitNativeBridge || op == BridgeOp::Init) {
    throw std::invalid_argument("PlumkinAds: " + std::string(operation.name) + " has its own call");
  }
  InterfaceNativeBridge* variant = plumkinAds();
  if (!variant || (operation.after_init && !is_initialized)) return;
  variant->Call(op, args);
}

bool PlumkinAds::OnNativeCallback(std::string_view method, const std::string& message) {
  PlumkinAdsEvent::eventId id{};
  if (!Utils::EventForMethod(method, id)) return false;
  if (id == PlumkinAdsEvent::eventId::PODUCTION_APP_ID_REQUEST) {
    // Reads the pointer directly, because plumkinAds() would create the Android variant just to
    // answer.
    InterfaceNativeBridge* variant = values_.plumkinAds.get();
    if (variant && instance) variant->Call(BridgeOp::SetProductionAppId, {AppConfig::production_app_id});
    return true;
  }
  const PlumkinAdsEventList& listeners = Event(id);
  if (listeners.HasListeners()) listeners.Invoke(PlumkinAdsEvent(id, message));
  return true;
}

void PlumkinAds::Awake() {
  // A second facade on another object destroys its own object, and the first keeps its place.
  if (instance && instance->gameObject() != gameObject()) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void PlumkinAds::OnMessage(std::string_view method, std::string_view argument) {
  if (instance.get() == this) OnNativeCallback(method, std::string(argument));
}

void PlumkinAds::Reset() {
  values_.plumkinAds.reset();
  values_.variant_chosen = false;
  values_.is_initialized = false;
  for (PlumkinAdsEventList& list : values_.events) list.Clear();
  instance.reset();
}

}  // namespace Plumkin
