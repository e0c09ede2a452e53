#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

Component::~Component() = default;

// Marks the most derived class, so an override that calls this base version would get its own
// class marked as not using Update.
void Component::Update() { component_types::MarkUnused(classId(), component_types::Hook::Update); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (Runtime::HasCurrent()) {
    Runtime::Current().ActivityChanged();
    if (enabled) Runtime::Current().MayStart(*this);
  }
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
  auto& runtime = Runtime::Current();
  if (enabled) {
    runtime.ActivateComponents(*gameObject_);
  } else {
    runtime.DisableComponent(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Warning(std::string("cannot start a routine on inactive '") + (gameObject_ ? gameObject_->name() : "") + "'");
    return {};
  }
  PruneRoutines();
  auto control = Runtime::Current().routines().Start(std::move(routine), this);
  if (!control) return {};
  // A routine that finished during its first run needs no tracking.
  if (!control->finished) routines_.push_back(control);
  return RoutineHandle(control);
}

void Component::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Component::StopAllRoutines() {
  // The flag lives in the shared control, so it outlasts the list being cleared.
  for (auto& control : routines_) control->stopped = true;
  routines_.clear();
}

bool Component::HasRunningRoutines() const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [](const auto& c) { return !c->stopped && !c->finished; });
}

void Component::PruneRoutines() {
  std::erase_if(routines_, [](const auto& c) { return c->stopped || c->finished; });
}

}  // namespace engine
