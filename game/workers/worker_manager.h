#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/core/mono_singleton.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Station;
class StationWorkerManager;
class Worker;

// Brings the level's workers into the scene and keeps its worker figures.
class WorkerManager : public MonoSingleton<WorkerManager> {
  RB_COMPONENT(WorkerManager)

 public:
  engine::Ref<Station> startingStation;  // where bought workers are assigned
  engine::Vec3 startingPos;              // where bought workers appear
  std::string statusToAdd;               // need template given to every worker created here; may be empty
  engine::Ref<engine::Text> workerCountText;
  engine::Ref<engine::Text> nextWorkerPriceText;
  std::string workerTemplate;            // the ordinary worker
  std::vector<std::int32_t> workerPrices;

  // run-time:
  std::int32_t workersBought = 0;
  std::int32_t resourcesCarried = 0;     // units delivered by workers in this level
  std::int32_t workerCount = 0;          // workers created here minus workers fired
  // The buy button: greyed (its image tinted, its group faded) while the next worker is out of reach.
  engine::Ref<engine::GameObject> buyButton;

  static constexpr const char* kBuyCue = "GT-buy-worker";
  static constexpr engine::Color kGreyedTint{0.62f, 0.62f, 0.62f, 1};
  static constexpr float kGreyedAlpha = 0.6f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  // Keeps the buy button's look in step with the purse.
  void Update() override;
  // A next worker is on sale and the player has its price.
  bool CanBuyWorker() const;

  // Creates a worker (the next selected special worker, else the ordinary one) at spawnPosition,
  // assigns it to assignTo's station and sends it there. Null when the template cannot be built.
  Worker* SpawnAndAssignWorker(StationWorkerManager* assignTo, engine::Vec3 spawnPosition);
  // Buys one worker at the next price for startingStation. Once every price has been paid,
  // nothing more can be bought.
  void BuyWorker();
  // Fires an ordinary worker if there is one, else any worker.
  void FireRandomWorker();
  // Buttons in level files call BuyWorker and FireRandomWorker by name.
  void OnMessage(std::string_view method, std::string_view argument) override;
  // Counts a worker created elsewhere.
  void SpawnedCustomWorker();

 private:
  void ShowWorkerCount();
  void ShowNextWorkerPrice();
};

}  // namespace game
