#pragma once

namespace game {

// Registers the project, track and track-controller component types with the component registry.
void RegisterProjectComponents();

}  // namespace game
