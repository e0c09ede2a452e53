/*
 * Runs tweens and delayed calls, with one pass over each per frame. Start and DelayedCall append
 * an entry; LateFrame adds the frame time to the entries, lets them act once their time has come
 * and removes the ended ones. Ending is a done flag, and entries are erased only after a pass, so
 * callbacks can start and kill things during the walk. tweens_ owns the states, and a Tween handle
 * holds a weak pointer that finds nothing once the state is erased. Tweens forwards to the system
 * of the current runtime.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace detail {

struct TweenState {
  Ref<Object> target;
  Ref<Object> guard;
  // An empty Ref could mean never set or since destroyed. These two flags keep the cases apart, so
  // a tween made without a target is not taken for one that lost it.
  bool hasTarget = false;
  bool hasGuard = false;
  std::unique_ptr<TweenTrack> track;
  double duration = 0;
  double delay = 0;
  double elapsed = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  std::function<void()> onComplete;
  std::int64_t bornFrame = -1;
  bool started = false;
  bool done = false;  // finished or killed

  bool Lost() const { return (hasTarget && !target) || (hasGuard && !guard); }
  bool Live() const { return !done && !Lost(); }
  bool BelongsTo(const Object* o) const { return (hasTarget && target.get() == o) || (hasGuard && guard.get() == o); }
};

}  // namespace detail

namespace {

using detail::TweenState;

// Frame times are floats summed into doubles; this absorbs their rounding at the end of a span.
constexpr double kEpsilon = 1e-6;

// Keeps an exception from f inside the pass, where it would otherwise cut off the remaining
// entries and skip the erase. The result lets the caller end the tween or hold back its completion
// callback.
template <class F>
bool Guarded(const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("tween ") + what + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string("tween ") + what + " failed");
  }
  return false;
}

// Eased progress of a started tween `local` seconds after its delay, before its end.
float Progress(const TweenState& s, double local) {
  // With a duration of 2 and local 2.5, plays is 1.25, loop 1 and fraction 0.25; under Yoyo play 1
  // runs backwards, so 0.75 is eased. A zero duration never gets here, since AdvanceTweens
  // finishes such a tween first.
  double plays = local / s.duration;
  double loop = std::floor(plays);
  float fraction = static_cast<float>(plays - loop);
  bool backwards = s.loopType == LoopType::Yoyo && static_cast<std::int64_t>(loop) % 2 == 1;
  return Evaluate(s.ease, backwards ? 1 - fraction : fraction);
}

// The value a finite tween ends on: a Yoyo with an even number of plays ends where it began.
float FinalProgress(const TweenState& s) {
  // A tween with loops -1 and zero duration also finishes through here, and gets 1.
  return s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0 ? 0.f : 1.f;
}

}  // namespace

// ---- Tween ----

Tween& Tween::SetDelay(float seconds) {
  if (auto s = state_.lock()) s->delay = std::max(0.f, seconds);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (auto s = state_.lock()) s->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto s = state_.lock()) {
    // Stored as -1 or as at least 1: -5 becomes -1, 0 becomes 1 and 3 stays 3.
    s->loops = count < 0 ? -1 : std::max(1, count);
    s->loopType = type;
  }
  return *this;
}

// There is one slot, so a second call replaces the first callback.
Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto s = state_.lock()) s->onComplete = std::move(callback);
  return *this;
}

// Only marks the state; the entry itself is dropped at the end of the next tween pass.
void Tween::Kill() {
  if (auto s = state_.lock()) s->done = true;
}

bool Tween::IsActive() const {
  auto s = state_.lock();
  return s && s->Live();
}

// ---- TweenSystem ----

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

std::int64_t TweenSystem::BirthFrame() {
  // The value -1 stands for no frame, so entries made outside a frame advance in the very next
  // pass, while those made inside one sit out that frame's pass.
  return Runtime::HasCurrent() && Runtime::Current().InFrame() ? Time::frameCount : -1;
}

Tween TweenSystem::Start(Object* target, Object* guard, std::unique_ptr<TweenTrack> track, float duration) {
  if (!track) return {};
  auto s = std::make_shared<TweenState>();
  s->target = Ref<Object>(target);
  s->hasTarget = target != nullptr;
  s->guard = Ref<Object>(guard);
  s->hasGuard = guard != nullptr;
  s->track = std::move(track);
  s->duration = std::max(0.f, duration);
  s->bornFrame = BirthFrame();
  tweens_.push_back(s);
  return Tween(s);
}

void TweenSystem::Kill(const Object* target) {
  if (!target) return;
  for (auto& s : tweens_)
    if (s->BelongsTo(target)) s->done = true;
}

bool TweenSystem::IsTweening(const Object* target) const {
  if (!target) return false;
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& s) { return s->Live() && s->BelongsTo(target); });
}

std::size_t TweenSystem::ActiveCount() const {
  // Ended tweens stay in the vector until the next pass, so its size could be too high.
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return s->Live(); }));
}

void TweenSystem::LateFrame() {
  // Tweens go first, so a delayed call that fires this frame sees the values they have just
  // written.
  AdvanceTweens(Time::unscaledDeltaTime);
  FireDelayedCalls(Time::unscaledDeltaTime);
}

void TweenSystem::AdvanceTweens(float dt) {
  // Callbacks may start or kill tweens: walk the ones that existed when the pass began, by
  // index, holding each one while it runs.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenState> s = tweens_[i];
    if (s->done) continue;
    // Checked before the track is used, so a tween whose object is already gone does not call its
    // getter or setter.
    if (s->Lost()) {
      s->done = true;
      continue;
    }
    if (s->bornFrame == Time::frameCount) continue;
    s->elapsed += dt;
    if (s->elapsed + kEpsilon < s->delay) continue;
    if (!s->started) {
      s->started = true;
      // A failed Begin ends the tween with no Apply and no completion callback.
      if (!Guarded("start", [&] { s->track->Begin(); })) {
        s->done = true;
        continue;
      }
    }
    // The delay may be reached within kEpsilon with elapsed still just short of it.
    const double local = std::max(0.0, s->elapsed - s->delay);
    // Endless looping with zero duration would make Progress divide by zero, so it is treated as
    // finite; duration * loops is then zero and the tween finishes as soon as its delay is over.
    const bool endless = s->loops < 0 && s->duration > 0;
    // A duration of 0.5 with 3 loops ends at local 1.5. Any time beyond that is dropped, and the
    // track goes straight to its exact final value.
    if (!endless && local + kEpsilon >= s->duration * s->loops) {
      // Set before Apply and the callback, so code run from them already sees this tween as
      // inactive.
      s->done = true;
      if (Guarded("update", [&] { s->track->Apply(FinalProgress(*s)); }) && s->onComplete) {
        // Moved out first, so a callback that sets OnComplete on its own handle does not replace
        // the function being run.
        auto callback = std::move(s->onComplete);
        Guarded("completion callback", callback);
      }
      continue;
    }
    if (!Guarded("update", [&] { s->track->Apply(Progress(*s, local)); })) s->done = true;
  }
  std::erase_if(tweens_, [](const auto& s) { return s->done; });
}

// ---- Delayed calls ----

std::int64_t TweenSystem::DelayedCall(float seconds, std::function<void()> callback, Object* owner) {
  PendingCall call;
  call.id = nextCallId_++;
  call.seconds = std::max(0.f, seconds);
  call.callback = std::move(callback);
  // Tells a call made without an owner from one whose owner has been destroyed.
  call.owned = owner != nullptr;
  call.owner = Ref<Object>(owner);
  call.bornFrame = BirthFrame();
  calls_.push_back(std::move(call));
  return calls_.back().id;
}

void TweenSystem::KillDelayedCall(std::int64_t id) {
  for (auto& call : calls_)
    if (call.id == id) call.done = true;
}

bool TweenSystem::IsDelayedCallPending(std::int64_t id) const {
  // A call whose owner is gone stops being pending at once, before the next pass drops it.
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const PendingCall& c) { return c.id == id && !c.done && (!c.owned || c.owner); });
}

void TweenSystem::FireDelayedCalls(float dt) {
  // Calls added by a callback land past count and wait for a later pass, even with zero seconds.
  const std::size_t count = calls_.size();
  for (std::size_t i = 0; i < count; ++i) {
    PendingCall& call = calls_[i];
    if (call.done || call.bornFrame == Time::frameCount) continue;
    if (call.owned && !call.owner) {
      call.done = true;
      continue;
    }
    call.elapsed += dt;
    if (call.elapsed + kEpsilon < call.seconds) continue;
    // Marked before the callback runs, because the reference may dangle afterwards and because the
    // callback then sees its own id as no longer pending.
    call.done = true;
    // The callback may add calls, which can move the vector: take it out first.
    auto callback = std::move(call.callback);
    if (callback) Guarded("delayed call", callback);
  }
  std::erase_if(calls_, [](const PendingCall& c) { return c.done; });
}

// ---- Tweens ----

TweenSystem* Tweens::System() {
  // Without a runtime the entry points only log: Start gives an empty handle, IsTweening false and
  // DelayedCall 0.
  if (!Runtime::HasCurrent()) {
    Log::Error("tweens need a running runtime");
    return nullptr;
  }
  return &Runtime::Current().System<TweenSystem>();
}

Tween Tweens::Start(Object* target, Object* guard, std::unique_ptr<TweenTrack> track, float duration) {
  auto* system = System();
  return system ? system->Start(target, guard, std::move(track), duration) : Tween();
}

void Tweens::Kill(const Object* target) {
  if (auto* system = System()) system->Kill(target);
}

bool Tweens::IsTweening(const Object* target) {
  auto* system = System();
  return system && system->IsTweening(target);
}

std::int64_t Tweens::DelayedCall(float seconds, std::function<void()> callback, Object* owner) {
  auto* system = System();
  // Real ids start at 1, so passing this 0 to KillDelayedCall matches no call.
  return system ? system->DelayedCall(seconds, std::move(callback), owner) : 0;
}

void Tweens::KillDelayedCall(std::int64_t id) {
  if (auto* system = System()) system->KillDelayedCall(id);
}

// ---- Transform shortcuts ----

namespace {

Tween TransformTween(Transform& t, Vec3 Transform::*field, Vec3 to, float duration) {
  // The lambdas hold a bare pointer to the Transform. Tweens::To makes the GameObject both target
  // and guard, so the tween ends once that object is gone.
  Transform* transform = &t;
  return Tweens::To<Vec3>(
      t.gameObject(), [transform, field] { return transform->*field; },
      [transform, field](Vec3 v) { transform->*field = v; }, to, duration);
}

}  // namespace

Tween TweenLocalPosition(Transform& t, Vec3 to, float duration) {
  return TransformTween(t, &Transform::localPosition, to, duration);
}

Tween TweenPosition(Transform& t, Vec3 worldTo, float duration) {
  Transform* transform = &t;
  // Goes through position and SetPosition instead of a field, so start and end are both
  // world-space points.
  return Tweens::To<Vec3>(
      t.gameObject(), [transform] { return transform->position(); }, [transform](Vec3 v) { transform->SetPosition(v); },
      worldTo, duration);
}

Tween TweenLocalRotation(Transform& t, Vec3 eulerTo, float duration) {
  // The angles are blended as plain numbers, not along the shorter turn: from 350 to 10, eased
  // progress 0.5 gives 180.
  return TransformTween(t, &Transform::localEulerAngles, eulerTo, duration);
}

Tween TweenLocalScale(Transform& t, Vec3 to, float duration) {
  return TransformTween(t, &Transform::localScale, to, duration);
}

}  // namespace engine
