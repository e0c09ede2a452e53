/*
 * Checks what the item screen shows and saves, first by computing cell and description looks from
 * an in-memory store, then by running a live screen built in code. ItemScreen creates the objects
 * and holds the runtime that ticks them, while ItemScreenTest prepares the saved data, the shared
 * catalogue and the scene folder behind them. A screen test fills the saved item lists it needs
 * before building the map, ticks once so the objects are running, and only then opens the screen.
 * From there it calls the click and press handlers directly and compares the objects with the
 * saved lists, which are the state both sides share.
 */
#include "game/progression/item_screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/presentation/tween_animator.h"
#include "game/progression/item_catalogue.h"
#include "game/progression/item_list.h"
#include "game/progression/item_screen_rules.h"
#include "game/progression/item_store.h"
#include "game/progression/level_selection.h"
#include "game/progression/pc_counter.h"
#include "game/progression/shared_catalogue.h"
#include "sdk/analytics/google_analytics.h"
#include "sdk/core/ab_testing_random.h"
#include "sdk/core/saved_data.h"
#include "tests/support/platform_sandbox.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

using Plumkin::SavedData;

// Two worker lines (the first of two levels), one train, one station.
constexpr const char* kCatalogue = R"({"tabs": [
  {"kind": "worker", "lines": [
    [{"itemID": "workerA", "UnlockID": "GamesFinished", "amount": 5, "priceToUnlock": 10, "toUnlockInfo": "Finish 5 levels"},
     {"itemID": "workerA1", "UnlockID": "GamesFinished", "amount": 10, "priceToUnlock": 20, "toUnlockInfo": "Finish 10 levels"}],
    [{"itemID": "workerB", "UnlockID": "WorkersBought", "amount": 5, "priceToUnlock": 10}]]},
  {"kind": "train", "lines": [[{"itemID": "trainC", "UnlockID": "TrainsBought", "amount": 5}]]},
  {"kind": "station", "lines": [[{"itemID": "stationD", "UnlockID": "StationsBuilt", "amount": 5}]]}]})";

// Each row gives the four saved lists and the look they must produce for workerA. The last two
// rows differ only in whether workerA1 has been seen: workerA is seen in both, so the badge there
// comes from the next level. The star count stays at 1 in both, because unlocking workerA1 is not
// buying it.
TEST(CellLookTest, EachStateShowsItsPadlockHighlightStarsAndBadge) {
  struct Case {
    const char* name;
    // The lists are saved as ids each followed by a comma, so a single entry still ends in one and
    // an empty string means no entries.
    const char* unlocked;
    const char* bought;
    const char* selected;
    const char* seen;
    bool padlock, white, lit;
    std::int32_t stars;
    bool badge;
  };
  const Case cases[] = {
      {"locked", "", "", "", "", true, false, false, 0, false},
      {"unlocked, new", "workerA,", "", "", "", false, false, false, 0, true},
      {"unlocked, seen", "workerA,", "", "", "workerA,", false, false, false, 0, false},
      {"bought, seen", "workerA,", "workerA,", "", "workerA,", false, false, true, 1, false},
      {"selected, next unlocked and new", "workerA,workerA1,", "workerA,", "workerA,", "workerA,", false, true, true, 1,
       true},
      {"selected, next seen", "workerA,workerA1,", "workerA,", "workerA,", "workerA,workerA1,", false, true, true, 1,
       false},
  };
  for (const Case& c : cases) {
    // Parsed again for every row, because an item keeps its currentState and a state worked out
    // for one row must not reach the next.
    auto tabs = ItemTabManager::Parse(kCatalogue, nullptr);
    ASSERT_TRUE(tabs);
    MemoryItemStore store;
    store.strings = {{ItemList::kUnlocked, c.unlocked},
                     {ItemList::kBought, c.bought},
                     {ItemList::kSelected, c.selected},
                     {ItemList::kNotificationShown, c.seen}};
    // A statistic high enough that the unlocked list is what it says, no more.
    const CellLook look = CellLook::Of(*tabs->GetItemByID("workerA"), store);
    EXPECT_EQ(look.padlock, c.padlock) << c.name;
    EXPECT_EQ(look.whiteHighlight, c.white) << c.name;
    EXPECT_EQ(look.imageLit, c.lit) << c.name;
    EXPECT_EQ(look.starsLit, c.stars) << c.name;
    EXPECT_EQ(look.badge, c.badge) << c.name;
  }
}

// Takes one item through locked, bought and ready to upgrade, changing the same store step by
// step, so each look depends on the entries made before it.
TEST(DescriptionLookTest, ButtonsAndProgressFollowTheState) {
  auto tabs = ItemTabManager::Parse(kCatalogue, nullptr);
  ASSERT_TRUE(tabs);
  MemoryItemStore store;
  ItemInfo& a = *tabs->GetItemByID("workerA");
  DescriptionLook locked = DescriptionLook::Of(a, store);
  EXPECT_FALSE(locked.buyButton || locked.selectButton || locked.unselectButton);
  EXPECT_TRUE(locked.progress);
  EXPECT_EQ(locked.unlockText, "Finish 5 levels");

  store.strings[ItemList::kUnlocked] = "workerA,";
  store.strings[ItemList::kBought] = "workerA,";
  // The first Of call left a state in the item. Setting it back to notLoaded makes the next call
  // work it out from the changed lists instead of reusing "locked".
  a.currentState = itemState::notLoaded;
  const DescriptionLook bought = DescriptionLook::Of(a, store);
  EXPECT_TRUE(bought.selectButton);
  EXPECT_FALSE(bought.buyButton);
  EXPECT_EQ(bought.progressOf, a.nextItemLevel);  // working towards the next level
  EXPECT_EQ(bought.unlockText, "Finish 10 levels");

  // workerA1 asks for 10 finished games, so exactly 10 must be enough. It is not in the unlocked
  // list, so the statistic alone opens it.
  store.ints["GamesFinished"] = 10;
  // Only the next level's state is out of date here; workerA itself is still bought.
  a.nextItemLevel->currentState = itemState::notLoaded;
  const DescriptionLook upgradable = DescriptionLook::Of(a, store);
  EXPECT_TRUE(upgradable.buyButton);
  EXPECT_FALSE(upgradable.progress);
}

// The item screen on a small map: three cells, a description panel, the gem counter.
struct ItemScreen {
  // The one folder serves for both arguments of the scene loader. The component pointers are
  // filled in along the way so that tests can reach the parts without searching the scene.
  explicit ItemScreen(const std::filesystem::path& scenes) {
    engine::InstallSceneLoader(scenes, scenes);
    // Stays open until the constructor returns, so every reference between the objects is set
    // before the batch ends.
    engine::CreationBatch batch;
    auto* gems = engine::CreateGameObject("Gems");
    counter = gems->AddComponent<PCCounter>();
    auto* root = engine::CreateGameObject("ItemScreen");
    screen = root->AddComponent<ItemSelectionCanvas>();
    // Only the scene name is set. The remaining fields keep their defaults, which allow one
    // worker: the counter reads "Workers 1/1" in the tests below.
    LevelInfo level;
    level.sceneName = "LevelA";
    screen->levels = {level};
    screen->counter = engine::CreateGameObject("Counter", &root->transform())->AddComponent<engine::Text>();
    screen->startButton = engine::CreateGameObject("Start", &root->transform());
    // The order follows the catalogue's tabs, so index 0 is workers and index 1 trains. The
    // trailing space belongs to the text, as the counts are appended straight after it: "Workers "
    // and "1/1".
    for (const char* prefix : {"Workers ", "Trains ", "Stations "}) {
      ItemTabView tab;
      tab.counterText = prefix;
      tab.notification = engine::CreateGameObject("TabBadge", &root->transform());
      screen->tabs.push_back(tab);
    }
    // One cell more than the worker tab has lines, so the tests also see what happens to a cell
    // with no item.
    for (int i = 0; i < 3; ++i) {
      auto* cellObject = engine::CreateGameObject("Cell", &root->transform());
      auto* cell = cellObject->AddComponent<ItemSelector>();
      cell->notification = engine::CreateGameObject("Badge", &cellObject->transform());
      cell->whiteHighlight = engine::CreateGameObject("White", &cellObject->transform());
      cell->lockImage = engine::CreateGameObject("Lock", &cellObject->transform());
      screen->itemSelectors.emplace_back(cell);
    }
    auto* panel = engine::CreateGameObject("Description", &root->transform());
    description = panel->AddComponent<ItemDescription>();
    description->unlockButton = engine::CreateGameObject("Buy", &panel->transform());
    description->selectButton = engine::CreateGameObject("Select", &panel->transform());
    description->unselectButton = engine::CreateGameObject("Unselect", &panel->transform());
    screen->description = description;
  }
  // The default step makes 60 frames one second; the scrolling tests pass a longer step to land on
  // exact times.
  void Tick(int frames = 1, float seconds = 1.f / 60) {
    for (int i = 0; i < frames; ++i) runtime.Tick(seconds);
  }
  // The map's sliding panel: it rests below the screen; tween 0 brings it up, tween 1 takes it
  // back down, after which the screen goes. Added before the first frame.
  engine::RectTransform& AddSlidingPanel() {
    auto* root = engine::CreateGameObject("Screen", &screen->transform());
    // Starts inactive, so a test that finds it active knows that opening the screen did it.
    root->SetActive(false);
    auto* panel = engine::CreateGameObject("Panel", &root->transform());
    auto& rect = engine::RequireRectTransform(*panel->AddComponent<engine::Image>());
    rect.SetAnchoredPosition({0, -720});
    auto* animator = panel->AddComponent<TweenAnimator>();
    TweenData in, out;
    in.move = out.move = true;
    in.doNotWaitForComplete = out.doNotWaitForComplete = true;
    in.position = {0, 0, 0};
    out.position = {0, -720, 0};
    // At 60 frames a second the slide in takes 24 frames and the slide out 18. The frame counts in
    // the sliding test are chosen around these two numbers.
    in.duration = 0.4f;
    out.duration = 0.3f;
    // The end of the slide out is what hides the screen, so this tween has to report its
    // completion.
    out.performCompleteEvent = true;
    // The position in this list is the tween's number: 0 slides in, 1 slides out.
    animator->data = {in, out};
    screen->screenRoot = root;
    screen->panel = animator;
    return rect;
  }
  // A grid view one third as tall as its content, so it has somewhere to scroll.
  engine::ScrollRect& AddScrollView() {
    auto* view = engine::CreateGameObject("Grid", &screen->transform());
    auto& viewRect = engine::RequireRectTransform(*view->AddComponent<engine::Image>());
    viewRect.SetSizeDelta({100, 100});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    auto* content = engine::CreateGameObject("Cells", &view->transform());
    auto& contentRect = engine::RequireRectTransform(*content->AddComponent<engine::Image>());
    // With 300 of content in a view of 100 there are 200 units to scroll. Content that fitted the
    // view would leave the scroll position nothing to measure.
    contentRect.SetSizeDelta({100, 300});
    scroll->content = &contentRect;
    screen->scrollRect = scroll;
    return *scroll;
  }
  // Lists the item ids in grid order, with "-" for a cell that is inactive or empty. Checking
  // activeSelf first means an item still held by a hidden cell is not counted as shown.
  std::vector<std::string> Cells() const {
    std::vector<std::string> ids;
    for (const auto& cell : screen->itemSelectors)
      ids.push_back(cell->gameObject()->activeSelf() && cell->currentlyDisplaying ? cell->currentlyDisplaying->itemID
                                                                                  : "-");
    return ids;
  }

  // As a member it is constructed before the constructor body runs, so it already exists when the
  // first object is created. The pointers below only refer to objects in its scene.
  engine::Runtime runtime;
  PCCounter* counter = nullptr;
  ItemSelectionCanvas* screen = nullptr;
  ItemDescription* description = nullptr;
};

// Gives each test its own temporary folder, fresh saved data and a newly parsed catalogue, so
// neither saved lists nor cached item states carry over between tests.
class ItemScreenTest : public ::testing::Test {
 protected:
  ItemScreenTest() {
    // Comes before the Init calls, so that saved data and analytics start from the temporary
    // folder.
    testing_support::UsePlatformFolder(dir_.path());
    // A constant source makes every sampling draw come out the same on each run.
    Plumkin::SamplingRandom::SetSource([] { return 0.5; });
    SavedData::Init();
    Plumkin::GoogleAnalytics::Init();
    SavedData::SetInt("StartingBonus", 1);
    SharedCatalogue::Install(ItemTabManager::Parse(kCatalogue, nullptr));
    scenes_ = dir_.path() / "scenes";
    std::filesystem::create_directories(scenes_);
    // An empty scene is enough: the tests only compare the active scene's name to learn whether
    // the level was entered.
    std::ofstream(scenes_ / "LevelA.json") << R"({"scene": "LevelA", "objects": []})";
  }
  // Undoes the process-wide settings made above. This body runs before the members are destroyed,
  // so the temporary folder still exists while the services are reset.
  ~ItemScreenTest() override {
    LevelSelection::SetLevelOpener(nullptr);
    SharedCatalogue::Install(std::nullopt);
    SavedData::Reset();
    Plumkin::GoogleAnalytics::Reset();
    Plumkin::SamplingRandom::Reset();
    testing_support::ResetPlatform();
  }
  // A list that was never saved reads as an empty string, the same as a list with no entries.
  static std::string Saved(const char* list) { return SavedData::GetString(list, ""); }

  testing_support::TempDir dir_;
  std::filesystem::path scenes_;
};

// The item lists are left unsaved here, so there is nothing to choose from and the screen is
// skipped.
TEST_F(ItemScreenTest, WithNothingUnlockedALevelButtonGoesStraightIntoTheLevel) {
  ItemScreen map(scenes_);
  map.Tick();
  LevelSelection::OpenLevel("LevelA");
  map.Tick(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LevelA");
}

// Both workers are saved as selected but the level allows one. Opening cuts "workerA,workerB,"
// down to "workerB," in the saved data itself, not just on the screen.
TEST_F(ItemScreenTest, ALevelAllowingOneWorkerUnselectsTheEarlierOfTwo) {
  SavedData::SetString(ItemList::kUnlocked, "workerA,workerB,");
  SavedData::SetString(ItemList::kBought, "workerA,workerB,");
  SavedData::SetString(ItemList::kBench, "workerA,workerB,");
  SavedData::SetString(ItemList::kSelected, "workerA,workerB,");
  ItemScreen map(scenes_);
  map.Tick();
  LevelSelection::OpenLevel("LevelA");
  EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "LevelA");
  EXPECT_TRUE(map.screen->startButton->activeSelf());
  // Losing its selection does not take workerA out of the grid; only its highlight goes.
  EXPECT_EQ(map.Cells(), (std::vector<std::string>{"workerA", "workerB", "-"}));
  EXPECT_EQ(Saved(ItemList::kSelected), "workerB,");
  EXPECT_EQ(map.screen->counter->text, "Workers 1/1");
  EXPECT_FALSE(map.screen->CanSelectMore());
  EXPECT_FALSE(map.screen->itemSelectors[0]->whiteHighlight->activeSelf());
  EXPECT_TRUE(map.screen->itemSelectors[1]->whiteHighlight->activeSelf());

  map.screen->StartLevel();
  map.Tick(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LevelA");
}

// Follows one selection slot through buying, a refused selection, a swap and an upgrade that costs
// too much. The gem balance goes from 15 to 5 when workerB is bought for 10 and must stay there.
TEST_F(ItemScreenTest, BuyingSelectsTheItemAndAFullSelectionTrimsInGridOrder) {
  SavedData::SetInt("PCAmount", 15);
  SavedData::SetInt("GamesFinished", 10);  // workerA's next level is open to upgrade to
  SavedData::SetString(ItemList::kUnlocked, "workerA,workerB,");
  SavedData::SetString(ItemList::kBought, "workerA,");
  SavedData::SetString(ItemList::kBench, "workerA,");
  SavedData::SetString(ItemList::kSelected, "workerA,");
  ItemScreen map(scenes_);
  map.Tick();
  LevelSelection::OpenLevel("LevelA");
  map.screen->itemSelectors[1]->Clicked();
  ASSERT_EQ(map.description->currentlyDisplaying->itemID, "workerB");
  EXPECT_TRUE(map.description->unlockButton->activeSelf());
  map.description->PressedUnlockButton();
  EXPECT_EQ(SavedData::GetInt("PCAmount", 0), 5);
  // One worker allowed: the rebuilt grid keeps the first selected in grid order.
  EXPECT_EQ(Saved(ItemList::kSelected), "workerA,");
  // The bought worker still reaches the bench although the one selection slot went to workerA.
  EXPECT_TRUE(ItemList::Contains(Saved(ItemList::kBench), "workerB"));
  EXPECT_EQ(map.screen->counter->text, "Workers 1/1");

  map.screen->itemSelectors[1]->Clicked();
  map.description->PressedSelectButton();  // the selection is full: nothing changes
  EXPECT_EQ(Saved(ItemList::kSelected), "workerA,");
  // Unselecting workerA frees the only slot, and only then can workerB be selected.
  map.screen->itemSelectors[0]->Clicked();
  map.description->PressedUnselectButton();
  map.screen->itemSelectors[1]->Clicked();
  map.description->PressedSelectButton();
  EXPECT_EQ(Saved(ItemList::kSelected), "workerB,");

  // Upgrading workerA costs its 10 gems; 5 are left, so nothing changes.
  map.screen->itemSelectors[0]->Clicked();
  // The button shows even though the gems do not suffice: it depends on the next level being open,
  // and the price is tested when the button is pressed.
  EXPECT_TRUE(map.description->unlockButton->activeSelf());
  map.description->PressedUnlockButton();
  EXPECT_EQ(SavedData::GetInt("PCAmount", 0), 5);
  EXPECT_FALSE(ItemList::Contains(Saved(ItemList::kBought), "workerA1"));
  EXPECT_EQ(map.Cells(), (std::vector<std::string>{"workerA", "workerB", "-"}));
}

TEST_F(ItemScreenTest, ABadgeIsRecordedOnceAndTheTabBadgeGoesWhenNoneIsLeft) {
  SavedData::SetString(ItemList::kUnlocked, "workerA,");
  ItemScreen map(scenes_);
  map.Tick();
  map.screen->OpenAsInventory();
  // Opening clicks the first cell, which is the one with the badge.
  EXPECT_EQ(Saved(ItemList::kNotificationShown), "workerA,");
  EXPECT_FALSE(map.screen->itemSelectors[0]->notification->activeSelf());
  EXPECT_FALSE(map.screen->tabs[0].notification->activeSelf());
  // A second click on the same cell must not add the id again, which would save
  // "workerA,workerA,".
  map.screen->itemSelectors[0]->Clicked();
  EXPECT_EQ(Saved(ItemList::kNotificationShown), "workerA,");
  EXPECT_FALSE(map.screen->startButton->activeSelf());
}

TEST_F(ItemScreenTest, ThePanelSlidesInOnEitherOpeningAndTheScreenGoesOnceItHasSlidOut) {
  SavedData::SetString(ItemList::kUnlocked, "workerA,");
  // Each pass builds a new map and runtime, so the second opening does not depend on where the
  // first left its panel.
  for (const bool beforeLevel : {true, false}) {
    SCOPED_TRACE(beforeLevel ? "before a level" : "as the inventory");
    ItemScreen map(scenes_);
    engine::RectTransform& panel = map.AddSlidingPanel();
    map.Tick();
    beforeLevel ? LevelSelection::OpenLevel("LevelA") : map.screen->OpenAsInventory();
    EXPECT_TRUE(map.screen->screenRoot->activeSelf());
    // 6 frames are 0.1 of the 0.4 seconds, so the panel must be strictly between its two ends. The
    // 30 further frames below bring the total to 0.6 seconds, past the end of the slide.
    map.Tick(6);
    EXPECT_GT(panel.anchoredPosition().y, -720);
    EXPECT_LT(panel.anchoredPosition().y, 0);
    map.Tick(30);
    EXPECT_EQ(panel.anchoredPosition(), (engine::Vec2{0, 0}));

    map.screen->Close();
    map.Tick(6);
    EXPECT_TRUE(map.screen->screenRoot->activeSelf());  // still sliding out
    EXPECT_LT(panel.anchoredPosition().y, 0);
    // Opened again half way out: it comes back, and the slide-out's end does not hide it.
    map.screen->OpenAsInventory();
    // A full second outlasts both the 0.2 seconds left of the slide out and the new slide in, so a
    // late completion event would have hidden the screen by now.
    map.Tick(60);
    EXPECT_TRUE(map.screen->screenRoot->activeSelf());
    EXPECT_EQ(panel.anchoredPosition(), (engine::Vec2{0, 0}));

    map.screen->Close();
    map.Tick(30);
    EXPECT_FALSE(map.screen->screenRoot->activeSelf());
    EXPECT_EQ(panel.anchoredPosition(), (engine::Vec2{0, -720}));
  }
}

TEST_F(ItemScreenTest, ChoosingATabScrollsTheGridBackToTheTopAfterHalfASecond) {
  // Each frame lasts a quarter second; after the wait, t starts at max(position, 0.4) and grows
  // by the frame time until it reaches the top.
  struct Case {
    const char* name;
    float start;
    std::vector<float> afterEachFrame;
  };
  // Frame 1 only waits and frame 2 completes the half second. From 0 that gives 0.4 + 0.25 = 0.65,
  // then 0.9, then 1.15 held at 1. From 0.7 it gives 0.95, then 1.2 held at 1.
  const Case cases[] = {
      {"from the bottom", 0.f, {0.f, 0.65f, 0.9f, 1.f, 1.f}},
      {"from above 0.4", 0.7f, {0.7f, 0.95f, 1.f, 1.f}},
      {"already at the top", 1.f, {1.f, 1.f, 1.f}},
  };
  SavedData::SetString(ItemList::kUnlocked, "workerA,");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ItemScreen map(scenes_);
    engine::ScrollRect& grid = map.AddScrollView();
    map.Tick();
    map.screen->OpenAsInventory();
    // Set after opening, because opening chooses a tab and so starts the wait. 0 is the bottom of
    // the grid and 1 the top.
    grid.SetVerticalNormalizedPosition(c.start);
    std::vector<float> seen;
    for (std::size_t i = 0; i < c.afterEachFrame.size(); ++i) {
      map.Tick(1, 0.25f);
      seen.push_back(grid.verticalNormalizedPosition());
    }
    ASSERT_EQ(seen.size(), c.afterEachFrame.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.afterEachFrame[i], 1e-4f) << "frame " << i;
  }
}

// The tab changes 0.25 seconds into the first wait. At 0.5 seconds the grid must still be at 0,
// and at 0.75 it reaches 0.65, which is half a second counted from the second choice.
TEST_F(ItemScreenTest, ChoosingAnotherTabDuringTheScrollStartsItsWaitAgain) {
  SavedData::SetString(ItemList::kUnlocked, "workerA,");
  ItemScreen map(scenes_);
  engine::ScrollRect& grid = map.AddScrollView();
  map.Tick();
  map.screen->OpenAsInventory();
  grid.SetVerticalNormalizedPosition(0);
  map.Tick(1, 0.25f);
  map.screen->TabSelected(1);
  map.Tick(1, 0.25f);
  EXPECT_FLOAT_EQ(grid.verticalNormalizedPosition(), 0);  // the first wait would have ended here
  map.Tick(1, 0.25f);
  EXPECT_NEAR(grid.verticalNormalizedPosition(), 0.65f, 1e-4f);
}

}  // namespace
}  // namespace game
