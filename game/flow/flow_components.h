#pragma once

namespace game {

// Registers the level-flow component types.
void RegisterFlowComponents();

}  // namespace game
