/*
 * IsShortcutAvaiable looks for a pair of stations in either order. ReplaceStation rewrites the
 * same list one end at a time, until no shortcut names the old station.
 */
#include "game/world/shortcut_controller.h"

#include "engine/core/game_object.h"
#include "game/world/station.h"

namespace game {

void ShortcutController::Shortcut::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, station1);
  RB_FIELD(v, station2);
}

void ShortcutController::Fields(engine::FieldVisitor& v) { RB_FIELD(v, shortcuts); }

bool ShortcutController::IsShortcutAvaiable(const Station* startStation, const Station* endStation) const {
  for (const auto& shortcut : shortcuts) {
    const Station* a = shortcut.station1.get();
    const Station* b = shortcut.station2.get();
    if ((a == startStation && b == endStation) || (a == endStation && b == startStation)) return true;
  }
  return false;
}

void ShortcutController::ReplaceStation(const Station* stationToReplace, Station* stationToReplaceTo) {
  if (stationToReplace == stationToReplaceTo) return;  // nothing to do, and the scan would never end
  // The pointer to member lets one scan serve both ends; -1 means no shortcut names the station
  // there.
  auto firstWhere = [this, stationToReplace](engine::Ref<Station> Shortcut::*end) {
    for (std::size_t i = 0; i < shortcuts.size(); ++i)
      if (shortcuts[i].*end == stationToReplace) return static_cast<std::ptrdiff_t>(i);
    return static_cast<std::ptrdiff_t>(-1);
  };
  // A first end naming the station is replaced before any second end, wherever it stands.
  for (;;) {
    // Replacing A with X in C-A, A-B moves A-B first, giving X-B, C-X.
    std::ptrdiff_t index = firstWhere(&Shortcut::station1);
    engine::Ref<Station> Shortcut::*end = &Shortcut::station1;
    if (index < 0) {
      index = firstWhere(&Shortcut::station2);
      end = &Shortcut::station2;
    }
    if (index < 0) return;
    // Copied because erase removes the entry from the list.
    Shortcut shortcut = shortcuts[static_cast<std::size_t>(index)];
    shortcut.*end = stationToReplaceTo;
    shortcuts.erase(shortcuts.begin() + index);
    // Each pass removes one mention of the old station, so the loop ends; a shortcut naming it at
    // both ends moves twice.
    shortcuts.push_back(shortcut);
  }
}

}  // namespace game
