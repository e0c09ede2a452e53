#pragma once

#include "game/projects/train.h"

namespace game {

// Special trains: the ordinary riding and collecting with one more ability.

// Makes coins on its own at a fixed interval, wherever it is.
class TrainSGoldenDuck : public Train {
  RB_COMPONENT(TrainSGoldenDuck)

 public:
  float coinGenerateTime = 5;
  float timePassed = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  void AddCoin();
};

// Prefers resource sites and gathers at the one it stands at.
class TrainSResource : public Train {
  RB_COMPONENT(TrainSResource)

 public:
  float gatherStrenght = 1;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  Station* GetMyNextStation() override;
};

// Prefers stations with projects and speeds up the work of the workers where it stands.
class TrainSTool : public Train {
  RB_COMPONENT(TrainSTool)

 public:
  float efficiency = 1;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  Station* GetMyNextStation() override;
};

}  // namespace game
