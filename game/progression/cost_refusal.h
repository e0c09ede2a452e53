#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/progression/map_rules.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// Says on screen why a tap bought nothing: the tapped thing shakes and a note shows how many
// stars or gems are still missing, so a child is not left tapping.
class CostRefusal : public engine::Component {
  RB_COMPONENT(CostRefusal)

 public:
  engine::Ref<engine::GameObject> shaken;  // the object that shakes; its own when none
  engine::Ref<engine::GameObject> note;    // shown while the message is up
  engine::Ref<engine::Text> noteText;
  float noteSeconds = 2;
  Shake shake;

  void Fields(engine::FieldVisitor& v) override;
  void OnDisable() override;

  void Refuse(std::int32_t missing);
  bool showing() const { return showing_; }

 private:
  engine::Routine Shaking();
  engine::Routine ShowingNote();
  engine::GameObject* ShakenObject() const;
  void Rest();

  engine::RoutineHandle shaking_;
  engine::RoutineHandle noting_;
  std::optional<engine::Vec3> rest_;  // where the shaken object stands when still
  bool showing_ = false;
};

}  // namespace game
