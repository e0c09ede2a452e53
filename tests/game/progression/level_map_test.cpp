/*
 * Plays visits to a small level map and checks both what the map shows and what it leaves in the
 * saved data. MapVisit builds the levels, a gate paid with stars and a level sold for gems, and
 * holds the runtime that ticks them. Visits share nothing but SavedData, with keys such as
 * "Level1Stars" and "Level1Unlocked", so a test ends one MapVisit and builds another to see what
 * lasts. Earlier results are saved before the first tick, when the map takes them up. The same
 * fixture also serves the one-time shift of saved progress and the map's intro.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/presentation/camera_slide_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/progression/cost_refusal.h"
#include "game/progression/intro_canvas.h"
#include "game/progression/level.h"
#include "game/progression/level_selection.h"
#include "game/progression/levels_unlock_button.h"
#include "game/progression/premium_currency.h"
#include "game/progression/update_level_fixer.h"
#include "game/world/star_counter.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/ab_testing_random.h"
#include "sdk/core/saved_data.h"
#include "tests/support/platform_sandbox.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

using Plumkin::SavedData;

// One visit of a small level map: three levels (the first always open), a gate of 10 stars in
// front of the third, which sits in an area the gate reveals, and the special level for 60 gems.
struct MapVisit {
  // scenes: the folder the map finds its level scenes in (the special level's decides its sale).
  explicit MapVisit(const std::filesystem::path& scenes = {}) {
    // With no path given, the folders already in use are left alone.
    if (!scenes.empty()) engine::SceneFiles::Current().SetFolders(scenes, scenes);
    engine::CreationBatch batch;
    auto* hud = engine::CreateGameObject("Hud");
    stars = hud->AddComponent<StarCounter>();
    stars->starAmount = engine::CreateGameObject("Amount", &hud->transform())->AddComponent<engine::Text>();
    for (const char* name : {"Level1", "Level2"}) levels.push_back(AddLevel(name, nullptr));
    levels[0]->alwaysUnlocked = true;
    area = engine::CreateGameObject("Desert");
    // Hidden before Level3 is created beneath it, so that level stays out of sight until the gate
    // shows the area.
    area->SetActive(false);
    levels.push_back(AddLevel("Level3", &area->transform()));
    // Kept out of the levels list, so that levels[2] remains Level3, the one behind the gate.
    special = AddLevel("LevelS-1", nullptr);

    auto* gateObject = engine::CreateGameObject("Gate");
    gate = gateObject->AddComponent<LevelsUnlockButton>();
    gate->levelToUnlock = "Level3";
    gate->levelToUnlockObj = levels[2];
    gate->costToUnlock = 10;
    // This name forms the key under which the opened gate is saved: "DesertUnlocked".
    gate->buttonName = "Desert";
    gate->ObjectAppearsWhenUnlocked = area;
    gate->refusal = gateRefusal = AddRefusal(gateObject);

    auto* buyObject = engine::CreateGameObject("Buy");
    buy = buyObject->AddComponent<BuyLevelButton>();
    buy->price = 60;
    buy->level = special;
    buy->refusal = buyRefusal = AddRefusal(buyObject);
  }

  // Static, so the intro test can add levels to a scene of its own without building a whole
  // MapVisit.
  static Level* AddLevel(const std::string& name, engine::Transform* parent) {
    auto* object = engine::CreateGameObject(name, parent);
    auto* level = object->AddComponent<Level>();
    level->levelName = name;
    level->levelButton = engine::CreateGameObject("Button", &object->transform())->AddComponent<engine::Button>();
    level->levelNumber = engine::CreateGameObject("Number", &object->transform())->AddComponent<engine::Text>();
    level->lockImage = engine::CreateGameObject("Lock", &object->transform());
    // One mark more than there are stars: the first shows that a result exists and the other three
    // count its stars. A result of 0 stars lights one mark and a result of 3 lights all four.
    for (int i = 0; i < 4; ++i) {
      level->starImages.emplace_back(engine::CreateGameObject("Mark", &object->transform()));
      level->starImages.back()->SetActive(false);
    }
    return level;
  }

  static CostRefusal* AddRefusal(engine::GameObject* object) {
    auto* refusal = object->AddComponent<CostRefusal>();
    refusal->note = engine::CreateGameObject("Note", &object->transform());
    // Hidden from the start, so a visible note proves that a refusal took place.
    refusal->note->SetActive(false);
    refusal->noteText = engine::CreateGameObject("Text", &refusal->note->transform())->AddComponent<engine::Text>();
    return refusal;
  }

  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Tick(1.f / 60);
  }

  static std::vector<bool> Marks(const Level& level) {
    std::vector<bool> shown;
    for (const auto& mark : level.starImages) shown.push_back(mark->activeSelf());
    return shown;
  }

  engine::Runtime runtime;
  StarCounter* stars = nullptr;
  std::vector<Level*> levels;
  Level* special = nullptr;
  engine::GameObject* area = nullptr;
  LevelsUnlockButton* gate = nullptr;
  CostRefusal* gateRefusal = nullptr;
  BuyLevelButton* buy = nullptr;
  CostRefusal* buyRefusal = nullptr;
};

// Starts each test with empty saved data in a temporary folder, which is the state of a fresh
// install.
class LevelMapTest : public ::testing::Test {
 protected:
  LevelMapTest() {
    testing_support::UsePlatformFolder(dir_.path());
    Plumkin::SamplingRandom::SetSource([] { return 0.5; });
    SavedData::Init();
    Plumkin::GoogleAnalytics::Init();
  }
  ~LevelMapTest() override {
    // One test installs an opener that captures its local vector by reference, so the opener must
    // not outlive that test.
    LevelSelection::SetLevelOpener(nullptr);
    SavedData::Reset();
    Plumkin::GoogleAnalytics::Reset();
    Plumkin::SamplingRandom::Reset();
    testing_support::ResetPlatform();
  }
  // Saves a level as open with the given best result. 0 stars is still a result and differs from
  // having no saved key at all.
  static void Won(const std::string& level, int stars) {
    SavedData::SetInt(level + "Unlocked", 1);
    SavedData::SetInt(level + "Stars", stars);
  }

  // A scene folder holding (empty) scene files of these names.
  std::filesystem::path ShippedScenes(std::initializer_list<const char*> names) const {
    const auto folder = dir_.path() / "scenes";
    std::filesystem::create_directories(folder);
    // Only the file names matter here, as the map asks whether a scene exists and does not load
    // it.
    for (const char* name : names) std::ofstream(folder / (std::string(name) + ".json")) << "{}";
    return folder;
  }

  testing_support::TempDir dir_;
};

TEST_F(LevelMapTest, AFreshInstallOpensOnlyTheAlwaysOpenLevelsWithNoStars) {
  MapVisit map;
  map.Tick();
  EXPECT_TRUE(map.levels[0]->unlocked);
  EXPECT_TRUE(map.levels[0]->levelButton->interactable);
  EXPECT_FALSE(map.levels[0]->lockImage->activeSelf());
  // The number shown comes from the level's name: "Level1" gives "1".
  EXPECT_EQ(map.levels[0]->levelNumber->text, "1");
  EXPECT_EQ(map.levels[0]->levelNumber->color, Level::kOpenNumber);
  // Level3 is left out because it sits in the hidden area.
  for (Level* closed : {map.levels[1], map.special}) {
    EXPECT_FALSE(closed->unlocked) << closed->levelName;
    EXPECT_FALSE(closed->levelButton->interactable) << closed->levelName;
    EXPECT_TRUE(closed->lockImage->activeSelf()) << closed->levelName;
    EXPECT_EQ(closed->levelNumber->color, Level::kClosedNumber) << closed->levelName;
  }
  EXPECT_EQ(MapVisit::Marks(*map.levels[0]), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(map.stars->starPoints, 0);
  EXPECT_EQ(map.stars->starAmount->text, "0");
  EXPECT_FALSE(map.area->activeSelf());
}

TEST_F(LevelMapTest, StarMarksAndTheTotalFollowTheBestResults) {
  Won("Level1", 0);
  Won("Level2", 3);
  MapVisit map;
  map.Tick();
  EXPECT_EQ(MapVisit::Marks(*map.levels[0]), (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(MapVisit::Marks(*map.levels[1]), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(map.levels[0]->currentStars, 0);
  EXPECT_TRUE(map.levels[1]->unlocked);
  EXPECT_EQ(map.stars->starPoints, 3);
  EXPECT_EQ(map.stars->starAmount->text, "3");
}

// The counter starts at 6 and the first tick adds 3 for each of the two shown levels, making 12.
// Paying the gate's 10 leaves 2.
TEST_F(LevelMapTest, AGatePaidWithTwelveStarsLeavesTwoAndStaysOpenOnTheNextVisit) {
  Won("Level1", 3);
  Won("Level2", 3);
  SavedData::SetInt("Level4Stars", 3);
  SavedData::SetInt("Level4Unlocked", 1);
  {
    MapVisit map;
    // A level the map does not show still counts; here the total comes from two levels.
    map.stars->starPoints = 6;
    map.Tick();
    ASSERT_EQ(map.stars->starPoints, 12);
    map.gate->Clicked();
    map.gate->Clicked();  // a second tap while the gate goes away pays nothing
    EXPECT_EQ(map.stars->starPoints, 2);
    EXPECT_TRUE(map.levels[2]->unlocked);
    EXPECT_TRUE(map.area->activeSelf());
    EXPECT_EQ(SavedData::GetInt("DesertUnlocked", 0), 1);
    EXPECT_EQ(SavedData::GetInt("Level3Unlocked", 0), 1);
    // The points drop at the tap, but the text is only checked after 1.5 seconds, once the
    // displayed number has had time to settle.
    map.Tick(90);
    EXPECT_EQ(map.stars->starAmount->text, "2");
  }
  MapVisit next;
  // The saved level results are never reduced, so this visit counts 12 again and the open gate has
  // to take its 10 off once more to arrive at 2.
  next.stars->starPoints = 6;
  next.Tick(2);
  EXPECT_FALSE(next.gate->gameObject()->activeSelf());
  EXPECT_TRUE(next.area->activeSelf());
  EXPECT_TRUE(next.levels[2]->unlocked);
  EXPECT_EQ(next.stars->starPoints, 2);
}

TEST_F(LevelMapTest, AGateTooDearShakesAndSaysHowManyStarsAreMissing) {
  Won("Level1", 3);
  Won("Level2", 3);
  // Level4 is not on this map, so its star is not counted: the total is 6, and 10 - 6 gives the
  // "Need 4 more" below.
  Won("Level4", 1);
  MapVisit map;
  map.Tick();
  // Taken before the first tap, as it is the position the gate must return to exactly. If the
  // second shake started from the shaken position, the gate would end up displaced.
  const engine::Vec3 rest = map.gate->transform().localPosition;
  map.gate->Clicked();
  EXPECT_EQ(map.stars->starPoints, 6);
  EXPECT_FALSE(map.levels[2]->unlocked);
  EXPECT_FALSE(map.area->activeSelf());
  EXPECT_EQ(SavedData::GetInt("DesertUnlocked", 0), 0);
  EXPECT_TRUE(map.gateRefusal->note->activeSelf());
  EXPECT_EQ(map.gateRefusal->noteText->text, "Need 4 more");
  map.Tick(5);
  EXPECT_NE(map.gate->transform().localPosition.x, rest.x);
  map.gate->Clicked();  // again mid-shake: it shakes again about the same resting place
  map.Tick(60);
  EXPECT_EQ(map.gate->transform().localPosition.x, rest.x);
  map.Tick(120);
  EXPECT_FALSE(map.gateRefusal->note->activeSelf());
}

// The price is 60: with 50 gems the note asks for 10 more, and with 75 the purchase leaves 15.
TEST_F(LevelMapTest, TheSpecialLevelIsBoughtOnceWithGems) {
  SavedData::SetInt(PremiumCurrency::kAmountKey, 50);
  const auto scenes = ShippedScenes({"LevelS-1"});
  {
    MapVisit map(scenes);
    map.Tick();
    map.buy->TryToBuy();
    EXPECT_EQ(map.buyRefusal->noteText->text, "Need 10 more");
    EXPECT_FALSE(map.special->unlocked);
    EXPECT_EQ(SavedData::GetInt(PremiumCurrency::kAmountKey, 0), 50);

    // The balance changes while the map is running, so the button has to read it at the tap and
    // not keep the amount from the first tick.
    SavedData::SetInt(PremiumCurrency::kAmountKey, 75);
    map.buy->TryToBuy();
    EXPECT_TRUE(map.special->unlocked);
    EXPECT_FALSE(map.buy->gameObject()->activeSelf());
    EXPECT_EQ(SavedData::GetInt(PremiumCurrency::kAmountKey, 0), 15);
    // The purchase saves two keys, one for the sale and one for the level itself. The next visit
    // must find both the button gone and the level open.
    EXPECT_EQ(SavedData::GetInt("Special1Unlocked", 0), 1);
    EXPECT_EQ(SavedData::GetInt("LevelS-1Unlocked", 0), 1);
  }
  MapVisit next(scenes);
  next.Tick();
  EXPECT_FALSE(next.buy->gameObject()->activeSelf());
  EXPECT_TRUE(next.special->unlocked);
}

TEST_F(LevelMapTest, TheSpecialLevelIsNotForSaleWhileItsSceneIsMissing) {
  // 75 gems would cover the price, which leaves the missing scene as the only reason for the
  // refusal.
  SavedData::SetInt(PremiumCurrency::kAmountKey, 75);
  MapVisit map(ShippedScenes({"Level1"}));
  map.Tick();
  EXPECT_FALSE(map.buy->gameObject()->activeSelf());
  map.buy->TryToBuy();  // a tap that reaches it anyway buys nothing
  EXPECT_EQ(SavedData::GetInt(PremiumCurrency::kAmountKey, 0), 75);
  EXPECT_FALSE(map.special->unlocked);
  EXPECT_EQ(SavedData::GetInt("Special1Unlocked", 0), 0);
}

TEST_F(LevelMapTest, OnlyAnOpenLevelButtonStartsItsLevel) {
  std::vector<std::string> opened;
  // Replaces the real scene change, so the test records which levels would have started.
  LevelSelection::SetLevelOpener([&](const std::string& name) { opened.push_back(name); });
  MapVisit map;
  map.Tick();
  // Level2 is closed, so this call must do nothing. The next one reaches Level1 through the
  // message name, and only that level may be recorded.
  map.levels[1]->PlayLevel();
  map.levels[0]->OnMessage("PlayLevel", "");
  EXPECT_EQ(opened, (std::vector<std::string>{"Level1"}));
}

class UpdateLevelFixerTest : public LevelMapTest {
 protected:
  // Stands for one start of the game: each call has its own runtime and fixer, and only the saved
  // data carries over to the next call.
  static void Migrate() {
    engine::Runtime runtime;
    {
      engine::CreationBatch batch;
      auto* fixer = engine::CreateGameObject("Fixer")->AddComponent<UpdateLevelFixer>();
      fixer->currentUpdate = "Update2Fixed";
      fixer->startingLevel = "B";
      fixer->pushTo = {"A", "B", "C", "D"};
    }
    runtime.Tick(1.f / 60);
  }
};

// From B onwards each result moves one place along the list: C takes B's 2 and D takes C's 1,
// while A and B keep theirs. C's old value has to be read before it is overwritten, or D would end
// up with 2 as well.
TEST_F(UpdateLevelFixerTest, PushesProgressOnePlaceDownTheListOnce) {
  Won("A", 3);
  Won("B", 2);
  Won("C", 1);
  SavedData::SetString("BoughtItems", "[1,2]");
  Migrate();
  EXPECT_EQ(SavedData::GetInt("AStars", 0), 3);
  EXPECT_EQ(SavedData::GetInt("BStars", 0), 2);
  EXPECT_EQ(SavedData::GetInt("CStars", 0), 2);
  EXPECT_EQ(SavedData::GetInt("DStars", 0), 1);
  EXPECT_EQ(SavedData::GetInt("DUnlocked", 0), 1);
  EXPECT_EQ(SavedData::GetString("BenchItems", ""), "[1,2]");
  EXPECT_EQ(SavedData::GetInt("Update2Fixed", 0), 1);

  // The saved Update2Fixed flag stops this second run. Without it the push would repeat and D
  // would take C's new 2.
  Migrate();
  EXPECT_EQ(SavedData::GetInt("DStars", 0), 1);
  EXPECT_EQ(SavedData::GetInt("CStars", 0), 2);
}

// B has no saved result, so nothing moves and C gains no key. The flag is still set, which keeps
// later progress from being pushed by a later start.
TEST_F(UpdateLevelFixerTest, APlayerWhoHadNotReachedTheStartingLevelKeepsTheirProgress) {
  Won("A", 3);
  Migrate();
  EXPECT_EQ(SavedData::GetInt("AStars", 0), 3);
  EXPECT_FALSE(SavedData::HasKey("CStars"));
  EXPECT_EQ(SavedData::GetInt("Update2Fixed", 0), 1);
}

// The map's intro: the start-up marker is found on the first arrival only.
TEST_F(LevelMapTest, CameFromIntroOnlyOnTheFirstVisitAfterStart) {
  // One runtime lasts through both visits, so together they act as two arrivals within a single
  // run of the game.
  engine::Runtime runtime;
  auto visit = [&] {
    engine::CreationBatch batch;
    auto* camera = engine::CreateGameObject("Camera")->AddComponent<CameraSlideController>();
    camera->cameraMovementSpeed = 2;
    camera->maxXPos = 100;
    camera->clamp = 100;
    MapVisit::AddLevel("Level1", nullptr)->alwaysUnlocked = true;
    auto* far = MapVisit::AddLevel("Level2", nullptr);
    // Placed at x = 8, well inside the camera's limit of 100, so the camera can come to rest
    // exactly on this level.
    far->transform().localPosition = {8, 0, 0};
    SavedData::SetInt("Level2Unlocked", 1);
    engine::CreateGameObject("LevelSelection")->AddComponent<LevelSelection>();
    return engine::CreateGameObject("Intro")->AddComponent<IntroCanvas>();
  };
  {
    // The marker is created once, before the first visit, and not again for the second.
    engine::CreationBatch batch;
    engine::CreateGameObject("Check")->AddComponent<StartedGameCheck>();
  }
  IntroCanvas* first = visit();
  runtime.Tick(1.f / 60);
  EXPECT_TRUE(first->cameFromIntro);
  EXPECT_TRUE(first->gameObject()->activeSelf());
  runtime.Tick(1.f / 60);
  EXPECT_EQ(StartedGameCheck::instance(), nullptr);

  // Clears the first map before the second is built. The tick that follows lets the destruction
  // take effect, so old and new objects do not mix.
  for (auto* root : engine::SceneManager::GetActiveScene().rootObjects()) engine::Destroy(root);
  runtime.Tick(1.f / 60);
  IntroCanvas* second = visit();
  runtime.Tick(1.f / 60);
  EXPECT_FALSE(second->cameFromIntro);
  EXPECT_FALSE(second->gameObject()->activeSelf());
  // One second of frames gives the camera time to slide to Level2, the furthest open level.
  for (int i = 0; i < 60; ++i) runtime.Tick(1.f / 60);
  EXPECT_FLOAT_EQ(CameraSlideController::instance()->transform().position().x, 8);
}

}  // namespace
}  // namespace game
