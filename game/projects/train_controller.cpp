/*
 * Keeps a level supplied with trains: a start-up batch is spawned free, later ones are paid for
 * from the player's money. Both ways go through SpawnNewTrain, which builds the object under this
 * controller, starts its first ride and raises the count. Price questions go to a PriceSteps built
 * from trainPrices and trainsBought, so the step in the price list moves only with purchases, not
 * with the starting trains.
 */
#include "game/projects/train_controller.h"

#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/text.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/progression/items_manager.h"
#include "game/projects/track.h"
#include "game/projects/train.h"
#include "game/world/player_money.h"
#include "game/world/station.h"

namespace game {

void TrainController::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, trainTemplate);
  RB_FIELD(v, buyTrainBGTween);
  RB_FIELD(v, startTrains);
  RB_FIELD(v, trainPrices);
  RB_FIELD(v, trainCountText);
  RB_FIELD(v, nextTrainPrice);
  RB_FIELD(v, startPos);
  RB_FIELD(v, firstTrack);
  RB_FIELD(v, startStation);
  RB_FIELD(v, trainsBought);
  RB_FIELD(v, trainCount);
}

// Builds a snapshot with its own copy of the list; after trainsBought changes, ask again rather
// than keep an old result.
PriceSteps TrainController::Prices() const { return {trainPrices, trainsBought}; }

void TrainController::Start() {
  ShowTrainCount();
  ShowNextTrainPrice();
  for (std::int32_t i = 0; i < startTrains; ++i) SpawnNewTrain();
}

void TrainController::ShowTrainCount() {
  if (trainCountText) trainCountText->text = std::to_string(trainCount);
}

void TrainController::ShowNextTrainPrice() {
  const std::optional<std::int32_t> price = Prices().LabelPrice();
  // Without any prices the label keeps the text it already has.
  if (nextTrainPrice && price) nextTrainPrice->text = std::to_string(*price);
}

Train* TrainController::SpawnNewTrain() {
  std::string templateName = trainTemplate;
  if (auto* items = ItemsManager::instance())
    if (auto special = items->GetSpecialTrain()) templateName = *special;

  std::string error;
  engine::GameObject* object = engine::Instantiate(templateName, startPos, engine::Vec3{0, 0, 0}, &transform(), &error);
  Train* train = object ? object->GetComponent<Train>() : nullptr;
  if (!train) {
    engine::Log::Error("cannot spawn a train from template '" + templateName + "': " +
                       (object ? std::string("it has no Train") : error));
    // An object without a Train is removed again, so a failed spawn leaves nothing in the scene
    // and the count untouched.
    if (object) engine::Destroy(object);
    return nullptr;
  }
  // The train owns its ride, so the ride ends with the train.
  train->StartRoutine(train->FirstTrip(firstTrack, startStation));
  trainCount += 1;
  ShowTrainCount();
  return train;
}

void TrainController::BuyTrain() {
  const std::optional<std::int32_t> price = Prices().NextPrice();
  if (!price) return;
  auto* money = PlayerMoney::instance();
  // Payment comes after the sold-out check, so no money is taken when there is no next price.
  if (!money || !money->TryPaying(*price)) return;
  if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(kBuyCue);
  SpawnNewTrain();
  // Raised before the label is refreshed. With prices 50 and 80, the first purchase pays 50 and
  // the label turns to 80; after the second it still shows 80, but NextPrice is empty.
  trainsBought += 1;
  ShowNextTrainPrice();
}

void TrainController::CheckToFlash(int currentGold) {
  const std::optional<std::int32_t> price = Prices().NextPrice();
  if (price && currentGold == *price && buyTrainBGTween) buyTrainBGTween->PerformTween(0);
}

std::int32_t TrainController::GetTrainTraveledTimes() const {
  std::int32_t total = 0;
  // The trips are stored on the trains themselves, so the sum covers the trains found at the time
  // of the call.
  for (const Train* train : engine::FindObjectsOfType<Train>()) total += train->traveledTimes;
  return total;
}

void TrainController::OnMessage(std::string_view method, std::string_view) {
  if (method == "BuyTrain") BuyTrain();
}

}  // namespace game
