#pragma once

#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/mono_singleton.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

namespace game {

class CostRefusal;
class TweenAnimator;

// The gem counter on the level map. It hands out the gems of a fresh install and the level-end
// reward waiting for this visit, and every payment on the map goes through it, so its label
// counts towards the saved balance and a refusal is seen.
class PCCounter : public MonoSingleton<PCCounter> {
  RB_COMPONENT(PCCounter)

 public:
  engine::Ref<TweenAnimator> animator;  // tween 0: the "not enough" feedback
  engine::Ref<engine::Text> pCAmount;
  engine::Ref<engine::ParticleSystem> ps;  // plays when gems arrive
  engine::Ref<CostRefusal> refusal;        // says how many gems are missing

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  bool TryPaying(std::int32_t amount);
  // Counts the label up to the saved balance, after gems were added.
  void UpdatePCAmount();
  // Counts the label down to a balance paid from elsewhere, quietly.
  void ShowPaid();
  // The "not enough" feedback for a price the balance does not cover.
  void NotEnough(std::int32_t amount);
  std::int32_t shown() const { return shown_; }

  // A payment from anywhere on the map: through the counter when there is one, so the player
  // sees it, else straight from the saved balance.
  static bool Pay(std::int32_t amount);
  static std::int32_t Balance();

 private:
  engine::Routine CountPCAmount(std::int32_t startingValue, std::int32_t finishValue, bool arriving);
  void Show(std::int32_t value);
  void Count(engine::Routine routine);

  std::int32_t shown_ = 0;
  engine::RoutineHandle counting_;
};

}  // namespace game
