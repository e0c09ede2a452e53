#pragma once

#include <string>

#include "engine/core/object.h"
#include "game/workers/special_worker_rules.h"
#include "game/workers/worker.h"

namespace engine {
class Image;
class ParticleSystem;
}  // namespace engine

namespace game {

// Special workers: the whole worker behaviour with one bonus, through its overridable operations.

// A worker that gathers faster at some kinds of resource site.
class SiteBonusWorker : public Worker {
 public:
  float specialWorkEfficiency = 1;

  void SwitchStateToWorking(Station* stationToWorkAt) override;

 protected:
  virtual bool IsBonusKind(ResourceTypes kind) const = 0;
  SiteBonus bonus_;
};

// Gathers faster at sand sites.
class WorkerSDesertLocal : public SiteBonusWorker {
  RB_COMPONENT(WorkerSDesertLocal)

 public:
  void Fields(engine::FieldVisitor& v) override;

 protected:
  bool IsBonusKind(ResourceTypes kind) const override { return kind == ResourceTypes::sand; }
};

// Gathers faster at metal and diamond sites.
class WorkerSMiner : public SiteBonusWorker {
  RB_COMPONENT(WorkerSMiner)

 public:
  void Fields(engine::FieldVisitor& v) override;

 protected:
  bool IsBonusKind(ResourceTypes kind) const override {
    return kind == ResourceTypes::metal || kind == ResourceTypes::diamond;
  }
};

// Works faster the more co-workers work beside it.
class WorkerSEntertainer : public Worker {
  RB_COMPONENT(WorkerSEntertainer)

 public:
  float specialWorkEfficiency = 0.33f;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  int GetWorkingWorkers() const;
  float previouseBoost() const { return boost_.previouseBoost; }

 private:
  EntertainerBoost boost_;
};

// Adds money to its built station's store every second while it works there.
class WorkerSManager : public Worker {
  RB_COMPONENT(WorkerSManager)

 public:
  float specialWorkEfficiency = 2;
  float timeToAddGold = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  void AddMoney();
};

// Walks faster while its hands are empty.
class WorkerSRunner : public Worker {
  RB_COMPONENT(WorkerSRunner)

 public:
  float extraMoveSpeed = 1.5f;
  bool running = false;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;
  void MoveSpeedChanged() override;

 private:
  void SetRunning(bool on);
};

// Fetches two units of the same kind in one trip when two are spare.
class WorkerSStrongman : public Worker {
  RB_COMPONENT(WorkerSStrongman)

 public:
  engine::Ref<Resource> secondCarryResource;
  bool carryingSecondResource = false;
  bool removedReservedResourceSecond = false;
  bool removedToBringResourceSecond = false;
  engine::Ref<Station> reservedFromSecond;

  void Fields(engine::FieldVisitor& v) override;
  bool TryToBringNeededResource() override;
  void TakeResource(ResourceTypes resourceToTake, Station* takingFrom) override;
  void SwitchStateToWorking(Station* stationToWorkAt) override;
  void Fired() override;
  void DeliverResource(Station* endStation) override;

 private:
  void ReserveSecondResource();
  // Gives back the second reservation and the second to-bring count.
  void UndoSecondReservation(Station* toBringStation);
};

// Brings a second worker, its brother, into the level.
class WorkerSLazyBrother : public Worker {
  RB_COMPONENT(WorkerSLazyBrother)

 public:
  std::string brotherTemplate;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void SpawnAdditionalWorker();
};

// Carries a water reserve, filled at water stations and shared with co-workers; walks faster in
// levels without a water need.
class WorkerSWaterCarrier : public Worker {
  RB_COMPONENT(WorkerSWaterCarrier)

 public:
  engine::Ref<engine::Image> extraWaterImage;
  engine::Ref<engine::GameObject> extraWaterObj;
  float maxExtraWater = 1;
  float fillPerSecond = 0.5f;
  float distributionPerSecond = 0.05f;
  engine::Ref<engine::ParticleSystem> extraParticles;
  float extraMoveSpeed = 1.3f;
  float extraWater = 0;
  float extraParticleTimer = 0;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void FillExtraWater();
  void GiveWaterToOtherWorkers();
  void GiveWaterToMyself();

 private:
  void ShowReserve(bool show);
  void ShowGauge();
};

}  // namespace game
