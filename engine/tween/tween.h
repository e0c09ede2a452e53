#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;

// How a tween with several loops plays them: each from the start again, or back and forth.
enum class LoopType : std::int32_t { Restart, Yoyo };
inline constexpr std::array<std::string_view, 2> kLoopTypeNames = {"Restart", "Yoyo"};
inline std::span<const std::string_view> EnumNames(LoopType) { return kLoopTypeNames; }

// The value a tween animates. Begin reads the start value when the tween starts (after its
// delay, so a value changed during the delay is picked up); Apply writes the value at eased
// progress k, where k 0 and 1 give the start and end values exactly.
class TweenTrack {
 public:
  virtual ~TweenTrack() = default;
  virtual void Begin() = 0;
  virtual void Apply(float k) = 0;
};

namespace detail {
struct TweenState;

inline float Interpolate(float a, float b, float k) { return a + (b - a) * k; }
inline Vec2 Interpolate(Vec2 a, Vec2 b, float k) { return a + (b - a) * k; }
inline Vec3 Interpolate(Vec3 a, Vec3 b, float k) { return Vec3::Lerp(a, b, k); }
inline Color Interpolate(Color a, Color b, float k) { return Color::Lerp(a, b, k); }

// A value reached through a getter and a setter.
template <class T>
class ValueTrack final : public TweenTrack {
 public:
  ValueTrack(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
  void Begin() override { from_ = getter_(); }
  void Apply(float k) override { setter_(k == 1 ? end_ : k == 0 ? from_ : Interpolate(from_, end_, k)); }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T from_{};
  T end_;
};
}  // namespace detail

// A handle to a running tween. It stays safe to use after the tween has ended (calls on it do
// nothing then). Settings are meant to be made right after creation, before the first frame.
class Tween {
 public:
  Tween() = default;

  Tween& SetDelay(float seconds);
  // Tweens ease out (quadratic) unless told otherwise.
  Tween& SetEase(Ease ease);
  // count plays in all: 1 (or 0) plays once, -1 (any negative) loops until killed. With Yoyo
  // every second play runs backwards, so an even count ends on the start value.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Called once after the last loop; never for a killed tween or an endless one.
  Tween& OnComplete(std::function<void()> callback);

  // Stops the tween where it is, without its completion callback.
  void Kill();
  // Neither finished nor killed (a tween still in its delay counts as active).
  bool IsActive() const;

 private:
  friend class TweenSystem;
  explicit Tween(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  std::weak_ptr<detail::TweenState> state_;
};

// The per-runtime tween and delayed-call scheduler. It advances at the tween stage of the frame
// by the unscaled frame time, so interface animation plays on while the game is paused. A tween
// or call created during a frame first advances in the next frame, so its delay and duration
// count from the frame after the one that asked for it.
class TweenSystem final : public RuntimeSystem {
 public:
  TweenSystem();
  ~TweenSystem() override;

  // target: the object the tween belongs to (Kill, IsTweening; may be null).
  // guard: the object whose data the track touches; the tween ends silently once it is gone.
  Tween Start(Object* target, Object* guard, std::unique_ptr<TweenTrack> track, float duration);
  // Kills every tween whose target or guard is this object.
  void Kill(const Object* target);
  bool IsTweening(const Object* target) const;
  std::size_t ActiveCount() const;

  // Runs callback after seconds of real time. Ids count up from 1 and are never reused, so a
  // stale id cannot cancel a later call. With an owner, the call is dropped if the owner is
  // destroyed first. Delayed calls are not tweens: Kill and IsTweening do not see them.
  std::int64_t DelayedCall(float seconds, std::function<void()> callback, Object* owner = nullptr);
  // No effect for an id that has fired, was killed or was never given out.
  void KillDelayedCall(std::int64_t id);
  bool IsDelayedCallPending(std::int64_t id) const;

  void LateFrame() override;

 private:
  struct PendingCall {
    std::int64_t id = 0;
    double seconds = 0;
    double elapsed = 0;
    std::function<void()> callback;
    bool owned = false;
    Ref<Object> owner;
    std::int64_t bornFrame = -1;
    bool done = false;
  };

  static std::int64_t BirthFrame();
  void AdvanceTweens(float dt);
  void FireDelayedCalls(float dt);

  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  std::vector<PendingCall> calls_;
  std::int64_t nextCallId_ = 1;
};

// The tween package's entry points on the current runtime.
class Tweens {
 public:
  // Animates a value through a getter and a setter (float, Vec2, Vec3 or Color); the type
  // comes from `end`.
  template <class T>
  static Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    return Start(target, target, std::make_unique<detail::ValueTrack<T>>(std::move(getter), std::move(setter), end),
                 duration);
  }
  static Tween Start(Object* target, Object* guard, std::unique_ptr<TweenTrack> track, float duration);

  static void Kill(const Object* target);
  static bool IsTweening(const Object* target);

  static std::int64_t DelayedCall(float seconds, std::function<void()> callback, Object* owner = nullptr);
  static void KillDelayedCall(std::int64_t id);

 private:
  static TweenSystem* System();
};

// Transform shortcuts; each tween belongs to the transform's GameObject.
Tween TweenLocalPosition(Transform& transform, Vec3 to, float duration);
Tween TweenPosition(Transform& transform, Vec3 worldTo, float duration);
Tween TweenLocalRotation(Transform& transform, Vec3 eulerTo, float duration);
Tween TweenLocalScale(Transform& transform, Vec3 to, float duration);

}  // namespace engine
