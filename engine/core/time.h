#pragma once

#include <cstdint>

namespace engine {

// Frame clocks, advanced by the runtime at the start of every frame.
struct Time {
  // Game-time frame length: the real frame length (at most maximumDeltaTime) times timeScale.
  static inline float deltaTime = 0;
  static inline float unscaledDeltaTime = 0;
  static inline float timeScale = 1;
  static inline float fixedDeltaTime = 0.02f;
  static inline float maximumDeltaTime = 1.0f / 3.0f;
  // Game time since the runtime started; stands still while timeScale is 0.
  static inline double time = 0;
  // Real time since the runtime started; headless runs advance it by the fixed frame length.
  static inline double realtimeSinceStartup = 0;
  static inline double unscaledTime = 0;
  static inline std::int64_t frameCount = 0;
  static inline std::int64_t fixedStepCount = 0;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    time = realtimeSinceStartup = unscaledTime = 0;
    frameCount = fixedStepCount = 0;
  }
};

}  // namespace engine
