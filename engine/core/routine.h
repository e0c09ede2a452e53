#pragma once

#include "engine/core/coroutine.h"
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <vector>

namespace engine {

class Component;

// Shared between a running routine and the handles to it.
struct RoutineControl {
  bool stopped = false;
  bool finished = false;
  bool running = false;  // inside resume(); a stop then only takes effect at the next wait
  Component* owner = nullptr;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, Frame, Seconds, Realtime, FixedStep, Until };
  Kind kind = Kind::None;
  std::int64_t frame = 0;       // frame in which the wait began; resumes in a later frame
  std::int64_t fixedStep = 0;   // fixed step count when the wait began
  double until = 0;             // game or real time to wait for
};

// A resumable task: write it as a coroutine member function that takes its arguments by value,
// returns Routine and co_awaits one of the waits below. Start it with Component::StartRoutine.
class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineControl> control = std::make_shared<RoutineControl>();
    RoutineWait wait;
    std::function<bool()> predicate;  // what a WaitUntil waits for; empty for the other waits
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Identifies a started routine; empty handles are harmless to stop.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineControl> control) : control_(std::move(control)) {}
  bool IsRunning() const { return control_ && !control_->stopped && !control_->finished; }
  void Stop() {
    if (control_) control_->stopped = true;
  }
  explicit operator bool() const { return control_ != nullptr; }

 private:
  std::shared_ptr<RoutineControl> control_;
};

namespace detail {
template <RoutineWait::Kind K>
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    auto& promise = h.promise();
    promise.wait = wait;
    if (promise.predicate) promise.predicate = nullptr;  // an earlier condition lets go of what it holds
  }
  void await_resume() const noexcept {}
};
// A condition wait hands its predicate over as well; the other waits carry no function to move.
template <>
struct WaitAwaiter<RoutineWait::Kind::Until> {
  RoutineWait wait;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = wait;
    h.promise().predicate = std::move(predicate);
  }
  void await_resume() const noexcept {}
};
RoutineWait BeginWait(RoutineWait::Kind kind);
}  // namespace detail

// Waits: game-time seconds (stand still while the time scale is 0), real-time seconds, one
// frame, one fixed step, or until the predicate holds. Every wait lasts at least one frame.
detail::WaitAwaiter<RoutineWait::Kind::Seconds> WaitSeconds(double seconds);
detail::WaitAwaiter<RoutineWait::Kind::Realtime> WaitRealtime(double seconds);
detail::WaitAwaiter<RoutineWait::Kind::Frame> NextFrame();
detail::WaitAwaiter<RoutineWait::Kind::FixedStep> NextFixedStep();
detail::WaitAwaiter<RoutineWait::Kind::Until> WaitUntil(std::function<bool()> predicate);

// Resumes routines at their points in the frame; owned by the runtime.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  std::shared_ptr<RoutineControl> Start(Routine routine, Component* owner);
  void ResumeFixedStep();
  void ResumeFrame();
  std::size_t Count() const { return routines_.size(); }

 private:
  static void Resume(Routine::Handle h);
  void Compact();

  std::vector<Routine::Handle> routines_;
};

}  // namespace engine
