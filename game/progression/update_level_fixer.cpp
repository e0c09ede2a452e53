/*
 * Carries saved map progress over to a longer level sequence, once per migration key. Start runs
 * Migrate, which checks the key, copies unlock flags and stars pair by pair, then copies the
 * bought items to the bench key.
 */
#include "game/progression/update_level_fixer.h"

#include "engine/core/log.h"
#include "game/progression/map_rules.h"
#include "sdk/core/saved_data.h"

namespace game {

using Plumkin::SavedData;

void UpdateLevelFixer::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, currentUpdate);
  RB_FIELD(v, startingLevel);
  RB_FIELD(v, pushTo);
}

void UpdateLevelFixer::Start() { Migrate(); }

bool UpdateLevelFixer::Migrate() {
  // Without a key of its own the migration could not remember it ran, and would run every visit.
  if (currentUpdate.empty()) {
    engine::Log::Warning("UpdateLevelFixer: no currentUpdate key; the migration does not run");
    return false;
  }
  if (SavedData::GetInt(currentUpdate, 0) != 0) return false;
  SavedData::SetInt(currentUpdate, 1);
  if (SavedData::GetInt(MapKeys::Unlocked(startingLevel), 0) == 1) {
    // One pair's target can be another pair's source, so the order of the pairs decides whether a
    // level's old value is read before it is overwritten.
    for (const auto& [from, to] : ProgressMoves(pushTo)) {
      SavedData::SetInt(MapKeys::Unlocked(to), SavedData::GetInt(MapKeys::Unlocked(from), 0));
      SavedData::SetInt(MapKeys::Stars(to), SavedData::GetInt(MapKeys::Stars(from), MapKeys::kNeverWon));
    }
  }
  SavedData::SetString(kBenchItems, SavedData::GetString(kBoughtItems, ""));
  return true;
}

}  // namespace game
