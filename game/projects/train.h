#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/projects/train_rules.h"

namespace engine {
class AudioSource;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class Station;
class Track;
class TweenAnimator;

// A train: it rides in along the level's first track, then keeps choosing the richest station it
// can reach over finished rail that no other train heads for, rides there hop by hop and collects
// the station's coins into the player's money.
class Train : public engine::Component {
  RB_COMPONENT(Train)

 public:
  std::string specialID;
  std::int32_t coinCollectionAmount = 1;
  engine::Ref<TweenAnimator> coinAnimation;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  float speed = 2;             // world units per second
  float collectionSpeed = 0.3f;  // seconds between two collection steps
  engine::Ref<engine::AudioSource> trainMove;
  engine::Ref<engine::AudioSource> trainStop;
  std::int32_t traveledTimes = 0;
  engine::Ref<Station> currentStation;
  bool reachedNextStation = false;
  bool collectingMoney = false;
  engine::Transform* myTransform = nullptr;

  static constexpr const char* kCoinCue = "GT-coin-collect";
  static constexpr float kArrivalDistance = 0.01f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  engine::Routine FirstTrip(engine::Ref<Track> track, engine::Ref<Station> startStation);
  engine::Routine GoToRichestStation();
  engine::Routine RideToNextStation(engine::Ref<Track> track);
  engine::Routine CollectMoney();

  // The stations to the next target, current station first; empty when the train stays. Moves
  // the train's claim (stationHasTrainAssigned) from the current station to the target.
  std::vector<Station*> GetMyRoute();
  // The richest reachable station nobody else heads for; the current one when none is better.
  virtual Station* GetMyNextStation();
  void CalculateRotation(engine::Vec2 step);

 protected:
  void TrainFields(engine::FieldVisitor& v);
  // The ordinary choice among the stations `accepts` lets through.
  Station* ChooseRichest(const std::function<bool(const Station*)>& accepts);

 private:
  // The way points from `from` to the track's other end, copied, so the ride is not disturbed
  // by anyone asking the track again; a track without points is ridden straight.
  std::vector<engine::Vec2> RidePoints(const Track& track, const Station* from) const;
  engine::Transform& Mover();
  // One frame of movement in the plane towards the point; true once the train is there.
  bool StepTowards(engine::Vec2 point);
  CoinCollection Collection() const { return {coinCollectionAmount}; }
  void PlayMove();
  void StopMoveAndWhistle();
};

}  // namespace game
