#pragma once

#include "engine/core/runtime.h"

namespace engine {

// Brings background work into the frame at step 1: finished web requests and native-bridge
// messages, which go to the named scene object's components (OnMessage).
class PlatformPump : public RuntimeSystem {
 public:
  PlatformPump();
  void BeginFrame() override;
};

// Creates the current runtime's pump (once).
void InstallPlatformPump();

}  // namespace engine
