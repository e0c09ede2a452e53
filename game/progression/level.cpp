/*
 * Drives one level button from the saved keys. Start settles the open state first, because both
 * ShowOpen and SetupStars depend on it. Unlock later switches the same visuals without touching
 * the stars, and a click arrives as a message that PlayLevel passes on to LevelSelection.
 */
#include "game/progression/level.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/progression/level_selection.h"
#include "game/progression/map_rules.h"
#include "game/world/star_counter.h"
#include "sdk/core/saved_data.h"

namespace game {

using Plumkin::SavedData;

void Level::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, alwaysUnlocked);
  RB_FIELD(v, levelName);
  RB_FIELD(v, levelButton);
  RB_FIELD(v, starImages);
  RB_FIELD(v, levelNumber);
  RB_FIELD(v, objectsAppearsWhenUnlocked);
  RB_FIELD(v, lockImage);
  RB_FIELD(v, currentStars);
  RB_FIELD(v, unlocked);
}

bool Level::SavedOpen() const {
  return LevelLook::From(alwaysUnlocked, SavedData::GetInt(MapKeys::Unlocked(levelName), 0),
                         SavedData::GetInt(MapKeys::Stars(levelName), MapKeys::kNeverWon))
      .unlocked;
}

// The flag stays false until Start unless set elsewhere, so the saved state answers for it; after
// Unlock the flag alone is enough.
bool Level::IsOpen() const { return unlocked || SavedOpen(); }

void Level::Start() {
  unlocked = SavedOpen();
  // A label that already has text keeps it.
  if (levelNumber && levelNumber->text.empty()) levelNumber->text = LevelNumberText(levelName);
  ShowOpen(unlocked);
  if (levelButton) SetupStars();
}

void Level::ShowOpen(bool open) {
  if (lockImage) lockImage->SetActive(!open);
  for (auto& object : objectsAppearsWhenUnlocked)
    if (object) object->SetActive(open);
  if (levelNumber) levelNumber->color = open ? kOpenNumber : kClosedNumber;
  if (levelButton) levelButton->interactable = open;
}

// Each call on a won level passes its stars to the StarCounter again. A win with two stars shows
// marks 0, 1 and 2.
void Level::SetupStars() {
  currentStars = SavedData::GetInt(MapKeys::Stars(levelName), MapKeys::kNeverWon);
  const LevelLook look{unlocked, currentStars};
  const std::size_t shown = look.MarksShown(starImages.size());
  for (std::size_t i = 0; i < starImages.size(); ++i)
    if (starImages[i]) starImages[i]->SetActive(i < shown);
  if (!look.won()) return;
  if (auto* total = StarCounter::instance()) total->ChangeStarAmount(look.StarsToTotal());
}

void Level::Unlock() {
  unlocked = true;
  ShowOpen(true);
}

void Level::OnMessage(std::string_view method, std::string_view) {
  if (method == "PlayLevel") PlayLevel();
}

void Level::PlayLevel() {
  // Checked here as well, since the message need not come from an interactable button.
  if (unlocked) LevelSelection::OpenLevel(levelName);
}

}  // namespace game
