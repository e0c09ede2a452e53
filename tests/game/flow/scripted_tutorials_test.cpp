/*
 * Runs the tutorial controllers step by step and checks their counters, on-screen lines and
 * reported steps. MakeTutorial builds a controller with the scene parts it needs and runs one
 * frame, after which a test calls the controller's event methods directly or changes a station and
 * lets frames pass. Where stations matter, they are built first with LevelBuilder and handed over
 * by list position.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/flow/tutorials/tutorial_controllers.h"
#include "game/presentation/tween_animator.h"
#include "game/projects/project.h"
#include "game/world/station_resource_manager.h"
#include "tests/game/flow/flow_level.h"
#include "tests/support/level_builder.h"

namespace game {
namespace {

// A lesson controller with its objective lines (each a text under an animator) and two fingers,
// over the flow parts, whose web-analytics hits stay queued where the test can read them.
class ScriptedTutorialTest : public ::testing::Test, public testing::FlowParts {
 protected:
  // The lines, fingers and stations are filled in before the first frame, because that frame
  // starts the lesson's script. Without stations the controller gets an empty list.
  template <class T>
  T* MakeTutorial(std::vector<engine::Ref<Station>> stations = {}) {
    T* tutorial = nullptr;
    {
      engine::CreationBatch batch;
      tutorial = engine::CreateGameObject("Tutorial")->AddComponent<T>();
      for (int i = 0; i < 4; ++i) {
        auto* line = engine::CreateGameObject("Line" + std::to_string(i));
        tutorial->objectiveTexts.emplace_back(line->AddComponent<TweenAnimator>());
        engine::CreateGameObject("Text", &line->transform())->AddComponent<engine::Text>();
      }
      for (int i = 0; i < 2; ++i)
        tutorial->helperFingers.emplace_back(engine::CreateGameObject("Finger")->AddComponent<HelperFinger>());
      tutorial->stations = std::move(stations);
    }
    Tick();  // first-frame set-up starts the script
    return tutorial;
  }
  static std::string Line(const TutorialController* tutorial, std::size_t i) {
    return tutorial->objectiveTexts[i]->gameObject()->GetComponentInChildren<engine::Text>(true)->text;
  }
  // Step events of one lesson sent so far.
  static int Sent(const std::string& action, const std::string& step) {
    return Hits("ec=Behaviour&ea=" + action + "&el=" + step);
  }
  // Stations 0 to index - 1 left out: only station `index` matters to the case.
  static std::vector<engine::Ref<Station>> OnlyAt(std::size_t index, Station* station) {
    std::vector<engine::Ref<Station>> list(index + 1);
    list[index] = station;
    return list;
  }
};

TEST_F(ScriptedTutorialTest, GatheringLessonCountsEveryKindButMetalAsWood) {
  auto* tutorial = MakeTutorial<Tutorial2Controller>();
  for (ResourceTypes kind : {ResourceTypes::rail, ResourceTypes::diamond, ResourceTypes::sand})
    tutorial->ResourceGathered(kind);
  EXPECT_EQ(tutorial->woodGathered, 3);
  EXPECT_EQ(tutorial->metalGathered, 0);
  EXPECT_EQ(Line(tutorial, 1), "Resources gathered 3 / 4");
  EXPECT_EQ(Line(tutorial, 0), "");
}

// The first metal clears `once`, and the fourth sets it again and starts the next finger. A fifth
// still raises the counter, but the text stays at 4 / 4 and the running finger is left alone.
TEST_F(ScriptedTutorialTest, GatheringLessonPointsOnAtTheFourthMetalAndIgnoresTheFifth) {
  auto* tutorial = MakeTutorial<Tutorial2Controller>();
  tutorial->once = true;  // the opening finger is still showing
  tutorial->ResourceGathered(ResourceTypes::metal);
  EXPECT_FALSE(tutorial->once) << "the first metal stops the opening finger";
  for (int i = 0; i < 3; ++i) tutorial->ResourceGathered(ResourceTypes::metal);
  EXPECT_EQ(Line(tutorial, 0), "Resources gathered 4 / 4");
  EXPECT_TRUE(tutorial->once);
  EXPECT_TRUE(tutorial->helperTask.IsRunning()) << "the finger points from the wood house to the metal house";

  tutorial->ResourceGathered(ResourceTypes::metal);
  EXPECT_EQ(tutorial->metalGathered, 5);
  EXPECT_EQ(Line(tutorial, 0), "Resources gathered 4 / 4");
  EXPECT_TRUE(tutorial->once);
  EXPECT_TRUE(tutorial->helperTask.IsRunning());
}

TEST_F(ScriptedTutorialTest, RailsArrivingTogetherAreCountedOneAFrameAndReportedOnce) {
  testing_support::LevelBuilder level;
  level.Catalogue({ResourceTypes::wood, ResourceTypes::metal, ResourceTypes::rail});
  auto flag = level.AddStation("Flag", {0, 0});
  level.Build();
  auto* tutorial = MakeTutorial<Tutorial25Controller>(OnlyAt(Tutorial25Controller::kDeliveryStation, flag.station));
  Seconds(1.1);
  EXPECT_EQ(Sent("Tutorial3", "Step0"), 1);

  // All three rails arrive before the next frame, yet the line goes up by one a frame. The fourth
  // frame shows that counting stops at 3.
  for (int i = 0; i < 3; ++i) flag.ledger->AddResource(ResourceTypes::rail);
  std::vector<std::string> shown;
  for (int frame = 0; frame < 4; ++frame) {
    Tick();
    shown.push_back(Line(tutorial, 3));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Rails delivered 1 / 3", "Rails delivered 2 / 3", "Rails delivered 3 / 3",
                                             "Rails delivered 3 / 3"}));
  EXPECT_EQ(Sent("Tutorial3", "Step3"), 1);
  tutorial->Completed();  // the objective finishing afterwards reports nothing new
  EXPECT_EQ(Sent("Tutorial3", "Step3"), 1);
}

TEST_F(ScriptedTutorialTest, RailroadLessonMarksTheThirdAndFourthRailroadStarts) {
  auto* tutorial = MakeTutorial<Tutorial3Controller>();
  std::vector<std::pair<int, int>> sent;
  // Each pair holds the Step4 and Step5 totals after one more start. The third start reports
  // Step4, the fourth Step5, and the fifth nothing.
  for (int i = 0; i < 5; ++i) {
    tutorial->StartedRailroadProject();
    sent.emplace_back(Sent("Tutorial4", "Step4"), Sent("Tutorial4", "Step5"));
  }
  EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}}));
}

// The lesson moves on only with at least 500 coins and a finished shop at position 2. 300 + 250 =
// 550 is enough money but the shop is missing.
TEST_F(ScriptedTutorialTest, MoneyLessonNeedsCoinsAndTheShopAndCountsCoinsFromTheStart) {
  testing_support::LevelBuilder level;
  level.Catalogue({ResourceTypes::wood});
  testing_support::StationOptions unbuilt;
  unbuilt.startsBuilt = false;
  auto shop = level.AddStation("Shop", {0, 0}, unbuilt);
  level.Build();
  auto* tutorial = MakeTutorial<Tutorial4Controller>(OnlyAt(2, shop.station));

  tutorial->AddedMoney(300);
  tutorial->AddedMoney(250);
  EXPECT_EQ(Line(tutorial, 0), "550 / 500");
  EXPECT_FALSE(tutorial->nextStep) << "the shop is not built yet";

  // The test sets the flag and then adds one more coin, so that the controller checks both
  // conditions again. The total of 551 shows that earlier coins were kept.
  shop.stationProject->projectCompleted = true;
  tutorial->AddedMoney(1);
  EXPECT_EQ(tutorial->moneyGathered, 551);
  EXPECT_TRUE(tutorial->nextStep);
  EXPECT_FALSE(tutorial->objectiveTexts[0]->gameObject()->activeSelf());
}

TEST_F(ScriptedTutorialTest, DoubleSpeedStartsAfterOneSecondOfGameTime) {
  {
    engine::CreationBatch batch;
    engine::CreateGameObject("Speed")->AddComponent<temp>();
  }
  Tick();                       // set-up: the finish screen sets normal speed, the wait begins
  // The pause comes after the first frame, since set-up would otherwise put the speed back to
  // normal.
  engine::Time::timeScale = 0;  // a paused game does not count towards the second
  Seconds(2);
  EXPECT_EQ(engine::Time::timeScale, 0);
  engine::Time::timeScale = 1;
  // 0.8 s and then 0.2 s of running time make up the full second; the two paused seconds added
  // nothing.
  Seconds(0.8);
  EXPECT_EQ(engine::Time::timeScale, 1);
  Seconds(0.2);
  EXPECT_EQ(engine::Time::timeScale, 2);
  // The time scale is static, so it is set back to normal before the test ends.
  engine::Time::timeScale = 1;
}

}  // namespace
}  // namespace game
