#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/workers/water_need.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
}  // namespace engine

namespace game {

class Worker;

// A worker's need (water, in practice) on screen: the WaterNeed it is built on drains and refills;
// this component shows the gauge, the refill marker and the splash, plays the cues and applies
// the slowdown to the worker. It sits under the worker's canvas; at set-up it tells the worker
// about itself, and an immune worker drops it.
class WorkerStatus : public engine::Component, public WaterNeed {
  RB_COMPONENT(WorkerStatus)

 public:
  enum class StatusType : std::int32_t { none = 0, water = 1, all = 2 };

  static constexpr std::string_view kRefillStartCue = "GT-worker-water-refill-start";
  static constexpr std::string_view kRefillEndCue = "GT-worker-water-refill-end";
  static constexpr std::string_view kNeedsRefillCue = "GT-worker-water-needs-refill";

  StatusType statusType = StatusType::water;
  engine::Ref<engine::GameObject> highlight;  // the refill-request marker
  engine::Ref<engine::Image> fill;            // the gauge
  engine::Ref<engine::ParticleSystem> ps;     // refill splash
  engine::Ref<Worker> myWorker;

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
  void SetPace(const WorkerPace& pace);
  // Set when an immune worker drops the need: it is destroyed only at the end of the frame, and
  // must not slow the worker down before then.
  bool dropped_ = false;
};

// The water need of levels where workers get thirsty.
class StatusWater : public WorkerStatus {
  RB_COMPONENT(StatusWater)
};

inline constexpr std::array<std::string_view, 3> kStatusTypeNames = {"none", "water", "all"};
inline std::span<const std::string_view> EnumNames(WorkerStatus::StatusType) { return kStatusTypeNames; }

}  // namespace game
