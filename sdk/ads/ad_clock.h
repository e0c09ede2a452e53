#pragma once

#include <functional>

namespace Plumkin {

// The clocks the ad code reads: seconds since the app started (load times), the wall clock (how
// long a show lasted) and the frame time, all in seconds. Tests set their own.
class AdClock {
 public:
  using Source = std::function<double()>;

  static double SecondsSinceStart();
  static double WallSeconds();
  // This frame's length. Real time, not game time: ads play over a paused game (time scale 0),
  // and their time-outs must still run out there.
  static double FrameTime();

  // nullptr: the engine's real time since start-up, and the system clock.
  static void Set(Source since_start, Source wall);
  static void Reset() { Set(nullptr, nullptr); }
};

}  // namespace Plumkin
