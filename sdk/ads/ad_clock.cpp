/*
 * Serves time readings from replaceable sources and falls back to the engine or system clock while
 * a source is empty.
 */
#include "sdk/ads/ad_clock.h"

#include <chrono>

#include "engine/core/time.h"

namespace Plumkin {
namespace {

// A function-local static is built on first use, so it is ready even during static initialisation.
AdClock::Source& SinceStart() {
  static AdClock::Source source;
  return source;
}
AdClock::Source& Wall() {
  static AdClock::Source source;
  return source;
}

}  // namespace

double AdClock::SecondsSinceStart() {
  return SinceStart() ? SinceStart()() : engine::Time::realtimeSinceStartup;
}

double AdClock::WallSeconds() {
  if (Wall()) return Wall()();
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

double AdClock::FrameTime() { return engine::Time::unscaledDeltaTime; }

void AdClock::Set(Source since_start, Source wall) {
  SinceStart() = std::move(since_start);
  Wall() = std::move(wall);
}

}  // namespace Plumkin
