#pragma once

namespace game {

// Registers the presentation component types with the component registry.
void RegisterPresentationComponents();

}  // namespace game
