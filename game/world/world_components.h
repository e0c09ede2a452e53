#pragma once

namespace game {

// Registers the level-world component types (catalogue, stations, ledgers, sites, managers).
void RegisterWorldComponents();

}  // namespace game
