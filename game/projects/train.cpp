/*
 * Drives a train through an endless cycle of routines: choose a station, ride there track by
 * track, collect coins, choose again. Each routine starts its successor and then ends, and
 * FirstTrip leads into the cycle. They share currentStation, the place the next choice and the
 * next ride start from, and reachedNextStation, by which a ride tells the waiting route that it
 * has arrived. Stations carry a claim flag, stationHasTrainAssigned, which moves from the station
 * left to the station chosen.
 */
#include "game/projects/train.h"

#include <cstddef>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/world/player_money.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"
#include "game/world/station_resource_manager.h"

namespace game {

namespace {

float PlaneDistance(engine::Vec3 at, engine::Vec2 point) { return (engine::Vec2{at.x, at.y} - point).Length(); }

// A missing station or ledger counts as holding no money, so callers need no check of their own.
float MoneyAt(const Station* station) {
  return station && station->stationResourceManager ? station->stationResourceManager->currentlyGatheredMoney : 0;
}

bool Reachable(Station* from, Station* to) {
  auto* tracks = TrackController::instance();
  // Only finished rail track counts. Each test is a full route search and also overwrites the
  // controller's allNodes.
  return tracks && from && to && !tracks->GetShortestRouteBetweenStations(from, to, true, false).empty();
}

}  // namespace

void Train::Fields(engine::FieldVisitor& v) { TrainFields(v); }

void Train::TrainFields(engine::FieldVisitor& v) {
  RB_FIELD(v, specialID);
  RB_FIELD(v, coinCollectionAmount);
  RB_FIELD(v, coinAnimation);
  RB_FIELD(v, spriteRenderer);
  RB_FIELD(v, speed);
  RB_FIELD(v, collectionSpeed);
  RB_FIELD(v, trainMove);
  RB_FIELD(v, trainStop);
  RB_FIELD(v, traveledTimes);
  RB_FIELD(v, currentStation);
  RB_FIELD(v, reachedNextStation);
  RB_FIELD(v, collectingMoney);
}

void Train::Start() {
  myTransform = &transform();
  // A coin pop with a second entry hides the coin again once it has popped up.
  if (TweenAnimator* coin = coinAnimation.get(); coin && coin->data.size() > 1) {
    coin->customCompleteEvents.resize(coin->data.size());
    // The callback holds its own reference to the animator and tests it when run, so it depends on
    // neither this train nor the animator still existing.
    coin->customCompleteEvents[0] = [animation = coinAnimation] {
      if (animation) animation->PerformTween(1);
    };
  }
}

engine::Transform& Train::Mover() {
  // Fetched on demand too, so a routine may move the train before Start has run.
  if (!myTransform) myTransform = &transform();
  return *myTransform;
}

void Train::PlayMove() {
  if (trainMove) trainMove->Play();
}

void Train::StopMoveAndWhistle() {
  if (trainMove) trainMove->Stop();
  if (trainStop) trainStop->Play();
}

std::vector<engine::Vec2> Train::RidePoints(const Track& track, const Station* from) const {
  // A copy, because the reversed list belongs to the track and would change under a ride if
  // another train asked for it meanwhile.
  std::vector<engine::Vec2> points = track.GetTrackSteps(from);
  if (!points.empty()) return points;
  // Without way points, straight to the far end (connectedSite0 for a train coming in).
  const Station* to = from ? track.GetOtherStation(from) : track.connectedSite0.get();
  if (!to) return points;
  const engine::Vec3 end = to->transform().position();
  return {{end.x, end.y}};
}

void Train::CalculateRotation(engine::Vec2 step) {
  engine::Transform& t = Mover();
  const engine::Vec3 at = t.position();
  const TrainFacing facing = TrainFacing::Towards(at.x, at.y, step.x, step.y);
  t.localEulerAngles = {0, 0, facing.rotationZ};
  t.localScale = {facing.scaleX, 1, 1};
}

bool Train::StepTowards(engine::Vec2 point) {
  engine::Transform& t = Mover();
  const engine::Vec3 here = t.position();
  // Arrival is tested before moving, so the step that comes within range still returns false and
  // the next call reports it. The train then heads for the next point from where it is, without
  // snapping to this one.
  if (PlaneDistance(here, point) <= kArrivalDistance) return true;
  // The step scales with frame time: speed 2 and a frame of 0.02 seconds give at most 0.04 units.
  // Keeping z leaves the depth unchanged.
  t.SetPosition(engine::Vec3::MoveTowards(here, {point.x, point.y, here.z}, speed * engine::Time::deltaTime));
  return false;
}

engine::Routine Train::FirstTrip(engine::Ref<Track> track, engine::Ref<Station> startStation) {
  PlayMove();
  // With no current station the way points are read in reverse, so an arriving train rides from
  // the connectedSite1 end towards connectedSite0.
  const std::vector<engine::Vec2> points = track ? RidePoints(*track, currentStation.get()) : std::vector<engine::Vec2>{};
  for (const engine::Vec2 point : points) {
    CalculateRotation(point);
    while (!StepTowards(point)) co_await engine::NextFrame();
  }
  // The station is recorded before the cycle starts, because the first choice is made from it.
  currentStation = startStation;
  StartRoutine(GoToRichestStation());
  StopMoveAndWhistle();
}

Station* Train::GetMyNextStation() {
  return ChooseRichest([](const Station*) { return true; });
}

Station* Train::ChooseRichest(const std::function<bool(const Station*)>& accepts) {
  Station* here = currentStation.get();
  auto* stations = StationManager::instance();
  // A train without a station is judged from the closest one; currentStation itself is not changed
  // here.
  if (!here && stations) {
    const engine::Vec3 at = Mover().position();
    here = stations->GetClosestStation({at.x, at.y});
  }
  if (!stations || !here) return here;

  std::vector<Station*> found = stations->GetStationsWithFinishedStationProject();
  // The train's own station stays in the list even if accepts would refuse it.
  std::erase_if(found, [&](const Station* c) { return c != here && !accepts(c); });
  std::vector<TrainCandidate> candidates;
  candidates.reserve(found.size());
  // Built after the removal above, so index i means the same station in candidates and in found,
  // which the reachability test and the result rely on.
  for (const Station* c : found) candidates.push_back({MoneyAt(c), c == here, c->stationHasTrainAssigned});
  const auto best = PickRichestStation(MoneyAt(here), candidates, [&](std::size_t i) { return Reachable(here, found[i]); });
  return best ? found[*best] : here;
}

std::vector<Station*> Train::GetMyRoute() {
  Station* target = GetMyNextStation();
  Station* here = currentStation.get();
  // Staying put returns before any claim is touched.
  if (!target || target == here) return {};
  auto* tracks = TrackController::instance();
  if (!tracks) return {};
  // The claim moves before the ride begins, so other trains choosing meanwhile already see the
  // target as assigned.
  if (here) here->stationHasTrainAssigned = false;
  target->stationHasTrainAssigned = true;
  return tracks->GetShortestRouteBetweenStations(here, target, true, false);
}

engine::Routine Train::GoToRichestStation() {
  co_await engine::WaitSeconds(1);
  std::vector<engine::Ref<Station>> route;
  // Held as references, not plain pointers, because the ride spans many frames and a station may
  // be destroyed on the way.
  for (Station* station : GetMyRoute()) route.emplace_back(station);
  // No route means there is nowhere better to go or no way there. After a second pause the train
  // collects here if the amount allows, otherwise it chooses again.
  if (route.empty()) {
    co_await engine::WaitSeconds(1);
    if (CoinCollection::CollectsWhereItStands(MoneyAt(currentStation.get())))
      StartRoutine(CollectMoney());
    else
      StartRoutine(GoToRichestStation());
    co_return;
  }
  // Entry 0 is the station the train stands at. For a route A, B, C the loop rides A to B at i = 1
  // and B to C at i = 2, looking each track up just before its ride.
  for (std::size_t i = 1; i < route.size(); ++i) {
    auto* tracks = TrackController::instance();
    Track* track = tracks && route[i - 1] && route[i] ? tracks->GetTrack(route[i - 1].get(), route[i].get(), false) : nullptr;
    if (!track) {
      // The way went while the train rode (a station or track removed): give up the claim and choose again.
      if (route.back()) route.back()->stationHasTrainAssigned = false;
      StartRoutine(GoToRichestStation());
      co_return;
    }
    StartRoutine(RideToNextStation(track));
    // RideToNextStation clears this flag when it begins and sets it when it ends, so one hop
    // finishes before the next track is looked up.
    co_await engine::WaitUntil([this] { return reachedNextStation; });
  }
  currentStation = route.back();
  StartRoutine(CollectMoney());
}

engine::Routine Train::RideToNextStation(engine::Ref<Track> track) {
  reachedNextStation = false;
  const engine::Ref<Station> from = currentStation;
  // The far end is worked out before moving, while from is still the station being left. Without a
  // track there are no points, and the ride ends at once with no station.
  const engine::Ref<Station> to = track ? track->GetOtherStation(from.get()) : nullptr;
  const std::vector<engine::Vec2> points = track ? RidePoints(*track, from.get()) : std::vector<engine::Vec2>{};
  PlayMove();
  for (const engine::Vec2 point : points) {
    CalculateRotation(point);
    while (!StepTowards(point)) co_await engine::NextFrame();
  }
  // Counts single hops, not whole routes: A to B to C adds 2. FirstTrip adds nothing.
  traveledTimes += 1;
  StopMoveAndWhistle();
  // Set before the flag, because the next hop reads its starting station from here once the
  // waiting routine goes on.
  currentStation = to;
  reachedNextStation = true;
}

engine::Routine Train::CollectMoney() {
  collectingMoney = true;
  // Read once, so the amount per coin stays the same for the whole visit.
  const CoinCollection collection = Collection();
  for (;;) {
    // Looked up again for each coin, since the station, its ledger or the purse may disappear
    // during the wait below.
    Station* here = currentStation.get();
    StationResourceManager* ledger = here ? here->stationResourceManager.get() : nullptr;
    auto* purse = PlayerMoney::instance();
    // Without a purse the coins stay at the station rather than vanish.
    if (!ledger || !purse || !collection.TakesFrom(ledger->currentlyGatheredMoney)) break;
    if (coinAnimation) coinAnimation->PerformTween(0);
    purse->AddMoney(collection.amount);
    // The station loses what the purse was given: with an amount of 5, a station holding 12 is
    // left with 7. No wait lies between the two changes, so no other routine sees just one of
    // them.
    ledger->currentlyGatheredMoney -= static_cast<float>(collection.amount);
    ledger->DisplayMoneyOnStation();
    if (auto* sounds = SoundsController::instance()) sounds->PlayOneShot(kCoinCue);
    co_await engine::WaitSeconds(collectionSpeed);
  }
  collectingMoney = false;
  // Reached however the loop ended, so a train that could collect nothing still goes on to choose
  // a station.
  StartRoutine(GoToRichestStation());
}

}  // namespace game
