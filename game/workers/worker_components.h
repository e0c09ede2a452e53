#pragma once

namespace game {

// Registers the worker component types with the component registry.
void RegisterWorkerComponents();

}  // namespace game
