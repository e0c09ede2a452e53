/*
 * Derives z from y, once in Start and again in Update for dynamic objects; y = 5 gives z = 0.5.
 * Correct uses myTransform untested, so Start must set it first.
 */
#include "game/presentation/z_pos_corrector.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {

void ZPosCorrector::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, updateInterval);
  RB_FIELD(v, dynamicObject);
  RB_FIELD(v, timePassed);
  RB_FIELD(v, myLastPosition);
}

void ZPosCorrector::Start() {
  myTransform = &transform();
  Correct();
}

void ZPosCorrector::Update() {
  if (!dynamicObject || !myTransform) return;
  const engine::Vec3 now = myTransform->position();
  const engine::Vec2 moved{now.x - myLastPosition.x, now.y - myLastPosition.y};
  // Movement is measured from the last corrected position, so slow drift adds up. The timer also
  // runs while the object rests.
  if (timePassed > updateInterval && moved.Length() > kMinimumMove) {
    Correct();
    timePassed = 0;
  }
  timePassed += engine::Time::deltaTime;
}

void ZPosCorrector::Correct() {
  engine::Vec3 position = myTransform->position();
  position.z = position.y / 10;
  myTransform->SetPosition(position);
  myLastPosition = position;
}

}  // namespace game
