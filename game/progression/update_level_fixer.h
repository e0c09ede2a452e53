#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace game {

// A one-time move of the player's progress after levels were inserted into the sequence: a
// player who had reached `startingLevel` finds each level of `pushTo` from the third on holding
// what the level before it held. The saved key named by `currentUpdate` marks it as done.
class UpdateLevelFixer : public engine::Component {
  RB_COMPONENT(UpdateLevelFixer)

 public:
  static constexpr const char* kBoughtItems = "BoughtItems";
  static constexpr const char* kBenchItems = "BenchItems";

  std::string currentUpdate;
  std::string startingLevel;
  std::vector<std::string> pushTo;  // level names in map order

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  // False when this migration had already run.
  bool Migrate();
};

}  // namespace game
