/*
 * Draws the connector of a drag each frame: the object is put where the drag began, then its
 * rectangle is turned and stretched to reach the marker plus an offset. Position comes first
 * because angle and length are both measured from it.
 */
#include "game/workers/worker_assigner_helper.h"

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/world/station.h"
#include "game/workers/worker.h"
#include "game/workers/worker_assigner.h"

namespace game {

namespace {

// A direction in world terms seen in the transform's own rotated frame (scale left out).
engine::Vec2 ToLocalDirection(const engine::Transform& t, engine::Vec2 d) {
  // The minus sign undoes the transform's rotation: for one turned 90 degrees, the world direction
  // (0, 1) comes out as (1, 0).
  const float radians = -t.rotationZ() * std::numbers::pi_v<float> / 180.f;
  const float c = std::cos(radians), s = std::sin(radians);
  return {d.x * c - d.y * s, d.x * s + d.y * c};
}

}  // namespace

void WorkerAssignerHelper::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, target);
  RB_FIELD(v, myRectTransform);
  RB_FIELD(v, offset);
}

void WorkerAssignerHelper::Start() {
  myRectTransform = &engine::RequireRectTransform(*this);
  gameObject()->SetActive(false);
}

void WorkerAssignerHelper::Update() {
  if (!myRectTransform) return;
  engine::Vec3 origin;
  if (auto* assigner = WorkerAssigner::instance()) {
    // A station wins over a worker, so a drag that starts at a worker needs startingStation
    // cleared.
    if (assigner->startingStation)
      origin = assigner->startingStation->transform().position();
    else if (assigner->startingWorker)
      origin = assigner->startingWorker->transform().position();
  }
  origin.z = 0;
  transform().SetPosition(origin);
  if (!target) return;

  const engine::Vec2 own = myRectTransform->anchoredPosition();
  const engine::Vec2 aim = target->anchoredPosition() + offset;
  const engine::Vec2 d = ToLocalDirection(target->transform(), aim - own);
  // The line's length runs along its vertical axis, hence the 90 degrees taken off: straight up
  // gives 90 - 90 = 0.
  transform().localEulerAngles = {0, 0, std::atan2(d.y, d.x) * 180.f / std::numbers::pi_v<float> - 90.f};
  myRectTransform->SetSizeWithCurrentAnchors(engine::RectAxis::Horizontal, kLineWidth);
  myRectTransform->SetSizeWithCurrentAnchors(engine::RectAxis::Vertical, (aim - own).Length());
}

}  // namespace game
