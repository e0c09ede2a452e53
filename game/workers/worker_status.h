#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

class Worker;

// A worker's need (water, in practice). It sits under the worker's canvas; at set-up it tells the
// worker about itself, and an immune worker drops it at once.
class WorkerStatus : public engine::Component {
  RB_COMPONENT(WorkerStatus)

 public:
  enum class StatusType : std::int32_t { none = 0, water = 1, all = 2 };

  StatusType statusType = StatusType::water;
  engine::Ref<Worker> myWorker;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
};

// The water need of levels where workers get thirsty.
class StatusWater : public WorkerStatus {
  RB_COMPONENT(StatusWater)
};

std::span<const std::string_view> EnumNames(WorkerStatus::StatusType);

}  // namespace game
