#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// Frame clocks are doubles summed frame by frame; allow for their rounding when comparing.
constexpr double kTimeEpsilon = 1e-9;

// A condition that throws is logged and counts as met, so its routine goes on.
bool ConditionHolds(const std::function<bool()>& predicate) {
  try {
    return !predicate || predicate();
  } catch (const std::exception& e) {
    Log::Error(std::string("routine condition failed: ") + e.what());
    return true;
  }
}

// Whether a routine's wait is over; every wait lasts at least one frame.
bool Ready(const Routine::promise_type& promise) {
  const RoutineWait& wait = promise.wait;
  if (Time::frameCount <= wait.frame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::Frame: return true;
    case RoutineWait::Kind::Seconds: return Time::time + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::Realtime: return Time::realtimeSinceStartup + kTimeEpsilon >= wait.until;
    case RoutineWait::Kind::Until: return ConditionHolds(promise.predicate);
    case RoutineWait::Kind::FixedStep:
    case RoutineWait::Kind::None: return false;
  }
  return false;
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown to recover the type of the current exception. The error ends this routine but does
    // not reach the scheduler's loop.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed with an unknown error");
  }
  control->finished = true;
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    // Empties the source, so the coroutine frame has one owner and is destroyed once.
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineWait detail::BeginWait(RoutineWait::Kind kind) {
  RoutineWait wait;
  wait.kind = kind;
  wait.frame = Time::frameCount;
  wait.fixedStep = Time::fixedStepCount;
  return wait;
}

detail::WaitAwaiter<RoutineWait::Kind::Seconds> WaitSeconds(double seconds) {
  auto wait = detail::BeginWait(RoutineWait::Kind::Seconds);
  wait.until = Time::time + seconds;
  return {wait};
}

detail::WaitAwaiter<RoutineWait::Kind::Realtime> WaitRealtime(double seconds) {
  auto wait = detail::BeginWait(RoutineWait::Kind::Realtime);
  wait.until = Time::realtimeSinceStartup + seconds;
  return {wait};
}

detail::WaitAwaiter<RoutineWait::Kind::Frame> NextFrame() { return {detail::BeginWait(RoutineWait::Kind::Frame)}; }

detail::WaitAwaiter<RoutineWait::Kind::FixedStep> NextFixedStep() {
  return {detail::BeginWait(RoutineWait::Kind::FixedStep)};
}

detail::WaitAwaiter<RoutineWait::Kind::Until> WaitUntil(std::function<bool()> predicate) {
  return {detail::BeginWait(RoutineWait::Kind::Until), std::move(predicate)};
}

RoutineScheduler::~RoutineScheduler() {
  for (auto h : routines_) h.destroy();
}

std::shared_ptr<RoutineControl> RoutineScheduler::Start(Routine routine, Component* owner) {
  // From here the scheduler, not the Routine object, must destroy the handle.
  auto h = routine.Release();
  if (!h) return nullptr;
  auto control = h.promise().control;
  control->owner = owner;
  routines_.push_back(h);
  // The first stretch runs inside Start, so the routine may already be finished when the caller
  // gets the control.
  Resume(h);
  return control;
}

void RoutineScheduler::Resume(Routine::Handle h) {
  auto& control = *h.promise().control;
  // Marks the frame as executing, which keeps Compact from destroying it.
  control.running = true;
  h.resume();
  control.running = false;
  if (h.done()) control.finished = true;
}

void RoutineScheduler::ResumeFixedStep() {
  // Routines started during this pass are not resumed by it: size is taken first.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Copied out of the vector, because the routine may start another one and make routines_
    // reallocate.
    auto h = routines_[i];
    auto& promise = h.promise();
    if (promise.control->stopped || promise.control->finished) continue;
    if (promise.wait.kind == RoutineWait::Kind::FixedStep && Time::fixedStepCount > promise.wait.fixedStep) Resume(h);
  }
  Compact();
}

void RoutineScheduler::ResumeFrame() {
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    auto h = routines_[i];
    auto& promise = h.promise();
    if (promise.control->stopped || promise.control->finished) continue;
    if (Ready(promise)) Resume(h);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  auto keep = std::remove_if(routines_.begin(), routines_.end(), [](Routine::Handle h) {
    auto& control = *h.promise().control;
    // A running coroutine must not be destroyed, so one that was stopped from inside stays until a
    // later pass.
    if ((control.stopped || control.finished) && !control.running) {
      // Lets holders of the control see that a stopped routine has ended. Set before destroy,
      // which may release the last reference to the control.
      control.finished = true;
      h.destroy();
      return true;
    }
    return false;
  });
  routines_.erase(keep, routines_.end());
}

}  // namespace engine
