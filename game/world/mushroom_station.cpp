/*
 * Each GrowMushroom call starts a routine that advances the step and its label, plays the cue, and
 * then either wins the level or widens the mushroom frame by frame to the step's target.
 */
#include "game/world/mushroom_station.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/flow/game_objective.h"
#include "game/presentation/sounds_controller.h"

namespace game {

void MushroomStation::Fields(engine::FieldVisitor& v) {
  StationFields(v);
  RB_FIELD(v, mushroom);
  RB_FIELD(v, growSteps);
  RB_FIELD(v, stageCounter);
  RB_FIELD(v, currentStep);
}

void MushroomStation::GrowMushroom() { StartRoutine(Growing()); }

engine::Routine MushroomStation::Growing() {
  currentStep += 1;
  // Always out of 5, whatever the number of steps.
  if (stageCounter) stageCounter->text = std::to_string(currentStep) + " / " + std::to_string(kShownSteps);
  // With three entries in growSteps, steps 1 and 2 grow the mushroom and step 3 is the last.
  const bool last = currentStep >= static_cast<std::int32_t>(growSteps.size());
  if (last) {
    if (auto* objective = GameObjective::instance()) StartRoutine(objective->DisplayWonCanvas());
  }
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(kGrowCue);
  // Leaving on the last step keeps the index below within growSteps.
  if (last || !mushroom) co_return;

  const float target = growSteps[static_cast<std::size_t>(currentStep)];
  // The gap is measured once, so growth is linear: from 1.0 to 1.5, add is 0.5 and the scale gains
  // 0.25 per second.
  const float add = target - mushroom->transform().localScale.x;
  // A step's growth takes 2 s.
  while (mushroom && mushroom->transform().localScale.x < target) {
    engine::Vec3& scale = mushroom->transform().localScale;
    const float step = add * engine::Time::deltaTime * 0.5f;
    scale = {scale.x + step, scale.y + step, 0};
    co_await engine::NextFrame();
  }
}

}  // namespace game
