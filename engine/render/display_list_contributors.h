#pragma once

#include <functional>

#include "engine/render/display_list.h"

namespace engine {

class Camera;

// Layers drawn over the world, such as the interface, append their own commands here. After the
// world's renderers are in the list, every contributor is called with the list and the frame's
// camera (null when there is none), lowest priority first, in registration order among equals;
// each one appends what it draws on top of everything before it.
//
// The registry belongs to the program, not to a runtime: register once (for example when the
// library registers its components) and read the current runtime's state inside the callback.
// A contributor that throws is logged and the frame goes on.
class DisplayListContributors {
 public:
  using Contributor = std::function<void(DisplayList&, const Camera*)>;

  // Returns an id for Remove.
  static int Add(int priority, Contributor contributor);
  static void Remove(int id);
  static void Contribute(DisplayList& list, const Camera* camera);
};

}  // namespace engine
