/*
 * Buys, spawns, counts and fires workers, and keeps the two labels and the buy button in step with
 * those figures. A purchase runs from the price list through the player's money to
 * SpawnAndAssignWorker, which builds the worker, hands it to a station and raises workerCount. The
 * number already bought doubles as the index of the next price. Label texts are rewritten only
 * when a figure changes, whereas the button's look is recomputed every frame because money can
 * change elsewhere.
 */
#include "game/workers/worker_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/sounds_controller.h"
#include "game/progression/items_manager.h"
#include "game/world/player_money.h"
#include "game/world/station.h"
#include "game/world/station_worker_manager.h"
#include "game/workers/worker.h"

namespace game {

void WorkerManager::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, startingStation);
  RB_FIELD(v, startingPos);
  RB_FIELD(v, statusToAdd);
  RB_FIELD(v, workerCountText);
  RB_FIELD(v, nextWorkerPriceText);
  RB_FIELD(v, workerTemplate);
  RB_FIELD(v, workerPrices);
  RB_FIELD(v, workersBought);
  RB_FIELD(v, resourcesCarried);
  RB_FIELD(v, workerCount);
  RB_FIELD(v, buyButton);
}

void WorkerManager::Start() {
  ShowWorkerCount();
  ShowNextWorkerPrice();
}

// workersBought indexes workerPrices, so with three prices and three bought there is nothing left
// to sell and the answer is false, whatever the player holds. Without a PlayerMoney instance it is
// false too.
bool WorkerManager::CanBuyWorker() const {
  if (workersBought < 0 || static_cast<std::size_t>(workersBought) >= workerPrices.size()) return false;
  const auto* money = PlayerMoney::instance();
  return money && money->playerCurrentMoney >= workerPrices[static_cast<std::size_t>(workersBought)];
}

void WorkerManager::Update() {
  if (!buyButton) return;
  // The button stays tappable: a tap on a greyed one still tells the child why nothing happens.
  const bool usable = CanBuyWorker();
  if (auto* image = buyButton->GetComponent<engine::Image>())
    image->color = usable ? engine::Color{1, 1, 1, 1} : kGreyedTint;
  if (auto* group = buyButton->GetComponent<engine::CanvasGroup>()) group->alpha = usable ? 1 : kGreyedAlpha;
}

void WorkerManager::ShowWorkerCount() {
  if (workerCountText) workerCountText->text = std::to_string(workerCount);
}

void WorkerManager::ShowNextWorkerPrice() {
  // An empty list has to leave here, since size() - 1 would wrap around below. With three prices
  // and three bought, the index becomes min(3, 2) = 2, the last price.
  if (!nextWorkerPriceText || workerPrices.empty()) return;
  // After the last price is paid the label keeps showing it.
  const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, workersBought)),
                                                  workerPrices.size() - 1);
  nextWorkerPriceText->text = std::to_string(workerPrices[index]);
}

// Only a worker that was really built reaches the station's list and the count; each failure
// returns null before either changes.
Worker* WorkerManager::SpawnAndAssignWorker(StationWorkerManager* assignTo, engine::Vec3 spawnPosition) {
  if (!assignTo) return nullptr;
  std::string templateName = workerTemplate;
  if (auto* items = ItemsManager::instance())
    if (auto special = items->GetSpecialWorker()) templateName = *special;

  std::string error;
  engine::GameObject* object = engine::Instantiate(templateName, spawnPosition, &transform(), &error);
  Worker* worker = object ? object->GetComponent<Worker>() : nullptr;
  if (!worker) {
    engine::Log::Error("cannot spawn a worker from template '" + templateName + "': " +
                       (object ? std::string("it has no Worker") : error));
    // A template can build an object that has no Worker; that object is removed so it does not
    // stay in the scene.
    if (object) engine::Destroy(object);
    return nullptr;
  }

  worker->SwitchStateToWorking(assignTo->myStation.get());
  // The need goes under the worker's canvas, where WorkerStatus can find its Worker among the
  // parents. A failure here is only logged, and the worker is still assigned and counted.
  if (!statusToAdd.empty()) {
    if (auto* canvas = object->GetComponentInChildren<engine::Canvas>(true)) {
      if (!engine::Instantiate(statusToAdd, &canvas->transform(), &error))
        engine::Log::Error("cannot give a worker its need '" + statusToAdd + "': " + error);
    }
  }
  assignTo->AddWorker(worker);
  workerCount += 1;
  ShowWorkerCount();
  return worker;
}

void WorkerManager::BuyWorker() {
  if (workersBought < 0 || static_cast<std::size_t>(workersBought) >= workerPrices.size()) {
    // Sold out: the greyed button still answers a tap, softly.
    if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(PlayerMoney::kRefusedCue);
    return;
  }
  auto* money = PlayerMoney::instance();
  // A missing purse or a refused payment leaves before anything is spawned or counted.
  if (!money || !money->TryPaying(workerPrices[static_cast<std::size_t>(workersBought)])) return;
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(kBuyCue);
  Station* station = startingStation.get();
  SpawnAndAssignWorker(station ? station->stationWorkerManager.get() : nullptr, startingPos);
  // Raised after the payment has used the old index, so the label then moves on to the following
  // price.
  workersBought += 1;
  ShowNextWorkerPrice();
}

void WorkerManager::OnMessage(std::string_view method, std::string_view) {
  if (method == "BuyWorker") BuyWorker();
  if (method == "FireRandomWorker") FireRandomWorker();
}

void WorkerManager::FireRandomWorker() {
  const std::vector<Worker*> workers = engine::FindObjectsOfType<Worker>();
  if (workers.empty()) return;
  // An empty specialID marks an ordinary worker. Special ones are fired only when no ordinary one
  // is found.
  auto ordinary = std::find_if(workers.begin(), workers.end(), [](const Worker* w) { return w->specialID.empty(); });
  Worker* chosen = ordinary != workers.end() ? *ordinary : workers.front();
  chosen->Fired();
  workerCount -= 1;
  ShowWorkerCount();
}

void WorkerManager::SpawnedCustomWorker() {
  workerCount += 1;
  ShowWorkerCount();
}

}  // namespace game
