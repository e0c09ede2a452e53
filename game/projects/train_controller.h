#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/core/mono_singleton.h"
#include "game/projects/train_rules.h"

namespace engine {
class Text;
}

namespace game {

class Station;
class Track;
class Train;
class TweenAnimator;

// Spawns the level's starting trains, sells further trains at rising prices and counts them.
class TrainController : public MonoSingleton<TrainController> {
  RB_COMPONENT(TrainController)

 public:
  std::string trainTemplate;  // the ordinary train
  engine::Ref<TweenAnimator> buyTrainBGTween;
  std::int32_t startTrains = 0;
  std::vector<std::int32_t> trainPrices;
  engine::Ref<engine::Text> trainCountText;
  engine::Ref<engine::Text> nextTrainPrice;
  engine::Vec3 startPos;
  engine::Ref<Track> firstTrack;  // authored with startStation as its connectedSite0
  engine::Ref<Station> startStation;
  std::int32_t trainsBought = 0;
  std::int32_t trainCount = 0;

  static constexpr const char* kBuyCue = "GT-buy-train";

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  // The next selected special train, else the ordinary one, riding in on its first trip. Null
  // when the template cannot be built.
  Train* SpawnNewTrain();
  // Buys one train at the next price; does nothing once every price has been paid.
  void BuyTrain();
  // Flashes the buy button when the balance reaches the next price exactly.
  void CheckToFlash(int currentGold);
  std::int32_t GetTrainTraveledTimes() const;
  // The buy button in level files calls BuyTrain by name.
  void OnMessage(std::string_view method, std::string_view argument) override;

 private:
  PriceSteps Prices() const;
  void ShowTrainCount();
  void ShowNextTrainPrice();
};

}  // namespace game
