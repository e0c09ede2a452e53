/*
 * Checks building projects from their cost display to their completion, for stations, objectives,
 * mushroom steps and railroads. Each test places stations through LevelBuilder, sets project
 * fields, calls Build, and usually runs a frame so that set-up takes place. It then drives the
 * work by delivering resources to the station's ledger, by clicking, or by calling the progress
 * and completion methods directly. The fixtures build on one another: the mushroom and railroad
 * ones add their own stations to the shared runtime and level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/sounds_controller.h"
#include "game/projects/project.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track.h"
#include "game/projects/track_controller.h"
#include "game/world/mushroom_station.h"
#include "tests/support/level_builder.h"

namespace game {
namespace {

using testing_support::LevelBuilder;
using testing_support::RunFrames;
using testing_support::RunSeconds;
using testing_support::StationOptions;

constexpr auto wood = ResourceTypes::wood;
constexpr auto metal = ResourceTypes::metal;

// Members are destroyed in reverse order, so the level goes before the runtime it was built in.
// Keep the runtime declared first.
class ProjectTest : public ::testing::Test {
 protected:
  ProjectTest() { level.Catalogue({wood, metal}); }
  // The clip registry is static and outlives the fixture, so cues added by one test would
  // otherwise still be there in the next.
  ~ProjectTest() override { engine::AudioClips::Clear(); }

  // A sound controller that knows the construction cues; its source reports what plays.
  engine::AudioSource* ConstructionSounds() {
    auto* object = engine::CreateGameObject("Sounds");
    auto* sounds = object->AddComponent<SoundsController>();
    sounds->mainSource = object->AddComponent<engine::AudioSource>();
    // Each cue is registered as a clip and listed in the controller under the same string.
    for (const char* cue : {Project::kClickCue, Project::kStartCue, Project::kProcessCue, Project::kEndCue}) {
      engine::AudioClips::Add({cue, 1.0, ""});
      sounds->allSounds.emplace_back(cue);
    }
    return sounds->mainSource.get();
  }

  // Cost slots on a button: slot i is a label and an icon.
  static void AddSlots(Project* project, int count) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject* slot = LevelBuilder::Child(project->gameObject(), "Slot" + std::to_string(i));
      project->projectDisplayCost.amount.emplace_back(slot->AddComponent<engine::Text>());
      project->projectDisplayCost.resourceImage.emplace_back(
          LevelBuilder::Child(slot, "Icon")->AddComponent<engine::Image>());
    }
  }

  // Reads the slot's own flag, so the state of its parents does not affect the answer.
  static bool SlotShown(const Project* project, std::size_t i) {
    return project->projectDisplayCost.amount[i]->gameObject()->activeSelf();
  }

  engine::Runtime runtime;
  LevelBuilder level;
};

TEST_F(ProjectTest, CreationShowsTheCostAndSwitchesOffOnlyTheLastSpareSlot) {
  struct Case {
    int slots;
    std::vector<bool> shown;
  };
  std::vector<std::pair<Case, Project*>> built;
  // The cost has one kind. With two slots the second is switched off, but with three only the
  // third is, and the middle one stays on although it has no price.
  for (const Case& c : {Case{2, {true, false}}, Case{3, {true, true, false}}}) {
    auto a = level.AddStation("A" + std::to_string(c.slots), {0, 0});
    auto* project = a.object()->AddComponent<Project>();
    project->resourcesForProject = {{metal, 3}};
    AddSlots(project, c.slots);
    built.emplace_back(c, project);
  }
  level.Build();
  for (const auto& [c, project] : built) {
    EXPECT_EQ(project->resourcesToBuild, (ResourceCountMap{{metal, 3}}));
    EXPECT_EQ(project->projectDisplayCost.amount[0]->text, "x3");
    EXPECT_EQ(project->projectDisplayCost.resourceImage[0]->sprite, "ui/metal");
    for (std::size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(SlotShown(project, i), c.shown[i]) << c.slots << " " << i;
  }
}

TEST_F(ProjectTest, ACostFillingEverySlotShowsEveryKindTheLastIncluded) {
  auto a = level.AddStation("A", {0, 0});
  auto* project = a.object()->AddComponent<Project>();
  project->resourcesForProject = {{wood, 4}, {metal, 2}};
  AddSlots(project, 2);
  // The labels start switched off, so they can only end up shown if filling a slot also switches
  // it on.
  for (const auto& label : project->projectDisplayCost.amount) label->gameObject()->SetActive(false);
  level.Build();
  for (std::size_t i = 0; i < 2; ++i) EXPECT_TRUE(SlotShown(project, i)) << i;
  EXPECT_EQ(project->projectDisplayCost.amount[1]->text, "x2");
  EXPECT_EQ(project->projectDisplayCost.resourceImage[1]->sprite, "ui/metal");
}

TEST_F(ProjectTest, APriceOutsideEitherSlotListIsIgnored) {
  auto a = level.AddStation("A", {0, 0});
  auto* project = a.object()->AddComponent<Project>();
  AddSlots(project, 1);
  // With one label and no icons, index 0 is valid in one list and outside the other, while index 5
  // is outside both. Neither call may write the label.
  project->projectDisplayCost.resourceImage.clear();
  level.Build();
  project->projectDisplayCost.DisplayPrice(0, wood, 4);
  project->projectDisplayCost.DisplayPrice(5, wood, 4);
  EXPECT_EQ(project->projectDisplayCost.amount[0]->text, "");
}

TEST_F(ProjectTest, TheFinishedStationFadesInOverTheSecondHalfOfTheWork) {
  StationOptions options;
  options.startsBuilt = false;
  auto a = level.AddStation("A", {0, 0}, options);
  a.stationProject->station = LevelBuilder::Child(a.object(), "Finished")->AddComponent<engine::SpriteRenderer>();
  a.stationProject->stationBase = LevelBuilder::Child(a.object(), "Site")->AddComponent<engine::SpriteRenderer>();
  level.Build();
  // Set-up leaves an unbuilt station fully transparent and its site renderer disabled.
  // StartProject is what enables the site.
  RunFrames(runtime, 1);
  EXPECT_FLOAT_EQ(a.stationProject->station->color.a, 0);
  EXPECT_FALSE(a.stationProject->stationBase->enabled());
  a.station->StartProject(a.stationProject);
  EXPECT_TRUE(a.stationProject->projectStarted);
  EXPECT_TRUE(a.stationProject->stationBase->enabled());
  struct Case {
    float left, station, site;
  };
  // The argument is the share of work left. Until half is left the station stays at 0 and the site
  // at 1, then they cross over: with 0.25 left, half of the second half is done, so both stand at
  // 0.5.
  for (const Case c : {Case{0.75f, 0, 1}, Case{0.25f, 0.5f, 0.5f}, Case{0, 1, 0}}) {
    a.stationProject->ProjectProgressed(c.left);
    EXPECT_FLOAT_EQ(a.stationProject->station->color.a, c.station) << c.left;
    EXPECT_FLOAT_EQ(a.stationProject->stationBase->color.a, c.site) << c.left;
  }
}

TEST_F(ProjectTest, AStationThatStartsBuiltCompletesAtSetUpWithoutFillingItsMoney) {
  StationOptions options;
  options.maxGoldStored = 40;
  options.moneyPerMinute = 60;
  auto a = level.AddStation("A", {0, 0}, options);
  // The full-store flag is set on purpose: completion during set-up must ignore it and leave the
  // store at 0.
  a.stationProject->startsWithMoneyFull = true;
  a.stationProject->projectButtonObj = LevelBuilder::Child(a.object(), "Button");
  engine::AudioSource* sound = ConstructionSounds();
  level.Build();
  RunFrames(runtime, 1);
  EXPECT_EQ(sound->oneShotsPlaying(), 0u) << "no construction sound";
  EXPECT_FALSE(sound->isPlaying());
  EXPECT_TRUE(a.stationProject->projectCompleted);
  EXPECT_TRUE(a.stationProject->resourcesPaid);
  EXPECT_FALSE(a.stationProject->projectButtonObj->activeSelf());
  EXPECT_EQ(a.ledger->currentlyGatheredMoney, 0);
  // 60 a minute is one a second, so two seconds gather 2. The extra 0.05 carries the run clear of
  // the second boundary.
  RunSeconds(runtime, 2.05);
  EXPECT_FLOAT_EQ(a.ledger->currentlyGatheredMoney, 2) << "money gathering runs";
}

TEST_F(ProjectTest, AStationBuiltDuringPlayMayStartWithAFullStore) {
  StationOptions options;
  options.startsBuilt = false;
  options.maxGoldStored = 40;
  auto a = level.AddStation("A", {0, 0}, options);
  a.stationProject->startsWithMoneyFull = true;
  engine::AudioSource* sound = ConstructionSounds();
  level.Build();
  RunFrames(runtime, 1);
  // Completion is called directly, without StartProject, so the single one-shot counted below
  // belongs to completion. Unlike completion at set-up, this path does fill the store to its
  // maximum of 40.
  a.stationProject->CompleteProject(false);
  EXPECT_EQ(sound->oneShotsPlaying(), 1u) << "the end cue";
  EXPECT_FLOAT_EQ(a.ledger->currentlyGatheredMoney, 40);
  EXPECT_EQ(a.canvas->moneyAmountText->text, "40/40");
}

TEST_F(ProjectTest, TheObjectiveCounterFollowsDeliveriesUpToTwelve) {
  auto a = level.AddStation("Goal", {0, 0});
  auto* objective = a.object()->AddComponent<ObjectiveProject>();
  objective->myStation = a.station;
  objective->resourcesForProject = {{wood, 20}};
  objective->projectWorkTime = 2;
  objective->counterText = LevelBuilder::Child(a.object(), "Counter")->AddComponent<engine::Text>();
  level.Build();
  RunFrames(runtime, 1);
  EXPECT_EQ(a.station->FirstProject(), objective);
  EXPECT_EQ(objective->counterText->text, "0 / 20");
  // The count stops at 12: the eleventh and twelfth deliveries show, the thirteenth leaves the
  // text alone. A frame runs before each reading so that the text can catch up.
  for (int i = 0; i < 11; ++i) a.ledger->AddResource(wood);
  RunFrames(runtime, 1);
  EXPECT_EQ(objective->counterText->text, "11 / 20");
  a.ledger->AddResource(wood);
  RunFrames(runtime, 1);
  EXPECT_EQ(objective->counterText->text, "12 / 20");
  a.ledger->AddResource(wood);
  RunFrames(runtime, 1);
  EXPECT_EQ(objective->counterText->text, "12 / 20");
  // Completion writes the full cost, 20 / 20, although only 13 units were delivered.
  objective->CompleteProject(false);
  EXPECT_TRUE(objective->projectCompleted);
  EXPECT_EQ(objective->counterText->text, "20 / 20");
}

// Adds one mushroom station with a feeding project whose work takes half a second. The constructor
// does not call Build, so each test can still set thresholds and values first.
class MushroomProjectTest : public ProjectTest {
 protected:
  MushroomProjectTest() {
    StationOptions options;
    options.railroad = false;
    m = level.AddStation<MushroomStation>("M", {0, 0}, options);
    m.station->growSteps = {1, 2, 3};
    mushroom = LevelBuilder::Child(m.object(), "Feed")->AddComponent<MushroomProject>();
    // The project holds the same station twice, once through the general project field and once
    // through the mushroom field. Both must be set.
    mushroom->myStation = m.station;
    mushroom->mushroomStation = m.station;
    mushroom->resourceValues = {{wood, 1.0f}, {metal, 0.5f}};
    mushroom->projectWorkTime = 0.5f;
  }

  testing_support::StationParts<MushroomStation> m;
  MushroomProject* mushroom = nullptr;
};

TEST_F(MushroomProjectTest, AStepDrawsUnitsUntilTheirValuesReachTheThreshold) {
  mushroom->minValuesForEachStep = {2.0f};
  level.Build();
  struct Case {
    std::uint64_t seed;  // draws wood, wood / metal, wood, metal
    ResourceCountMap cost;
  };
  // Units are drawn until their values add up to 2. Seed 3 gives wood + wood = 1 + 1, and seed 2
  // gives metal + wood + metal = 0.5 + 1 + 0.5. The cost then counts each kind.
  for (const Case& c : {Case{3, {{wood, 2}}}, Case{2, {{metal, 2}, {wood, 1}}}}) {
    // The queue is emptied so that the single entry found below comes from this draw.
    m.station->currentProjects.clear();
    // Seeded right before the draw, because any random call in between would shift the sequence
    // and change the cost.
    engine::Random::InitState(c.seed);
    mushroom->FillRequestedResources();
    EXPECT_EQ(mushroom->resourcesToBuild, c.cost) << c.seed;
    ASSERT_EQ(m.station->currentProjects.size(), 1u);
    EXPECT_EQ(m.station->FirstProject(), mushroom);
  }
}

TEST_F(MushroomProjectTest, EachGrownStepQueuesTheNextUntilTheLastStep) {
  // With wood as the only kind, worth 1, the random draw has one outcome: a threshold of 1 costs
  // one wood and a threshold of 2 costs two.
  mushroom->resourceValues = {{wood, 1.0f}};
  mushroom->minValuesForEachStep = {1.0f, 2.0f};
  level.Build();
  RunFrames(runtime, 1);  // set-up draws the first step
  EXPECT_EQ(mushroom->resourcesToBuild, (ResourceCountMap{{wood, 1}}));
  // Once the cost is paid, the work needs a worker at the station to go forward.
  LevelBuilder::PlaceWorker(level.AddWorker("W", {0, 1}), m);

  m.ledger->AddResource(wood);
  ASSERT_TRUE(mushroom->resourcesPaid);
  // One second is enough for the half-second of work. When it ends, the step advances and the same
  // project is queued again with a new cost and its paid and completed flags cleared.
  RunSeconds(runtime, 1);
  EXPECT_EQ(m.station->currentStep, 1);
  EXPECT_EQ(mushroom->resourcesToBuild, (ResourceCountMap{{wood, 2}}));
  EXPECT_FALSE(mushroom->resourcesPaid || mushroom->projectCompleted);
  ASSERT_EQ(m.station->currentProjects.size(), 1u);
  EXPECT_EQ(m.station->FirstProject(), mushroom);
  // The ledger must ask for the new cost too, or deliveries for the second step would not count
  // towards it.
  EXPECT_EQ(m.ledger->neededResources[wood], 2);

  m.ledger->AddResource(wood);
  m.ledger->AddResource(wood);
  ASSERT_TRUE(mushroom->resourcesPaid);
  RunSeconds(runtime, 1);
  // Only two thresholds are given for three grow steps, because reaching step 2 ends the growth
  // and no further draw looks for a third.
  EXPECT_EQ(m.station->currentStep, 2);
  EXPECT_TRUE(mushroom->projectCompleted) << "the last step draws no new cost";
  EXPECT_TRUE(m.station->currentProjects.empty());
}

// Drawing stops only when the threshold is reached, so a table without a positive value would draw
// for ever. Such a table must queue nothing, leave the cost empty and log exactly one error that
// names the object.
TEST_F(MushroomProjectTest, ATableThatCanNeverReachItsThresholdIsRefused) {
  struct Case {
    const char* name;
    std::vector<ResourceValues> values;
    std::vector<float> thresholds;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no entries", {}, {2.0f}, "no positive value"},
      {"no positive value", {{wood, 0.0f}, {metal, -1.0f}}, {2.0f}, "no positive value"},
      {"no threshold for the step", {{wood, 1.0f}}, {}, "minValuesForEachStep"},
  };
  level.Build();
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    engine::Log::SetSink([&](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    mushroom->resourceValues = c.values;
    mushroom->minValuesForEachStep = c.thresholds;
    mushroom->FillRequestedResources();
    // The sink refers to this pass's errors list, so it is removed before the list goes out of
    // scope. An ASSERT failing further down then cannot leave it installed.
    engine::Log::ResetSink();
    EXPECT_TRUE(m.station->currentProjects.empty()) << c.name;
    EXPECT_TRUE(mushroom->resourcesToBuild.empty()) << c.name;
    ASSERT_EQ(errors.size(), 1u) << c.name;
    EXPECT_NE(errors[0].find("Feed"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
}

// S is joined to both T and U by unbuilt tracks, while T and U have only their track to S. This
// lets one test use up S's tracks one by one.
class RailroadProjectTest : public ProjectTest {
 protected:
  RailroadProjectTest() : s(level.AddStation("S", {0, 0})), t(level.AddStation("T", {4, 0})), u(level.AddStation("U", {0, 4})) {
    st = level.AddTrack(s.station, t.station, 4, false);
    su = level.AddTrack(s.station, u.station, 4, false);
    for (auto* parts : {&s, &t}) parts->railroad->projectButtonObj = LevelBuilder::Child(parts->object(), "RailButton");
    s.railroad->projectWorkTime = 2;
    level.Build();
    RunFrames(runtime, 1);
  }

  // Starts a track from S the way a player does: the project is selected first, then the far
  // station receives two clicks.
  void Build(const testing_support::StationParts<>& far) {
    s.railroad->ProjectSelected();
    far.station->OnPointerClick({});
    far.station->OnPointerClick({});
  }

  testing_support::StationParts<> s, t, u;
  Track* st = nullptr;
  Track* su = nullptr;
};

TEST_F(RailroadProjectTest, TheTrackFadesInAsTheWorkCompletes) {
  Build(t);
  ASSERT_EQ(s.railroad->currentlyBuildingTrack.get(), st);
  EXPECT_FLOAT_EQ(st->trackSprite->materialColor.a, RailroadProject::kStartedAlpha);
  // The alpha rises in a straight line from 0.1 to 1 as the work left falls: with half left it is
  // 0.1 + 0.9 * 0.5 = 0.55.
  for (auto [left, alpha] : std::vector<std::pair<float, float>>{{1, 0.1f}, {0.5f, 0.55f}, {0, 1}}) {
    s.railroad->ProjectProgressed(left);
    EXPECT_NEAR(st->trackSprite->materialColor.a, alpha, 1e-6) << left;
  }
}

TEST_F(RailroadProjectTest, StartingTheLastTrackHidesTheButtonAtOnceAndTheProjectRunsAgain) {
  EXPECT_TRUE(s.railroad->projectButtonObj->activeSelf());
  Build(t);
  // A track under construction no longer counts as left to build, so only S-U remains. That keeps
  // S's button shown, while T has nothing left and loses its button.
  EXPECT_EQ(TrackController::instance()->TracksLeftToBuild(s.station, false), 1);
  EXPECT_TRUE(s.railroad->projectButtonObj->activeSelf());
  EXPECT_FALSE(t.railroad->projectButtonObj->activeSelf()) << "T had only the S-T track";

  s.station->currentProjects.clear();  // S has no workers: the track is finished by hand
  s.railroad->CompleteProject(false);
  EXPECT_TRUE(st->trackBuilt);
  EXPECT_EQ(TrackController::instance()->railroadsBuilt, 1);
  // Completion clears these flags instead of leaving the project finished, which is what allows
  // the same project to be paid for and started again for U.
  EXPECT_FALSE(s.railroad->resourcesPaid || s.railroad->resourcesRequested || s.railroad->projectCompleted);

  Build(u);
  EXPECT_EQ(s.railroad->currentlyBuildingTrack.get(), su);
  // The button goes when the last track is started, without waiting for it to be completed.
  EXPECT_FALSE(s.railroad->projectButtonObj->activeSelf());
}

}  // namespace
}  // namespace game
