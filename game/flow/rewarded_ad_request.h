#pragma once

#include <functional>

#include "engine/core/object.h"

namespace game {

// A rewarded ad at the watch-ad button's location, asked for on behalf of a scene object: the
// finish screen's gems, the shop's ad reward. The answer comes once, on a later frame, and only
// while the asking object still exists; a screen closed in the meantime is simply not called.
class RewardedAdRequest {
 public:
  using OnAdFinished = std::function<void(bool completed)>;

  // Whether an ad could be shown now (offer the button only then).
  static bool Available();

  // Starts an ad. False when none could start: then `onFinished` is never called, and the caller
  // tells the child that no ad is available.
  static bool Show(const engine::Ref<engine::Object>& owner, OnAdFinished onFinished);

  // The same with a member of the owner: `Show(this, &ShopManager::AdWatched)`.
  template <class T>
  static bool Show(T* owner, void (T::*onFinished)(bool)) {
    engine::Ref<T> self(owner);
    return Show(engine::Ref<engine::Object>(owner), [self, onFinished](bool completed) {
      if (T* alive = self.get()) (alive->*onFinished)(completed);
    });
  }
};

}  // namespace game
