/*
 * Checks how a worker's need drains, slows its worker while empty, and is refilled by a water
 * station or a carrier. The fixture builds a need as a child of a worker, and the first Tick links
 * the two, or drops the need if the worker is immune. From then on time passes through Tick, the
 * amount drives the gauge, marker and splash, and a recording audio backend collects the cues in
 * played. Expected values follow from frames of 1/60 s.
 */
#include "game/workers/worker_status.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/nav/path_agent.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "game/presentation/sounds_controller.h"
#include "game/world/water_station.h"
#include "tests/game/workers/worker_level.h"

namespace game {
namespace {

// Writes down the sound files played; each cue's file is named like the cue.
class CueRecorder final : public engine::AudioBackend {
 public:
  // Keeps a reference to the caller's list, which therefore has to outlive the backend; the
  // fixture's destructor sees to that.
  explicit CueRecorder(std::vector<std::string>& played) : played_(played) {}
  Voice Play(const std::string& file, float, bool) override {
    played_.push_back(file);
    // Counted after the push, so the returned voice is at least 1.
    return static_cast<Voice>(played_.size());
  }
  void Stop(Voice) override {}
  void SetVolume(Voice, float) override {}
  void SetMasterVolume(float) override {}
  void SetPaused(bool) override {}

 private:
  std::vector<std::string>& played_;
};

using Cues = std::vector<std::string>;
// Owned strings, so that the cue names can be put into Cues lists and compared with what was
// recorded.
const std::string kStart(WorkerStatus::kRefillStartCue);
const std::string kEnd(WorkerStatus::kRefillEndCue);

// A level with sounds whose cues are recorded, and workers that carry a water need with its
// marker, gauge and splash.
class NeedTest : public testing::WorkerLevel {
 protected:
  NeedTest() {
    engine::AudioBackend::Install(std::make_unique<CueRecorder>(played));
    auto* soundObject = engine::CreateGameObject("Sounds");
    sounds = soundObject->AddComponent<SoundsController>();
    sounds->mainSource = soundObject->AddComponent<engine::AudioSource>();
    for (std::string_view cue : {WorkerStatus::kRefillStartCue, WorkerStatus::kRefillEndCue, WorkerStatus::kNeedsRefillCue}) {
      engine::AudioClips::Add({std::string(cue), 0.3, std::string(cue)});
      sounds->allSounds.emplace_back(cue);
    }
  }
  // The recorder writes into played, so it is uninstalled here, while that member still exists;
  // members and the level in the base class are destroyed after this body.
  ~NeedTest() override {
    engine::AudioBackend::Install(nullptr);
    engine::AudioClips::Clear();
  }

  // With the default of 1e6 s a need loses about a millionth of its full amount per second, so
  // tests about refilling can ignore the drain. The worker's link to the need is left unset here,
  // as set-up makes it.
  WorkerStatus* AddNeed(Worker* worker, float amount, float timeToEmpty = 1e6f, float factor = 0.5f) {
    engine::CreationBatch batch;
    auto* object = engine::CreateGameObject("Water", &worker->transform());
    auto* need = object->AddComponent<StatusWater>();
    need->currentAmount = amount;
    need->timeToEmpty = timeToEmpty;
    need->workEfficiencyWhileEmpty = factor;
    need->highlight = engine::CreateGameObject("Ask", &object->transform());
    need->fill = engine::CreateGameObject("Gauge", &object->transform())->AddComponent<engine::Image>();
    auto* splash = engine::CreateGameObject("Splash", &object->transform())->AddComponent<engine::ParticleSystem>();
    // Without this the splash could play by itself, and isPlaying would say nothing about refills.
    splash->playOnAwake = false;
    need->ps = splash;
    return need;
  }

  WaterStation* AddWaterStation(engine::Vec2 at, float fillPerSecond) {
    engine::CreationBatch batch;
    auto* object = engine::CreateGameObject("Water station");
    object->transform().localPosition = {at.x, at.y, 0};
    auto* station = object->AddComponent<WaterStation>();
    station->fillPerSecond = fillPerSecond;
    station->stationWorkerManager = object->AddComponent<StationWorkerManager>();
    station->stationResourceManager = object->AddComponent<StationResourceManager>();
    station->stationResourceManager->resourceBase = engine::CreateGameObject("ResourceBase", &object->transform());
    station->stationWorkerManager->workingPositions = {{0, -0.5f}};
    // Registered by hand, so a test that destroys the station also has to clear this list.
    stations->allStations.push_back(station);
    return station;
  }

  Worker* AddWorkerAt(WaterStation* station) {
    // The worker is put straight onto the station's one working position, half a unit below its
    // centre, and into the working state, so no walk comes before the refill.
    Worker* worker = AddWorker({station->transform().position().x, station->transform().position().y - 0.5f, 0}, 4, 6);
    station->stationWorkerManager->AddWorker(worker);
    worker->assignedStation = station;
    worker->currentState = Worker::WorkerState::working;
    return worker;
  }

  // Frames until the condition holds; -1 when it still does not after maxFrames.
  int FramesUntil(const std::function<bool()>& condition, int maxFrames) {
    // The condition is tested before each Tick, so 0 means it held already and n means that n
    // frames were needed.
    for (int i = 0; i <= maxFrames; ++i) {
      if (condition()) return i;
      Tick();
    }
    return -1;
  }

  SoundsController* sounds = nullptr;
  Cues played;
};

TEST_F(NeedTest, AFullNeedEmptiesAfterItsTimeAndSlowsTheWorkerDown) {
  Worker* worker = AddWorker({0, 0, 0}, 4, 6);
  worker->workEfficiency = 1.2f;
  WorkerStatus* need = AddNeed(worker, 1, 60, 0.5f);
  Tick();  // set-up
  ASSERT_EQ(worker->workerStatus.get(), need);
  EXPECT_EQ(need->myWorker.get(), worker);
  EXPECT_FALSE(need->highlight->activeSelf());
  // The gauge maps an amount of 0 to 1 onto a fill of 0.25 to 0.75. One frame of the 60 s has
  // drained already, hence 1 - kFrame / 60.
  EXPECT_NEAR(need->fill->fillAmount(), 0.25f + 0.5f * (1 - kFrame / 60), 1e-5f);

  const int frames = FramesUntil([&] { return need->empty; }, 4000);
  EXPECT_NEAR(frames * kFrame, 60.f, 3 * kFrame);
  EXPECT_EQ(need->currentAmount, 0);
  // An empty need shows no fill at all, not the 0.25 at which the gauge's range starts.
  EXPECT_EQ(need->fill->fillAmount(), 0);
  EXPECT_TRUE(need->highlight->activeSelf());
  // The factor 0.5 applies to all four values: 4 to 2 for walking and for the path agent, 6 to 3
  // for riding, 1.2 to 0.6 for work.
  EXPECT_FLOAT_EQ(worker->moveSpeed, 2);
  EXPECT_FLOAT_EQ(worker->pathfinder->maxSpeed, 2);
  EXPECT_FLOAT_EQ(worker->rideSpeed, 3);
  EXPECT_FLOAT_EQ(worker->workEfficiency, 0.6f);
  EXPECT_TRUE(played.empty());  // no station splash was running
}

TEST_F(NeedTest, ARefillOfAnEmptyNeedLiftsTheSlowdownAtTheNextFrame) {
  Worker* worker = AddWorker({0, 0, 0}, 4, 6);
  WorkerStatus* need = AddNeed(worker, 0, 60, 0.5f);
  Tick();
  ASSERT_TRUE(need->empty);
  ASSERT_FLOAT_EQ(worker->moveSpeed, 2);

  need->FillAmount(0.05f, false);
  EXPECT_FLOAT_EQ(need->currentAmount, 0.05f);
  // 0.25 + 0.5 * 0.05 = 0.275: the gauge follows the fill at once, while the speeds wait for the
  // need's own frame.
  EXPECT_FLOAT_EQ(need->fill->fillAmount(), 0.275f);
  EXPECT_FLOAT_EQ(worker->moveSpeed, 2);  // still slowed until the need's own frame

  Tick();
  EXPECT_FALSE(need->empty);
  EXPECT_FALSE(need->highlight->activeSelf());
  // The original values must come back exactly, so lifting the slowdown has to undo the factor
  // once and no more.
  EXPECT_FLOAT_EQ(worker->moveSpeed, 4);
  EXPECT_FLOAT_EQ(worker->pathfinder->maxSpeed, 4);
  EXPECT_FLOAT_EQ(worker->rideSpeed, 6);
  EXPECT_FLOAT_EQ(worker->workEfficiency, 1);
  EXPECT_TRUE(need->ps->isPlaying());
  EXPECT_TRUE(played.empty());  // a carrier's refill is silent
}

TEST_F(NeedTest, TheSplashRunsUntilHalfASecondAfterTheLastFillBelowNineTenths) {
  struct Case {
    const char* name;
    float start;
    float amount;
    bool fromStation;
    bool splash;
    Cues atStart;  // cues of the refill frames
    Cues atEnd;    // all cues once the splash is over
  };
  // The level after a fill decides. In the first case 0.85 is below nine tenths, but the fill ends
  // at 0.95, so there is no splash. The slow cases add 60 * 0.1 / 60 = 0.1 and end at 0.6. They
  // differ in the source alone, which decides whether cues are heard.
  const std::vector<Case> cases = {
      {"station, ends at 0.95", 0.85f, 0.1f, true, false, {}, {}},
      {"station, ends at 0.6", 0.5f, 0.1f / 60, true, true, {kStart}, {kStart, kEnd}},
      {"carrier, ends at 0.6", 0.5f, 0.1f / 60, false, true, {}, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    played.clear();
    Worker* worker = AddWorker({0, 0, 0});
    WorkerStatus* need = AddNeed(worker, test.start);
    Tick();

    // Refills over a second for the slow cases, in one step for the other.
    const int fills = test.splash ? 60 : 1;
    for (int i = 0; i < fills; ++i) {
      need->FillAmount(test.amount, test.fromStation);
      Tick();
    }
    EXPECT_NEAR(need->currentAmount, test.start + test.amount * fills, 1e-4f);
    EXPECT_EQ(need->ps->isPlaying(), test.splash);
    EXPECT_EQ(played, test.atStart);

    if (test.splash) {
      // The last fill set 0.5 s; one frame of it is gone already.
      const int frames = FramesUntil([&] { return !need->ps->isPlaying(); }, 60);
      // 0.5 s are 30 frames, and with one gone 29 remain; the bounds allow one frame of rounding
      // either way.
      EXPECT_GE(frames, 28);
      EXPECT_LE(frames, 30);
      EXPECT_FALSE(need->soundStarted);
    }
    EXPECT_EQ(played, test.atEnd);
    // Removed with its need, so that neither can add cues to the next case.
    engine::Destroy(worker->gameObject());
    Tick();
  }
}

TEST_F(NeedTest, AWorkerAtAWaterStationRefillsFromEmptyToFull) {
  // At 0.2 per second an empty need takes 5 s to fill.
  WaterStation* station = AddWaterStation({0, 0}, 0.2f);
  Worker* worker = AddWorkerAt(station);
  WorkerStatus* need = AddNeed(worker, 0);
  Tick();
  ASSERT_EQ(worker->workerStatus.get(), need);
  EXPECT_TRUE(need->ps->isPlaying());
  EXPECT_EQ(played, Cues{kStart});

  // With the set-up frame this makes 150 frames, and 2.5 * 0.2 = 0.5.
  Tick(149);  // 2.5 s
  EXPECT_NEAR(need->currentAmount, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(worker->moveSpeed, 4);
  EXPECT_FALSE(worker->workAnimation->activeSelf());  // a station without a project is no work

  // 306 frames in all. Nine tenths are reached after 4.5 s and the splash lasts until about 5.0 s,
  // so at 5.1 s it has just ended. One start and one end cue cover the whole refill, however many
  // frames it took.
  Tick(156);  // 5.1 s
  EXPECT_GT(need->currentAmount, 0.99f);
  // Above nine tenths the splash ran out half a second after the last low fill.
  EXPECT_FALSE(need->ps->isPlaying());
  EXPECT_EQ(played, (Cues{kStart, kEnd}));
}

TEST_F(NeedTest, AnImmuneWorkerDropsItsNeedBeforeAnythingReachesIt) {
  using Type = WorkerStatus::StatusType;
  // Type::none is the counter-check: the same set-up without immunity keeps the need, and the
  // station's refill is heard.
  for (Type resistance : {Type::none, Type::water, Type::all}) {
    SCOPED_TRACE(static_cast<int>(resistance));
    played.clear();
    WaterStation* station = AddWaterStation({0, 0}, 0.2f);
    Worker* worker = AddWorkerAt(station);
    worker->statusResistance = resistance;
    WorkerStatus* need = AddNeed(worker, 0.5f);
    // An immune worker's need is destroyed in the Tick below, so need must not be dereferenced
    // after it; the Ref to the gauge can still be asked and turns empty.
    engine::Ref<engine::Image> gauge = need->fill.get();

    Tick();  // set-up; the station refills in the same frame
    const bool immune = resistance != Type::none;
    EXPECT_EQ(worker->workerStatus.get() == nullptr, immune);
    EXPECT_EQ(gauge.get() == nullptr, immune);  // gone before anything is drawn
    EXPECT_EQ(played, immune ? Cues{} : Cues{kStart});
    engine::Destroy(station->gameObject());
    engine::Destroy(worker->gameObject());
    stations->allStations.clear();
    Tick();
  }
}

TEST_F(NeedTest, AnImmuneWorkerIsNotSlowedByTheEmptyNeedItDrops) {
  Worker* worker = AddWorker({0, 0, 0}, 4, 6);
  worker->statusResistance = WorkerStatus::StatusType::water;
  // An amount of 0 would halve the speeds at once if the need took effect before being dropped,
  // and nothing would be left to restore them.
  AddNeed(worker, 0);
  Tick();
  // A second frame, so that a slowdown arriving late would show as well.
  Tick();
  EXPECT_FALSE(worker->workerStatus);
  EXPECT_FLOAT_EQ(worker->moveSpeed, 4);
  EXPECT_FLOAT_EQ(worker->rideSpeed, 6);
  EXPECT_FLOAT_EQ(worker->workEfficiency, 1);
}

}  // namespace
}  // namespace game
