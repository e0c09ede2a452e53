/*
 * Carries bridge operations to the native ad library on Android and stores callbacks for iOS. On
 * Android, InitNativeBridge gathers the handles that Call later checks against an operation's
 * needs. The method name and the arguments passed on follow from the operation's row in
 * BRIDGE_OPERATIONS, so a further operation with plain values needs no code here.
 */
#include "sdk/ads/plumkin_native_bridge.h"

#include <stdexcept>

#include "engine/platform/native_bridge.h"
#include "sdk/ads/plumkin_event_groups.h"

namespace Plumkin {
namespace {

// A letter other than b, i or s, the callback letter included, fits no value.
bool Fits(char letter, const BridgeValue& value) {
  switch (letter) {
    case 'b':
      return std::holds_alternative<bool>(value);
    case 'i':
      return std::holds_alternative<std::int32_t>(value);
    case 's':
      return std::holds_alternative<std::string>(value);
    default:
      return false;
  }
}

}  // namespace

std::string BridgeOperation::NativeName() const {
  std::string native(name);
  if (!native.empty() && native[0] >= 'A' && native[0] <= 'Z') native[0] = static_cast<char>(native[0] - 'A' + 'a');
  return native;
}

void CheckBridgeArgs(const BridgeOperation& operation, const BridgeArgs& args) {
  // Sizes are compared first, so the loop never indexes past the end of the signature.
  bool fits = !operation.TakesCallbacks() && args.size() == operation.signature.size();
  for (std::size_t i = 0; fits && i < args.size(); ++i) fits = Fits(operation.signature[i], args[i]);
  if (!fits) throw std::invalid_argument("PlumkinAds: wrong arguments for " + std::string(operation.name));
}

std::string BoxBridgeValue(const BridgeValue& value) {
  if (const bool* flag = std::get_if<bool>(&value)) return engine::NativeBridge::Box(*flag);
  if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) return engine::NativeBridge::Box(*number);
  // Text is the only alternative left here; a fourth one in BridgeValue would make std::get throw.
  return std::get<std::string>(value);
}

bool PlumkinAdsAndroid::Has(std::uint8_t needs) const {
  // Each clause reads "not needed, or present": needs 5 (bridge 1 + context 4) ignores an empty
  // activity.
  return (!(needs & NEEDS_BRIDGE) || !nativeBridge.empty()) && (!(needs & NEEDS_ACTIVITY) || !activity.empty()) &&
         (!(needs & NEEDS_CONTEXT) || !context.empty());
}

void PlumkinAdsAndroid::Call(BridgeOp op, const BridgeArgs& args) {
  // Handled before the lookup because its row says NotCalled and would end the call below.
  if (op == BridgeOp::InitNativeBridge) {
    InitNativeBridge(std::get<std::string>(args.at(0)));
    return;
  }
  const BridgeOperation& operation = Operation(op);
  // A call whose handles are missing is dropped without an error, and nothing here keeps it for
  // later.
  if (operation.native == NativeArgs::NotCalled || !Has(operation.needs)) return;
  engine::NativeBridge::Args native;
  switch (operation.native) {
    case NativeArgs::Context:
      native = {context};
      break;
    case NativeArgs::ActivityContext:
    case NativeArgs::ActivityContextValues:
      native = {activity, context};
      break;
    default:
      break;
  }
  if (operation.native == NativeArgs::Values || operation.native == NativeArgs::ActivityContextValues) {
    for (const BridgeValue& value : args) native.push_back(BoxBridgeValue(value));
  }
  engine::NativeBridge::Call(Ads::Utils::ANDROID_NATIVE_BRIDGE_CLASS, operation.NativeName(), native);
}

void PlumkinAdsAndroid::InitNativeBridge(const std::string& obj_name) {
  using engine::NativeBridge;
  const char* host = Ads::Utils::ANDROID_HOST_ACTIVITY_CLASS;
  if (!NativeBridge::HasClass(host)) return;
  const std::string found_activity = NativeBridge::Call(host, "currentActivity");
  // Each step needs the handle before it; one empty answer skips the rest and leads to the throw.
  const std::string found_context =
      found_activity.empty() ? "" : NativeBridge::Call(host, "getApplicationContext", {found_activity});
  const std::string found_bridge = found_context.empty() ? ""
                                                         : NativeBridge::Call(Ads::Utils::ANDROID_NATIVE_BRIDGE_CLASS,
                                                                              "getInstance", {found_activity});
  if (found_bridge.empty()) throw std::runtime_error("PlumkinAds: the native ad library could not be reached");
  // The handles must be stored before the registrations below, which go through Call and would be
  // skipped without them.
  activity = found_activity;
  context = found_context;
  nativeBridge = found_bridge;
  for (const EventGroup& group : EVENT_GROUPS) {
    BridgeArgs names{obj_name};
    // The interstitial video group (first 6, count 7) adds names 6 to 12 after the object name,
    // eight texts in all.
    for (std::size_t i = 0; i < group.count; ++i) names.emplace_back(Ads::Utils::EVENT_METHOD_NAMES[group.first + i]);
    Call(group.names_op, names);
  }
  Call(BridgeOp::SetProductionAppIdRequest, {obj_name, std::string(Ads::Utils::METHOD_NAME_PRODUCTION_APP_ID_REQUEST)});
}

void PlumkinAdsIOS::SetCallbacks(BridgeOp op, std::vector<EventCallbackDelegate> callbacks) {
  if (op == BridgeOp::SetProductionAppIdRequestCallback) {
    if (!callbacks.empty()) OnProductionAppIdRequest = std::move(callbacks.front());
    return;
  }
  for (const EventGroup& group : EVENT_GROUPS) {
    if (group.callbacks_op != op) continue;
    // Surplus callbacks are ignored, and slots that get no new one keep the old.
    for (std::size_t i = 0; i < group.count && i < callbacks.size(); ++i) {
      event_callbacks[group.first + i] = std::move(callbacks[i]);
    }
  }
}

}  // namespace Plumkin
