#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/core/resource_types.h"
#include "game/world/resource_ledger.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace game {

class Resource;
class Station;

// A station's resource ledger on the map: the counts and their rules are the ResourceLedger it
// is built on (so the counts stay its own authored fields); this component draws them as tokens
// and signs, hands it the station's queue and keeps the station's money store.
class StationResourceManager : public engine::Component, public ResourceLedger {
  RB_COMPONENT(StationResourceManager)

 public:
  std::vector<engine::Ref<Resource>> placedResources;
  engine::Ref<engine::GameObject> resourceBase;
  float moneyPerMinute = 0;
  float maxGoldStored = 0;
  std::vector<engine::Ref<engine::Text>> neededSignNumber;
  std::vector<engine::Ref<engine::SpriteRenderer>> neededSignIcons;
  std::vector<engine::Ref<engine::GameObject>> neededSignObjects;
  std::vector<engine::Ref<engine::Text>> inSiteSignNumber;
  std::vector<engine::Ref<engine::SpriteRenderer>> inSiteSignIcons;
  std::vector<engine::Ref<engine::GameObject>> inSiteSignObjects;
  float currentlyGatheredMoney = 0;
  engine::Ref<Station> myStation;
  bool printResources = false;

  void Fields(engine::FieldVisitor& v) override;

  // Creation: the four maps, from the level's catalogue.
  void Awake() override;
  void Start() override;
  // The debug dump.
  void Update() override;

  // Counts every queued project not yet counted into resourcesToBring, then checks payment.
  virtual void FillResourcesToBring();
  // A unit lies here that this station's projects do not need and nobody has reserved.
  virtual bool HasUnusedResource(ResourceTypes resourceType) const;

  // A reserving worker picks a unit up; false (and nothing changed) when none is in site.
  bool TakeResource(ResourceTypes type);
  // A worker of this station set out to fetch a unit.
  void WentToBringResource(ResourceTypes resourceType);
  // A unit arrives (delivered, gathered, made or bought).
  void AddResource(ResourceTypes resourceType);
  void PayForProject(const ResourceCountMap& resourcesToRemove);
  // Pays the first project when every unit it needs is in site.
  void CheckPayment();
  void DisplayResources();
  // Started when the station project completes.
  engine::Routine MoneyGathering();
  void DisplayMoneyOnStation();
  void FillGoldToMax();

 protected:
  void LedgerFields(engine::FieldVisitor& v);

 private:
  void SetSign(engine::GameObject* sign, engine::SpriteRenderer* icon, engine::Text* number, ResourceTypes kind,
               std::int32_t count) const;
};

}  // namespace game
