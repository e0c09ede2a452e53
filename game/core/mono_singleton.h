#pragma once

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace game {

// A component of which one instance per scene is reached globally. The first instance created
// registers; a later one destroys its whole object. A destroyed instance counts as none, so the
// next scene's instance registers without any clearing.
template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T* instance() { return instance_.get(); }

  void Awake() final {
    if (instance_) {
      engine::Destroy(gameObject());
      return;
    }
    instance_ = engine::Ref<T>(static_cast<T*>(this));
    SingletonAwake();
  }

 protected:
  // The creation hook of the registered instance; a duplicate never gets here, so it cannot
  // touch the level before it is gone.
  virtual void SingletonAwake() {}

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace game
