/*
 * Runs stations and workers in a simulated level and checks what they produce over time. Tests
 * wire the stations, build the level, then advance it by frames or seconds and read the outcome
 * mostly from the station ledgers. Where timing matters, one check falls just before a result is
 * due and another just after. A plain site gathers with its worker alone, a workshop turns
 * delivered inputs into a product, and the mushroom patch wins the level at its last step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/flow/game_objective.h"
#include "game/flow/tutorial_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/workers/worker.h"
#include "game/world/advanced_resource_site.h"
#include "game/world/mushroom_station.h"
#include "game/world/resource_site.h"
#include "game/world/station_resource_manager.h"
#include "tests/support/level_builder.h"

namespace game {
namespace {

using testing_support::LevelBuilder;
using testing_support::RunFrames;
using testing_support::RunSeconds;
using testing_support::StationOptions;
using testing_support::StationParts;

constexpr auto wood = ResourceTypes::wood;
constexpr auto sand = ResourceTypes::sand;
constexpr auto glass = ResourceTypes::glass;

class ResourceSiteTest : public ::testing::Test {
 protected:
  ResourceSiteTest() { level.Catalogue({wood, sand, glass}); }
  // Declared before level, so the runtime exists first and is destroyed last. The catalogue is
  // filled in the constructor, which also runs before the constructor of a derived fixture adds
  // its stations.
  engine::Runtime runtime;
  LevelBuilder level;
};

TEST_F(ResourceSiteTest, AWoodSiteGathersAtTheWorkersEfficiencyUntilItsTokensAreFull) {
  auto site = level.AddStation<ResourceSite>("Forest", {0, 0});
  site.station->workTime = 4;
  site.station->resourceType = wood;
  Worker* worker = level.AddWorker("W", {0, 1});
  worker->gatheringEfficiency = 1.5f;
  LevelBuilder::PlaceWorker(worker, site);
  level.Build();
  RunFrames(runtime, 1);

  RunSeconds(runtime, 2.6);
  EXPECT_EQ(site.ledger->resourcesInSite[wood], 0);
  RunSeconds(runtime, 0.1);
  EXPECT_EQ(site.ledger->resourcesInSite[wood], 1) << "4 s at efficiency 1.5: about 2.67 s";
  EXPECT_EQ(site.station->resourcesGathered, 1);

  // At about 2.67 s a unit, the fourth is done near 10.7 s and this run ends at 12.7 s. The fifth
  // is finished near 13.3 s, during the next run, but finds no free token and stays pending.
  RunSeconds(runtime, 10);
  EXPECT_EQ(site.ledger->resourcesInSite[wood], 4) << "four tokens hold four units";
  RunSeconds(runtime, 5);
  EXPECT_EQ(site.ledger->resourcesInSite[wood], 4);
  EXPECT_FALSE(site.station->Working(worker)) << "a full store with a finished unit pending shows no work";

  // TakeResource uses up a reservation, so one is made by hand first. The freed token lets the
  // pending unit in, which brings the stock back to 4 and the gathered total to 5.
  site.ledger->reservedResources[wood] += 1;
  ASSERT_TRUE(site.ledger->TakeResource(wood));
  RunFrames(runtime, 1);
  EXPECT_EQ(site.ledger->resourcesInSite[wood], 4) << "the pending unit lands as soon as a token is free";
  EXPECT_EQ(site.station->resourcesGathered, 5);
}

TEST_F(ResourceSiteTest, AnUnbuiltSiteOnlyBuilds) {
  StationOptions options;
  options.startsBuilt = false;
  auto site = level.AddStation<ResourceSite>("Forest", {0, 0}, options);
  // With one second of work a unit, three seconds would be ample for a built site to gather, so a
  // count of zero shows that the unbuilt state holds it back.
  site.station->workTime = 1;
  Worker* worker = level.AddWorker("W", {0, 1});
  LevelBuilder::PlaceWorker(worker, site);
  level.Build();
  RunSeconds(runtime, 3);
  EXPECT_EQ(site.ledger->resourcesInSite[wood], 0);
  EXPECT_FALSE(site.station->Working(worker));
}

// Notes every gathered kind a tutorial hears of.
class GatherListener : public TutorialController {
  RB_COMPONENT(GatherListener)

 public:
  std::vector<ResourceTypes> gathered;
  void ResourceGathered(ResourceTypes type) override { gathered.push_back(type); }
};

TEST_F(ResourceSiteTest, EveryGatheredUnitReachesTheLevelsTutorial) {
  auto site = level.AddStation<ResourceSite>("Forest", {0, 0});
  site.station->workTime = 1;
  site.station->resourceType = wood;
  LevelBuilder::PlaceWorker(level.AddWorker("W", {0, 1}), site);
  auto* tutorial = engine::CreateGameObject("Tutorial")->AddComponent<GatherListener>();
  level.Build();
  RunFrames(runtime, 1);
  // Work takes 1 s a unit, so 2.1 s leaves time for two units with a small margin and not for a
  // third. The listener must hear one call for each.
  RunSeconds(runtime, 2.1);
  EXPECT_EQ(tutorial->gathered, (std::vector<ResourceTypes>{wood, wood}));
}

// Sets up a built workshop that turns 2 sand into 1 glass in 3 s, with its worker in place. The
// constructor already runs the first frame, so each test starts with the request for sand made.
class WorkshopTest : public ResourceSiteTest {
 protected:
  WorkshopTest() {
    workshop = level.AddStation<AdvancedResourceSite, AdvanceResourceSiteResourceManager>("Glassworks", {0, 0});
    // The station parts hold the ledger by its base type. The downcast is valid because the second
    // template argument above made AddStation create this derived type, so the two must be changed
    // together.
    workshop.station->myResourceManager = static_cast<AdvanceResourceSiteResourceManager*>(workshop.ledger);
    workshop.station->workTime = 3;
    workshop.station->makingResource = glass;
    workshop.station->resourcesForProject = {{sand, 2}};
    worker = level.AddWorker("W", {0, 1});
    LevelBuilder::PlaceWorker(worker, workshop);
    level.Build();
    RunFrames(runtime, 1);
  }

  StationParts<AdvancedResourceSite> workshop;
  Worker* worker = nullptr;
};

TEST_F(WorkshopTest, TurnsTwoSandIntoOneGlassAndAsksForTheNextSand) {
  StationResourceManager& ledger = *workshop.ledger;
  EXPECT_EQ(ledger.resourcesToBring[sand], 2);
  RunFrames(runtime, 10);
  EXPECT_EQ(ledger.resourcesToBring[sand], 2) << "requested once while still being sent for";

  // Stands in for two fetch trips. Each pair of calls announces one unit and then delivers it, so
  // the workshop ends up with the 2 sand it needs and can begin its 3 s of work.
  for (int i = 0; i < 2; ++i) {
    ledger.WentToBringResource(sand);
    ledger.AddResource(sand);
  }
  RunSeconds(runtime, 2.9);
  EXPECT_EQ(ledger.resourcesInSite[glass], 0);
  RunSeconds(runtime, 0.2);
  EXPECT_EQ(ledger.resourcesInSite[sand], 0);
  EXPECT_EQ(ledger.resourcesInSite[glass], 1);
  // The finished glass used up both sand, so the next round asks for 2 again without any call from
  // the test.
  EXPECT_EQ(ledger.resourcesToBring[sand], 2);
}

TEST_F(WorkshopTest, OffersItsProductButNeverItsInputs) {
  auto other = level.AddStation("Other", {3, 0});
  Worker* fetcher = level.AddWorker("Fetcher", {3, 1});
  LevelBuilder::PlaceWorker(fetcher, other);
  // The stock is written directly, so sand is plentiful and its refusal cannot come from a
  // shortage. Inputs stay with the workshop, while a single glass is enough for another station's
  // worker to find it.
  workshop.ledger->resourcesInSite[sand] = 5;
  workshop.ledger->resourcesInSite[glass] = 1;
  EXPECT_FALSE(workshop.ledger->HasUnusedResource(sand));
  EXPECT_TRUE(workshop.ledger->HasUnusedResource(glass));
  EXPECT_EQ(fetcher->FindStationWithNeededResource(sand), nullptr);
  EXPECT_EQ(fetcher->FindStationWithNeededResource(glass), workshop.station);
}

TEST_F(WorkshopTest, AnExactlyFullStoreSendsNobodyForInputs) {
  auto source = level.AddStation("Beach", {3, 0});
  source.ledger->resourcesInSite[sand] = 2;
  // Four glass fill the four tokens, leaving no room for another product, so the worker stays put
  // and the sand at the beach is not reserved. With 3 glass one token is free, and a trip begins
  // with one reservation.
  workshop.ledger->resourcesInSite[glass] = 4;  // four tokens
  RunFrames(runtime, 5);
  EXPECT_EQ(source.ledger->reservedResources[sand], 0);
  EXPECT_EQ(worker->currentState, Worker::WorkerState::working);

  workshop.ledger->resourcesInSite[glass] = 3;
  RunFrames(runtime, 2);
  EXPECT_EQ(source.ledger->reservedResources[sand], 1);
}

TEST_F(ResourceSiteTest, TheMushroomGrowsStepByStepAndTheLastStepWins) {
  auto patch = level.AddStation<MushroomStation>("Patch", {0, 0});
  engine::GameObject* mushroom = LevelBuilder::Child(patch.object(), "Mushroom");
  patch.station->mushroom = mushroom;
  patch.station->growSteps = {1, 1.2f, 1.4f, 1.6f, 1.8f};
  patch.station->stageCounter = LevelBuilder::Child(patch.object(), "Stage")->AddComponent<engine::Text>();
  auto* objective = engine::CreateGameObject("Objective")->AddComponent<GameObjective>();
  auto* check = LevelBuilder::Child(objective->gameObject(), "Check")->AddComponent<TweenAnimator>();
  TweenData grow;
  // The scale change gives the check mark something to animate, so IsObjectTweening can serve as
  // the sign that the objective was reached.
  grow.changeScale = true;
  grow.scale = {2, 2, 2};
  check->data = {grow};
  objective->objective = check;
  level.Build();
  RunFrames(runtime, 1);

  // Call number step grows the mushroom to growSteps[step], so the first call goes from 1 to 1.2
  // and the fourth ends at 1.8. The checks after 1.9 s and 2.1 s place the end of the growth at
  // about two seconds.
  for (int step = 1; step <= 4; ++step) {
    patch.station->GrowMushroom();
    EXPECT_EQ(patch.station->stageCounter->text, std::to_string(step) + " / 5");
    RunSeconds(runtime, 1.9);
    EXPECT_LT(mushroom->transform().localScale.x, patch.station->growSteps[step]);
    RunSeconds(runtime, 0.2);
    EXPECT_NEAR(mushroom->transform().localScale.x, patch.station->growSteps[step], 0.01) << step;
    EXPECT_NEAR(mushroom->transform().localScale.y, patch.station->growSteps[step], 0.01) << step;
    EXPECT_EQ(mushroom->transform().localScale.z, 0);
  }
  EXPECT_FALSE(check->IsObjectTweening());
  // The fifth call has no entry left, as the indexes end at 4. It moves the counter to 5 / 5 and
  // starts the check mark's tween, while the scale stays at 1.8.
  patch.station->GrowMushroom();
  EXPECT_EQ(patch.station->stageCounter->text, "5 / 5");
  EXPECT_TRUE(check->IsObjectTweening()) << "the level is won";
  RunSeconds(runtime, 2);
  EXPECT_NEAR(mushroom->transform().localScale.x, 1.8f, 0.01) << "no growth for the winning step";
}

}  // namespace
}  // namespace game
