#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
}  // namespace engine

namespace game {

class Worker;

// A worker's need (water, in practice): a gauge that drains over time. Empty, it slows the worker
// down and shows a marker asking for a refill; refilling shows a splash. It sits under the
// worker's canvas; at set-up it tells the worker about itself, and an immune worker drops it.
class WorkerStatus : public engine::Component {
  RB_COMPONENT(WorkerStatus)

 public:
  enum class StatusType : std::int32_t { none = 0, water = 1, all = 2 };

  // Refills at or above this level show no splash.
  static constexpr float kSplashLevel = 0.9f;
  // The splash stops this long after the last refill below kSplashLevel.
  static constexpr float kSplashTime = 0.5f;
  static constexpr std::string_view kRefillStartCue = "GT-worker-water-refill-start";
  static constexpr std::string_view kRefillEndCue = "GT-worker-water-refill-end";
  static constexpr std::string_view kNeedsRefillCue = "GT-worker-water-needs-refill";

  StatusType statusType = StatusType::water;
  engine::Ref<engine::GameObject> highlight;  // the refill-request marker
  engine::Ref<engine::Image> fill;            // the gauge
  float timeToEmpty = 0;                      // seconds from full to empty
  float workEfficiencyWhileEmpty = 1;         // factor on speeds and work efficiency while empty
  engine::Ref<engine::ParticleSystem> ps;     // refill splash
  float startingMoveSpeed = 0;
  float startingRideSpeed = 0;
  float startingWorkEfficiency = 0;
  float currentAmount = 0;  // 0 to 1
  bool empty = false;       // the slowdown is applied
  engine::Ref<Worker> myWorker;
  float timeFromRefill = 0;  // seconds left before the splash stops
  bool soundStarted = false; // the current splash came from a water station

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // Called by water stations (reffilingFromStation true, with start and end sounds) and by the
  // water carrier.
  void FillAmount(float amount, bool reffilingFromStation);

 protected:
  void LoverWorkerEfficiency();
  void ResetWorkerEfficiency();

 private:
  void ShowGauge(float amount);
  // Set when an immune worker drops the need: it is destroyed only at the end of the frame, and
  // must not slow the worker down before then.
  bool dropped_ = false;
};

// The water need of levels where workers get thirsty.
class StatusWater : public WorkerStatus {
  RB_COMPONENT(StatusWater)
};

std::span<const std::string_view> EnumNames(WorkerStatus::StatusType);

}  // namespace game
