#pragma once

namespace game {

// A worker's three paces, which an empty need slows down together.
struct WorkerPace {
  float moveSpeed = 0;
  float rideSpeed = 0;
  float workEfficiency = 0;
  friend bool operator==(const WorkerPace&, const WorkerPace&) = default;
};

// The rules of a worker's water need: a level from 1 (full) to 0 that drains over timeToEmpty
// seconds; at 0 the need is empty and the worker works at workEfficiencyWhileEmpty times its
// starting pace until any refill. Refills below kSplashLevel keep a splash going for kSplashTime.
class WaterNeed {
 public:
  static constexpr float kSplashLevel = 0.9f;
  static constexpr float kSplashTime = 0.5f;

  float timeToEmpty = 0;               // seconds from full to empty
  float workEfficiencyWhileEmpty = 1;  // factor on every pace while empty
  float startingMoveSpeed = 0;         // the worker's paces when the need was set up
  float startingRideSpeed = 0;
  float startingWorkEfficiency = 0;
  float currentAmount = 0;             // 0 to 1
  bool empty = false;         // the slowdown is applied
  float timeFromRefill = 0;   // seconds left before the splash stops
  bool soundStarted = false;  // the current splash came from a water station

  enum class Change { stillEmpty, draining, refilled, emptied };
  // One frame of the need: `refilled` when a refill since the last frame ends the slowdown (it
  // drains on from there), `emptied` when the need has just run dry.
  Change Drain(float frameTime);

  struct Refill {
    bool startSplash = false;
    bool playStartCue = false;
  };
  // Adds water up to full; says whether a splash must start (and with the station's sound).
  Refill Fill(float amount, bool fromStation, bool splashPlaying);
  struct SplashFrame {
    bool stop = false;
    bool playEndCue = false;  // a station's splash ends with its sound
  };
  // One frame of a playing splash.
  SplashFrame SplashTick(float frameTime);

  // The gauge's picture shows a quarter to three quarters of itself while the need drains.
  static float Gauge(float amount) { return 0.25f + amount * 0.5f; }
  WorkerPace StartingPace() const { return {startingMoveSpeed, startingRideSpeed, startingWorkEfficiency}; }
  WorkerPace EmptyPace() const;
};

}  // namespace game
