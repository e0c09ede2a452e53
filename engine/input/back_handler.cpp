/*
 * Asks the handlers in reverse of the order found and stops at the first that accepts.
 */
#include "engine/input/back_handler.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace engine {

bool SendBack() {
  auto handlers = FindObjectsOfType<BackHandler>();
  return std::any_of(handlers.rbegin(), handlers.rend(), [](BackHandler* h) { return h->OnBack(); });
}

}  // namespace engine
