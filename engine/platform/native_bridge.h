#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Calls into the host platform's classes by class and method name, and the way back: the host
// sends named messages to a scene object. Classes are served by handlers registered under their
// name (desktop stand-ins register their own). Messages may be queued from any thread; they
// reach the scene only when the main thread polls, in the order they were queued.
class NativeBridge {
 public:
  using Args = std::vector<std::string>;
  // Serves one class: the method's result, or nothing when the class has no such method.
  using Handler = std::function<std::optional<std::string>(const std::string& method, const Args& args)>;
  using Method = std::function<std::string(const Args& args)>;
  using Delivery =
      std::function<void(const std::string& objectName, const std::string& methodName, const std::string& argument)>;

  // Registers (or replaces) the handler of a class.
  static void RegisterClass(const std::string& className, Handler handler);
  // The same from a table of methods by name.
  static void RegisterClass(const std::string& className, std::map<std::string, Method> methods);
  static void UnregisterClass(const std::string& className);
  static bool HasClass(const std::string& className);

  // Calls a method of a registered class. An unknown class or method gives empty text and is
  // logged once; a handler that throws gives empty text. Callable from any thread.
  static std::string Call(const std::string& className, const std::string& methodName, const Args& args = {});
  // The result read as "true"/"1" (any letter case for "true").
  static bool CallBool(const std::string& className, const std::string& methodName, const Args& args = {});
  // The result read as a decimal integer; `fallback` when it is not one.
  static int CallInt(const std::string& className, const std::string& methodName, const Args& args = {},
                     int fallback = 0);

  // How booleans and integers travel as arguments.
  static std::string Box(bool value) { return value ? "true" : "false"; }
  static std::string Box(int value) { return std::to_string(value); }

  // Queues a call of `methodName` with one text argument on the scene object `objectName`.
  static void QueueMessage(std::string objectName, std::string methodName, std::string argument);
  // The engine's way to reach scene objects. Until one is set, messages stay queued.
  static void SetMessageDelivery(Delivery delivery);
  // Main thread: delivers the messages queued before this call, in order; messages queued while
  // delivering wait for the next Poll. Returns how many were delivered.
  static std::size_t Poll();
  static std::size_t pendingMessages();

  // No classes, no messages, no delivery, nothing reported yet.
  static void Reset();
};

}  // namespace engine
