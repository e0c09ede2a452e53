/*
 * Reports a level's start and end as analytics events and adds the level's figures to the saved
 * lifetime totals. Start caches the scene name and start time that the closing events use, so it
 * has to run first. When the level ends, TrackFinishedMatch takes one snapshot from the managers
 * and scene objects, adds it to the saved totals, then sends events from that same snapshot.
 * Managers may be absent: their figures then stay at zero, and the has flags keep the track, train
 * and coin keys from being written.
 */
#include "game/flow/analytics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/flow/finish_canvas.h"
#include "game/projects/project.h"
#include "game/projects/track_controller.h"
#include "game/projects/train_controller.h"
#include "game/workers/worker_manager.h"
#include "game/world/player_money.h"
#include "game/world/resource_site.h"
#include "game/world/station_manager.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/saved_data.h"

namespace game {
namespace {

using Plumkin::GoogleAnalytics;
using Plumkin::SavedData;

// Seconds as whole numbers, halves to even (61.5 -> 62, 62.5 -> 62).
std::int32_t RoundedSeconds(double seconds) { return static_cast<std::int32_t>(std::nearbyint(seconds)); }

}  // namespace

std::vector<LevelStatistics::Increase> LevelStatistics::Increases() const {
  // These keys are listed even when the amount is zero, whereas the has flags below leave a key
  // out altogether when the level has no such manager.
  std::vector<Increase> out{{"GamesFinished", 1}, {"WorkersBought", workersBought}, {"ResourcesGathered", resourcesGathered}};
  if (hasTracks) {
    out.push_back({"RailroadsBuilt", railroadsBuilt});
    out.push_back({"AqueductsBuilt", aqueductsBuilt});
  }
  if (hasTrains) {
    out.push_back({"TrainTraveledTimes", trainTraveledTimes});
    out.push_back({"TrainsBought", trainsBought});
  }
  if (hasMoney) out.push_back({"CoinsCollected", coinsCollected});
  out.push_back({"StationsBuilt", stationsBuilt});
  out.push_back({"ResourcesCarried", resourcesCarried});
  out.push_back({"SandGathered", sandGathered});
  out.push_back({"MetalGathered", metalGathered});
  return out;
}

void Analytics::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, sceneName);
  RB_FIELD(v, startTime);
}

void Analytics::Start() {
  sceneName = engine::SceneManager::GetActiveScene().name();
  GoogleAnalytics::TrackPageview(sceneName);
  GoogleAnalytics::TrackEvent("Behaviour", sceneName, "Started");
  startTime = static_cast<float>(engine::Time::time);
}

LevelStatistics Analytics::CollectStatistics() {
  LevelStatistics s;
  if (auto* roster = WorkerManager::instance()) {
    s.workersBought = roster->workersBought;
    s.resourcesCarried = roster->resourcesCarried;
    s.workerCount = roster->workerCount;
  }
  for (ResourceSite* site : engine::FindObjectsOfType<ResourceSite>(true)) {
    // Sand and metal count towards the total as well as on their own: sites with 5 wood and 3 sand
    // give resourcesGathered 8 and sandGathered 3.
    s.resourcesGathered += site->resourcesGathered;
    if (site->resourceType == ResourceTypes::sand) s.sandGathered += site->resourcesGathered;
    if (site->resourceType == ResourceTypes::metal) s.metalGathered += site->resourcesGathered;
  }
  if (auto* tracks = TrackController::instance()) {
    s.hasTracks = true;
    s.railroadsBuilt = tracks->railroadsBuilt;
    s.aqueductsBuilt = tracks->aqueductsBuilt;
  }
  if (auto* trains = TrainController::instance()) {
    s.hasTrains = true;
    s.trainTraveledTimes = trains->GetTrainTraveledTimes();
    s.trainsBought = trains->trainsBought;
  }
  if (auto* money = PlayerMoney::instance()) {
    s.hasMoney = true;
    s.coinsCollected = money->moneyGathered;
  }
  // Projects marked startsBuilt are left out even when completed, so they do not raise the
  // lifetime count each time the level is played.
  for (StationProject* project : engine::FindObjectsOfType<StationProject>(true))
    if (!project->startsBuilt && project->projectCompleted) s.stationsBuilt += 1;
  return s;
}

void Analytics::AddToLifetimeStatistics(const LevelStatistics& level) {
  // Every call adds again, so a level must pass through here once: a saved 40 with an amount of 7
  // becomes 47, and a second call would make it 54. A missing key counts as 0.
  for (const auto& [key, amount] : level.Increases()) SavedData::SetInt(key, SavedData::GetInt(key, 0) + amount);
  const std::int32_t most = SavedData::GetInt(LevelStatistics::kMaxWorkersKey, 0);
  // A maximum, not a sum: with 12 saved, a level of 9 workers changes nothing and one of 15 stores
  // 15.
  if (level.workerCount > most) SavedData::SetInt(LevelStatistics::kMaxWorkersKey, level.workerCount);
}

void Analytics::TrackFinishedMatch(bool won) {
  if (tracked_) return;
  // Set before any work is done, so a repeated call on this object cannot add the level to the
  // totals twice.
  tracked_ = true;
  const LevelStatistics level = CollectStatistics();
  AddToLifetimeStatistics(level);
  TrackLevelEvents(won, level);
}

void Analytics::TrackLevelEvents(bool won, const LevelStatistics& level) {
  const std::int32_t playTime = RoundedSeconds(engine::Time::time - startTime);
  const std::string& scene = sceneName;
  GoogleAnalytics::TrackEvent("Balance", scene, "PlayTime", playTime);
  if (won) {
    const auto* finish = FinishCanvas::instance();
    GoogleAnalytics::TrackEvent("Balance", scene, "StartEarned", finish ? finish->GetStarsEarned() : 0);
    GoogleAnalytics::TrackEvent("Balance", scene, "WinPlayTime", playTime);
  }
  if (level.hasTrains) {
    GoogleAnalytics::TrackEvent("Balance", scene, "WorkersBought", level.workersBought);
    GoogleAnalytics::TrackEvent("Balance", scene, "TrainsBought", level.trainsBought);
  }
  const auto* stations = StationManager::instance();
  GoogleAnalytics::TrackEvent("Balance", scene, "MultiWorkerSelected", stations && stations->multiworkerUsed ? 1 : 0);
  GoogleAnalytics::TrackEvent("Behaviour", scene, "Completed");
  GoogleAnalytics::TrackEvent("Balance", scene, "Won", won ? 1 : 0);
  if (const auto* finish = FinishCanvas::instance(); finish && finish->replayedLevel)
    GoogleAnalytics::TrackEvent("Behaviour", scene, "ReplayedLevel");
}

}  // namespace game
