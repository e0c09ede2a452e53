/*
 * Connects the native bridge to scene objects: the constructor installs a delivery that finds the
 * target by name when a message is delivered, and each frame's polling sets it off. The delivery
 * captures nothing, so it does not depend on the pump's lifetime.
 */
#include "engine/platform/platform_pump.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/native_bridge.h"
#include "engine/platform/web_request.h"

namespace engine {

PlatformPump::PlatformPump() {
  NativeBridge::SetMessageDelivery([](const std::string& object, const std::string& method, const std::string& argument) {
    GameObject* target = GameObject::Find(object);
    if (!target) {
      Log::Warning("native message " + method + " for missing object '" + object + "' dropped");
      return;
    }
    for (auto& component : target->components()) component->OnMessage(method, argument);
  });
}

void PlatformPump::BeginFrame() {
  // Polled first, so a native message queued during this call is still delivered in the same
  // frame.
  WebRequests::Poll();
  NativeBridge::Poll();
}

void InstallPlatformPump() { Runtime::Current().System<PlatformPump>(); }

}  // namespace engine
