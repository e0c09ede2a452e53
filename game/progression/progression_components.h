#pragma once

namespace game {

// The level map, items and currency components by the names scene files use.
void RegisterProgressionComponents();

}  // namespace game
