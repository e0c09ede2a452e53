/*
 * Routes text calls to handlers looked up by class name, and holds messages going the other way
 * until a poll delivers them. Both directions share one mutex-guarded state, but handlers and the
 * delivery run after the lock is released, through a shared pointer copied under it. They can
 * therefore call the bridge again, and a replacement made meanwhile does not destroy the function
 * being run. Failed calls come back as empty text, which a caller cannot tell from a method that
 * returned empty text.
 */
#include "engine/platform/native_bridge.h"

#include <charconv>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Message {
  std::string objectName;
  std::string methodName;
  std::string argument;
};

struct BridgeState {
  std::mutex mutex;
  // Shared so that a call runs its handler outside the lock while the class may be re-registered.
  std::map<std::string, std::shared_ptr<const NativeBridge::Handler>> classes;
  std::set<std::string> reported;
  std::vector<Message> queue;
  std::shared_ptr<const NativeBridge::Delivery> delivery;
};

BridgeState& State() {
  static BridgeState state;
  return state;
}

// Logs a given text the first time it is seen, until Reset clears the set. Callers must not hold
// the state's mutex, because it is locked here and std::mutex is not recursive.
void ReportOnce(const std::string& what) {
  BridgeState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (!state.reported.insert(what).second) return;
  }
  Log::Warning("Native bridge: " + what);
}

std::string Lowercase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

void NativeBridge::RegisterClass(const std::string& className, Handler handler) {
  auto added = std::make_shared<const Handler>(std::move(handler));
  BridgeState& state = State();
  std::shared_ptr<const Handler> replaced;  // released after the lock: its captures may call back
  // Must stay below `replaced`: locals are destroyed in reverse order, so the mutex is unlocked
  // before the old handler goes.
  std::lock_guard lock(state.mutex);
  replaced = std::exchange(state.classes[className], std::move(added));
}

void NativeBridge::RegisterClass(const std::string& className, std::map<std::string, Method> methods) {
  RegisterClass(className, Handler([table = std::move(methods)](const std::string& method,
                                                                const Args& args) -> std::optional<std::string> {
                  auto found = table.find(method);
                  if (found == table.end()) return std::nullopt;
                  // A name registered with an empty function counts as an existing method and
                  // answers with empty text; calling it would throw std::bad_function_call.
                  return found->second ? found->second(args) : std::string();
                }));
}

void NativeBridge::UnregisterClass(const std::string& className) {
  BridgeState& state = State();
  std::shared_ptr<const Handler> removed;  // released after the lock: its captures may call back
  std::lock_guard lock(state.mutex);
  auto found = state.classes.find(className);
  if (found == state.classes.end()) return;
  // Moved out before the erase, which could otherwise destroy the handler while the mutex is held.
  removed = std::move(found->second);
  state.classes.erase(found);
}

bool NativeBridge::HasClass(const std::string& className) {
  BridgeState& state = State();
  std::lock_guard lock(state.mutex);
  return state.classes.count(className) > 0;
}

std::string NativeBridge::Call(const std::string& className, const std::string& methodName, const Args& args) {
  std::shared_ptr<const Handler> handler;
  {
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    auto found = state.classes.find(className);
    if (found != state.classes.end()) handler = found->second;
  }
  // An empty function registered as a handler is treated like a missing class here, though
  // HasClass reports it as present.
  if (!handler || !*handler) {
    ReportOnce("no class " + className);
    return {};
  }
  std::optional<std::string> result;
  try {
    result = (*handler)(methodName, args);
  } catch (const std::exception& error) {
    ReportOnce(className + "." + methodName + " failed: " + error.what());
    return {};
  } catch (...) {
    ReportOnce(className + "." + methodName + " failed");
    return {};
  }
  if (!result) {
    ReportOnce("no method " + className + "." + methodName);
    return {};
  }
  return std::move(*result);
}

bool NativeBridge::CallBool(const std::string& className, const std::string& methodName, const Args& args) {
  std::string result = Lowercase(Call(className, methodName, args));
  return result == "true" || result == "1";
}

int NativeBridge::CallInt(const std::string& className, const std::string& methodName, const Args& args, int fallback) {
  std::string result = Call(className, methodName, args);
  int value = 0;
  const char* end = result.data() + result.size();
  auto [stop, error] = std::from_chars(result.data(), end, value);
  // The whole text has to be the number: "12" gives 12, but "12px" stops early, "+5" and " 5" are
  // not accepted by from_chars, and 3000000000 overflows a 32-bit int, so these give the fallback.
  return (error == std::errc() && stop == end && !result.empty()) ? value : fallback;
}

void NativeBridge::QueueMessage(std::string objectName, std::string methodName, std::string argument) {
  BridgeState& state = State();
  std::lock_guard lock(state.mutex);
  state.queue.push_back({std::move(objectName), std::move(methodName), std::move(argument)});
}

void NativeBridge::SetMessageDelivery(Delivery delivery) {
  BridgeState& state = State();
  std::lock_guard lock(state.mutex);
  // An empty function is stored as null, so Poll sees no delivery and leaves the queue alone.
  state.delivery = delivery ? std::make_shared<const Delivery>(std::move(delivery)) : nullptr;
}

std::size_t NativeBridge::Poll() {
  std::vector<Message> batch;
  std::shared_ptr<const Delivery> delivery;
  {
    BridgeState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.delivery) return 0;
    delivery = state.delivery;
    // Taking the whole queue at once gives the loop below a fixed batch, so a delivery that keeps
    // queueing messages cannot extend it forever.
    batch.swap(state.queue);
  }
  for (const Message& message : batch) {
    try {
      (*delivery)(message.objectName, message.methodName, message.argument);
    } catch (const std::exception& error) {
      Log::Warning("Native bridge: message " + message.methodName + " to " + message.objectName +
                                    " failed: " + error.what());
    } catch (...) {
      Log::Warning("Native bridge: message " + message.methodName + " to " + message.objectName +
                                    " failed");
    }
  }
  // Messages whose delivery threw are counted too, and they are not queued again.
  return batch.size();
}

std::size_t NativeBridge::pendingMessages() {
  BridgeState& state = State();
  std::lock_guard lock(state.mutex);
  return state.queue.size();
}

void NativeBridge::Reset() {
  BridgeState& state = State();
  std::lock_guard lock(state.mutex);
  state.classes.clear();
  state.reported.clear();
  state.queue.clear();
  state.delivery.reset();
}

}  // namespace engine
