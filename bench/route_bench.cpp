// Route search on levels of 10, 30 and 100 stations: a ring with random chords (about two tracks
// per station, whole lengths so that ties occur, a quarter of the tracks unbuilt). Both searches
// answer the same cycle of random station pairs, over built track only as trains and workers ask.
// A worker's whole route (any track, rides over the built parts) is timed on such levels with
// fewer tracks built, and so is a search right after a track was built, which has to build the
// graph again.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"
#include "game/workers/worker.h"
#include "tests/support/list_route_search.h"

namespace {

using namespace game;

class RouteLevel {
 public:
  explicit RouteLevel(int stationCount, float builtShare = 0.75f) : runtime_(7) {
    engine::CreationBatch batch;
    auto* managers = engine::CreateGameObject("Managers");
    auto* stations = managers->AddComponent<StationManager>();
    tracks_ = managers->AddComponent<TrackController>();
    std::vector<Station*> all;
    for (int i = 0; i < stationCount; ++i) {
      all.push_back(engine::CreateGameObject("Station" + std::to_string(i))->AddComponent<Station>());
      stations->allStations.emplace_back(all.back());
    }
    engine::Random::InitState(static_cast<std::uint64_t>(stationCount));
    auto pick = [&] { return all[static_cast<std::size_t>(engine::Random::Range(0, stationCount))]; };
    auto add = [&](Station* a, Station* b) {
      auto* track = engine::CreateGameObject("Track")->AddComponent<Track>();
      track->connectedSite0 = a;
      track->connectedSite1 = b;
      track->length = static_cast<float>(engine::Random::Range(1, 11));
      track->trackBuilt = engine::Random::value() < builtShare;
      tracks_->tracks.emplace_back(track);
    };
    for (int i = 0; i < stationCount; ++i)
      add(all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>((i + 1) % stationCount)]);
    for (int i = 0; i < stationCount; ++i) add(pick(), pick());
    for (int i = 0; i < 64; ++i) queries_.emplace_back(pick(), pick());
  }

  TrackController& tracks() { return *tracks_; }

  template <class Search>
  void Run(benchmark::State& state, Search search) {
    std::size_t next = 0;
    double found = 0;
    for (auto _ : state) {
      const auto& [from, to] = queries_[next++ % queries_.size()];
      std::vector<Station*> route = search(*tracks_, from, to);
      found += !route.empty();
      benchmark::DoNotOptimize(route.data());
    }
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
  }

 private:
  engine::Runtime runtime_;
  TrackController* tracks_ = nullptr;
  std::vector<std::pair<Station*, Station*>> queries_;
};

void BM_ListRouteSearch(benchmark::State& state) {
  RouteLevel level(static_cast<int>(state.range(0)));
  level.Run(state, [](TrackController& tracks, Station* from, Station* to) {
    return testing_support::ListRouteSearch(tracks, from, to, true, false);
  });
}

void BM_HeapRouteSearch(benchmark::State& state) {
  RouteLevel level(static_cast<int>(state.range(0)));
  level.Run(state, [](TrackController& tracks, Station* from, Station* to) {
    return tracks.GetShortestRouteBetweenStations(from, to, true, false);
  });
}

void BM_WorkerRoute(benchmark::State& state) {
  // Few tracks built, so most routes are walked in parts and ridden in others.
  RouteLevel level(static_cast<int>(state.range(0)), 0.4f);
  const Worker* worker = engine::CreateGameObject("Worker")->AddComponent<Worker>();
  level.Run(state, [worker](TrackController&, Station* from, Station* to) { return worker->GetMyRoute(from, to); });
}

void BM_RouteSearchAfterATrackIsBuilt(benchmark::State& state) {
  RouteLevel level(static_cast<int>(state.range(0)));
  Track* changing = level.tracks().tracks.front().get();
  level.Run(state, [changing](TrackController& tracks, Station* from, Station* to) {
    changing->trackBuilt = !changing->trackBuilt;
    return tracks.GetShortestRouteBetweenStations(from, to, true, false);
  });
}

BENCHMARK(BM_ListRouteSearch)->Arg(10)->Arg(30)->Arg(100);
BENCHMARK(BM_HeapRouteSearch)->Arg(10)->Arg(30)->Arg(100);
BENCHMARK(BM_WorkerRoute)->Arg(10)->Arg(30)->Arg(100);
BENCHMARK(BM_RouteSearchAfterATrackIsBuilt)->Arg(10)->Arg(30)->Arg(100);

}  // namespace
