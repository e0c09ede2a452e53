/*
 * Covers the station queries, the swap of unbuilt basic stations for the special ones the player
 * selected, and the choosing of a far end for a new track. The base fixture writes a prefab into a
 * temporary directory and points the scene loader at it, so a swap loads a real template from
 * disk. The swap runs from StationManager::Start, through a first frame or a direct call, and uses
 * up entries of ItemsManager::selectedSpecialStations. Planning tests begin with ProjectSelected
 * on the starting station's railroad project and then send clicks to other stations. The last test
 * checks how ShortcutController reorders its list when a station is replaced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/animator.h"
#include "engine/render/render_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface.h"
#include "game/flow/game_objective.h"
#include "game/progression/items_manager.h"
#include "game/projects/project_components.h"
#include "game/workers/worker_manager.h"
#include "game/world/selection_menu.h"
#include "game/world/shortcut_controller.h"
#include "game/world/station_canvas.h"
#include "game/world/world_components.h"
#include "tests/support/level_builder.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

using testing_support::LevelBuilder;
using testing_support::RunFrames;
using testing_support::StationOptions;
using testing_support::StationParts;

constexpr auto wood = ResourceTypes::wood;
constexpr auto metal = ResourceTypes::metal;

// A special station with two tokens, a canvas, a station project and a railroad project.
constexpr const char* kBankTemplate = R"({
  "name": "Bank",
  "components": [
    {"type": "Station", "fields": {"specialID": "bank", "stationCanvas": "Canvas", "stationWorkerManager": ".",
                                    "stationResourceManager": ".", "stationProject": ".", "railroadProject": "."}},
    {"type": "StationWorkerManager", "fields": {"workingPositions": [[0, 1]]}},
    {"type": "StationResourceManager", "fields": {"placedResources": ["Base/T0", "Base/T1"], "resourceBase": "Base",
                                                  "moneyPerMinute": 99, "maxGoldStored": 999}},
    {"type": "StationProject", "fields": {"myStation": ".", "station": "Picture",
                                          "resourcesForProject": [{"resourceType": "metal", "amount": 9}]}},
    {"type": "RailroadProject", "fields": {"myStation": ".", "projectWorkTime": 77}}
  ],
  "children": [
    {"name": "Base", "children": [
      {"name": "T0", "components": [{"type": "Resource"}]},
      {"name": "T1", "components": [{"type": "Resource"}]}]},
    {"name": "Picture", "scale": [2, 2], "components": [{"type": "SpriteRenderer"}]},
    {"name": "Canvas", "components": [{"type": "StationCanvas"}]}
  ]
})";

// Shared set-up for the manager tests. Members are built before the constructor body runs, so the
// directory, the runtime and the level exist by the time component types are registered and the
// loader is installed. The prefab lands in templates/specials/bank.json, which is what the
// selected name "specials/bank" resolves to.
class StationManagerTest : public ::testing::Test {
 protected:
  StationManagerTest() {
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    RegisterWorldComponents();
    RegisterProjectComponents();
    RegisterStationCanvasComponents();
    // An ofstream does not create missing directories and would fail without a message, so both
    // levels must exist first.
    std::filesystem::create_directories(dir / "templates" / "specials");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test can load the file.
    std::ofstream(dir / "templates" / "specials" / "bank.json") << kBankTemplate;
    engine::InstallSceneLoader(dir / "scenes", dir / "templates");
    level.Catalogue({wood, metal});
  }

  // Called before the first frame, because the swap reads the list at start-up. The returned
  // pointer lets a test check which selections are left over afterwards.
  ItemsManager* Items(std::vector<std::string> selected) {
    auto* items = engine::CreateGameObject("Items")->AddComponent<ItemsManager>();
    items->selectedSpecialStations = std::move(selected);
    return items;
  }

  // A station must be unbuilt to be a candidate for the swap; the other options keep their
  // defaults.
  static StationOptions Unbuilt() {
    StationOptions options;
    options.startsBuilt = false;
    return options;
  }

  // Copies the references to raw pointers in list order. A raw pointer does not turn null when its
  // station is destroyed, so take a new copy after a swap instead of keeping an old one.
  std::vector<Station*> All() const {
    std::vector<Station*> all;
    for (const auto& s : StationManager::instance()->allStations) all.push_back(s.get());
    return all;
  }

  // Declared first and so destroyed last: the directory outlives the runtime and the level that
  // load from it.
  testing_support::TempDir dir;
  engine::Runtime runtime;
  LevelBuilder level;
};

TEST_F(StationManagerTest, TheNearestStationWinsAndTiesGoToTheEarlierOne) {
  auto a = level.AddStation("A", {-2, 0});
  auto b = level.AddStation("B", {0, 2}, Unbuilt());
  auto c = level.AddStation("C", {2, 0});
  level.Build();
  auto* stations = StationManager::instance();
  // B is 2 units from the origin as well, so the three stations tie and A wins as the first in the
  // list.
  EXPECT_EQ(stations->GetClosestStation({0, 0}), a.station) << "A and C tie";
  // B and C are each 2 units away and A about 4.47. An unbuilt station takes part like a built
  // one.
  EXPECT_EQ(stations->GetClosestStation({2, 2}), b.station) << "B and C tie";
  // C is 0.1 away and A 3.9: being last in the list matters only in a tie.
  EXPECT_EQ(stations->GetClosestStation({1.9f, 0}), c.station);
}

TEST_F(StationManagerTest, QueriesOverAllStationsKeepListOrder) {
  auto a = level.AddStation("A", {0, 0});
  auto b = level.AddStation("B", {3, 0}, Unbuilt());
  auto c = level.AddStation("C", {6, 0}, Unbuilt());
  auto d = level.AddStation("D", {9, 0}, Unbuilt());
  // C is unbuilt too, so its type alone keeps it out of the basic unbuilt list below.
  c.station->stationType = Station::StationType::objective;
  level.Build();
  auto* stations = StationManager::instance();
  EXPECT_EQ(stations->GetAllBasicUnbuiltStations(), (std::vector<Station*>{b.station, d.station}));
  // D is unbuilt and still counts once its ledger holds half a coin, while B and C without money
  // do not. D gets its money before A, yet the result is A then D, so the order comes from the
  // station list.
  d.ledger->currentlyGatheredMoney = 0.5f;
  a.ledger->currentlyGatheredMoney = 3;
  EXPECT_EQ(stations->GetStationsWithFinishedStationProject(), (std::vector<Station*>{a.station, d.station}));
  EXPECT_FALSE(stations->GatheringWorkers());
  // One station gathering workers is enough to turn the answer for the whole map.
  c.station->OnPointerDown({});
  EXPECT_TRUE(stations->GatheringWorkers());
}

TEST_F(StationManagerTest, ASwappedStationGoesLastAndLosesTiesToEarlierStations) {
  auto a = level.AddStation("A", {-2, 0});
  auto b = level.AddStation("B", {0, 2}, Unbuilt());
  auto c = level.AddStation("C", {2, 0});
  Items({"specials/bank"});
  level.Build();
  // The Ref has to be taken before the swap. It tests false once its station is destroyed, whereas
  // the raw pointer in b would dangle.
  const engine::Ref<Station> replaced = b.station;
  // A single frame covers both the swap at its start and the destruction of the old station at its
  // end.
  RunFrames(runtime, 1);
  const std::vector<Station*> all = All();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0], a.station);
  EXPECT_EQ(all[1], c.station);
  ASSERT_NE(all[2], nullptr);
  EXPECT_EQ(all[2]->specialID, "bank");
  // The new station stands where B stood, so it and C are both 2 units from this point. B won this
  // tie from the second place in the list; its replacement is now last and loses to C.
  EXPECT_EQ(StationManager::instance()->GetClosestStation({2, 2}), c.station);
  EXPECT_FALSE(replaced) << "the replaced station is destroyed at the end of the frame";
}

// B's values differ from the template's wherever a copy is checked (12 against 99 a minute, 50
// against 999 capacity, 3 wood against 9 metal, 8 against 77 work time), so a value left over from
// the template fails the test. Keep them different when changing either side.
TEST_F(StationManagerTest, TheSpecialStationTakesOverTheLayoutCostsAndCapacities) {
  StationOptions options = Unbuilt();
  // One token more than the template has, so the two token lists do not match in length.
  options.tokens = 3;
  options.moneyPerMinute = 12;
  options.maxGoldStored = 50;
  options.workingPositions = {{1, 1}, {-1, 1}};
  auto b = level.AddStation("B", {4, 3}, options);
  b.object()->transform().localScale = {1.5f, 1.5f, 1};
  b.workers->startingWorkers = 0;
  b.stationProject->resourcesForProject = {{wood, 3}};
  b.stationProject->projectWorkTime = 6;
  b.railroad->resourcesForProject = {{metal, 2}};
  b.railroad->projectWorkTime = 8;
  engine::GameObject* picture = LevelBuilder::Child(b.object(), "Picture");
  b.stationProject->station = picture->AddComponent<engine::SpriteRenderer>();
  picture->transform().localScale = {2, 2, 1};
  b.tokens[0]->transform().localPosition = {0.5f, 0.25f, 0};
  b.tokens[1]->transform().localPosition = {-0.5f, 0.25f, 0};
  // World position of the first token: B's position plus the local offset times B's scale of 1.5,
  // so 4 + 1.5 * 0.5 = 4.75 and 3 + 1.5 * 0.25 = 3.375.
  const engine::Vec3 token0 = {4 + 0.75f, 3 + 0.375f, 0};

  Items({"specials/bank"});
  level.Build();
  // The worker roster's starting station, a track end, its quest station and a shortcut name B.
  auto* roster = engine::CreateGameObject("Roster")->AddComponent<WorkerManager>();
  auto* shortcuts = engine::CreateGameObject("Shortcuts")->AddComponent<ShortcutController>();
  auto a = level.AddStation("A", {0, 0});
  {
    engine::CreationBatch batch;
    Track* track = level.AddTrack(a.station, b.station, 5, false);
    track->questStation = b.station;
  }
  // One end is A and the other B, so the checks can tell replacing the matching reference from
  // overwriting both.
  auto* objective = engine::CreateGameObject("Objective")->AddComponent<GameObjective>();
  objective->station0 = a.station;
  objective->station1 = b.station;
  roster->startingStation = b.station;
  shortcuts->shortcuts = {{b.station, a.station}};
  // Kept for its address alone, to compare with the new station.
  Station* old = b.station;

  StationManager::instance()->Start();  // the swap, as at first-frame set-up
  // The replacement is appended to the list, so it is the last entry.
  Station* bank = All().back();
  // Calling Start directly runs no frame, and the old station is destroyed only at a frame's end.
  // Its memory is therefore still in use and the new station cannot have the same address.
  ASSERT_NE(bank, old);
  ASSERT_EQ(bank->specialID, "bank");
  EXPECT_EQ(bank->gameObject()->name(), "B") << "scripts and look-ups still find the station by its name";
  EXPECT_EQ(bank->gameObject()->transform().parent(), &StationManager::instance()->transform());
  EXPECT_FLOAT_EQ(bank->transform().position().x, 4);
  EXPECT_FLOAT_EQ(bank->transform().position().y, 3);
  EXPECT_FLOAT_EQ(bank->transform().localScale.x, 1.5f);

  StationResourceManager* ledger = bank->stationResourceManager.get();
  EXPECT_FLOAT_EQ(ledger->moneyPerMinute, 12);
  EXPECT_FLOAT_EQ(ledger->maxGoldStored, 50);
  // The check is in world space, so the token's local offset and the scale taken from B must both
  // be right.
  EXPECT_NEAR(ledger->placedResources[0]->transform().position().x, token0.x, 1e-5);
  EXPECT_NEAR(ledger->placedResources[0]->transform().position().y, token0.y, 1e-5);
  EXPECT_EQ(bank->stationWorkerManager->workingPositions.size(), 2u);
  // resourcesToBuild is a map derived from the resourcesForProject list. Copying the list alone
  // would leave the template's 9 metal in the map, so the map must be rebuilt after the copy.
  EXPECT_EQ(bank->stationProject->resourcesToBuild, (ResourceCountMap{{wood, 3}})) << "rebuilt from the copied cost";
  EXPECT_FLOAT_EQ(bank->stationProject->projectWorkTime, 6);
  // The picture is shrunk to 0.66 of its scale: 2 * 0.66 = 1.32. B's picture and the template's
  // both start at 2.
  EXPECT_NEAR(bank->stationProject->station->transform().localScale.x, 2 * 0.66f, 1e-5);
  EXPECT_EQ(bank->railroadProject->resourcesToBuild, (ResourceCountMap{{metal, 2}}));
  EXPECT_FLOAT_EQ(bank->railroadProject->projectWorkTime, 8);

  Track* track = TrackController::instance()->tracks[0].get();
  // B was passed as the second station of AddTrack, which is the connectedSite1 end.
  EXPECT_EQ(track->connectedSite1.get(), bank);
  EXPECT_EQ(track->questStation.get(), bank);
  EXPECT_EQ(roster->startingStation.get(), bank);
  EXPECT_EQ(objective->station0.get(), a.station);
  EXPECT_EQ(objective->station1.get(), bank);
  EXPECT_EQ(shortcuts->shortcuts[0].station1.get(), bank);
  // The shortcut is stored as bank then A and asked for as A then bank, so the look-up must work
  // in both directions.
  EXPECT_TRUE(shortcuts->IsShortcutAvaiable(a.station, bank));
}

TEST_F(StationManagerTest, OnlyAsManyStationsAreSwappedAsAreSelected) {
  // Places the stations at x = 0, 3 and 6, from the letter's distance to 'A' times 3.
  for (const char* name : {"A", "B", "C"}) level.AddStation(name, {static_cast<float>(name[0] - 'A') * 3, 0}, Unbuilt());
  auto* items = Items({"specials/bank", "specials/bank"});
  level.Build();
  RunFrames(runtime, 2);
  const std::vector<Station*> all = All();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const Station* s) { return s->specialID == "bank"; }), 2);
  // The checks hold whichever two stations are replaced: replacements go to the end of the list,
  // so the remaining basic station comes to the front.
  EXPECT_TRUE(all[0]->specialID.empty()) << "the one basic station left keeps its place";
  // The same name selected twice must load two separate stations, not share one.
  EXPECT_NE(all[1], all[2]);
  EXPECT_TRUE(items->selectedSpecialStations.empty());
}

// A is built and therefore no candidate, which leaves B as the one place for two selections.
TEST_F(StationManagerTest, MoreSelectedThanCandidatesPlacesOnlyAsManyAsFit) {
  level.AddStation("A", {0, 0});
  level.AddStation("B", {3, 0}, Unbuilt());
  auto* items = Items({"specials/bank", "specials/bank"});
  level.Build();
  RunFrames(runtime, 2);
  EXPECT_EQ(All()[1]->specialID, "bank");
  // A selection leaves the list only when it is placed: 2 selected minus 1 placed leaves 1.
  EXPECT_EQ(items->selectedSpecialStations.size(), 1u);
}

// Track planning: highlight, choose, confirm.
class TrackPlanningTest : public StationManagerTest {
 protected:
  // Gives A three neighbours, one for each outcome: B at the end of an unbuilt track is a valid
  // target, C has an unbuilt track but forbids building, and D's track is already built. A's
  // railroad project costs 2 wood and takes 3 units of work time, the numbers checked once a track
  // is started.
  TrackPlanningTest()
      : a(level.AddStation("A", {0, 0})), b(level.AddStation("B", {4, 0})), c(level.AddStation("C", {0, 4})),
        d(level.AddStation("D", {4, 4})) {
    // Highlighting changes the ground sprite, the animator and the canvas, and Highlighted reads
    // them, so each station needs its own set before the level is built.
    for (auto* parts : {&a, &b, &c, &d}) {
      parts->station->stationBase = LevelBuilder::Child(parts->object(), "Ground")->AddComponent<engine::SpriteRenderer>();
      parts->station->pulsateAnimation = parts->object()->AddComponent<engine::Animator>();
      parts->canvas->stationCanvas = parts->canvas->gameObject()->AddComponent<engine::Canvas>();
    }
    ab = level.AddTrack(a.station, b.station, 4, false);
    ac = level.AddTrack(a.station, c.station, 4, false);
    level.AddTrack(a.station, d.station, 6, true);
    c.station->dontBuildTrack = true;
    a.railroad->resourcesForProject = {{wood, 2}};
    a.railroad->projectWorkTime = 3;
    StationManager* stations = level.Stations();
    stations->cover = engine::CreateGameObject("Cover");
    level.Build();
    // One frame lets start-up finish before a test selects a project.
    RunFrames(runtime, 1);
  }

  // True only when all five signs are present. A false result can thus mean a partly highlighted
  // station, which is why the return to default is checked sign by sign and not with this helper.
  static bool Highlighted(const StationParts<>& s) {
    return s.station->stationSelectableForTracks && s.station->stationBase->sortingLayerName == "UI" &&
           s.station->stationBase->sortingOrder == 2 && s.canvas->stationCanvas->sortingOrder == 2 &&
           s.station->pulsateAnimation->GetBool("Pulsate");
  }

  StationParts<> a, b, c, d;
  Track* ab = nullptr;
  Track* ac = nullptr;
};

TEST_F(TrackPlanningTest, OnlyFarEndsOfUnbuiltTracksThatAllowTracksAreHighlighted) {
  a.railroad->ProjectSelected();
  EXPECT_TRUE(StationManager::instance()->cover->activeSelf());
  EXPECT_TRUE(Highlighted(b));
  EXPECT_FALSE(Highlighted(c)) << "dontBuildTrack";
  EXPECT_FALSE(Highlighted(d)) << "already built";
  EXPECT_EQ(TrackController::instance()->startStationOfCurrentProject.get(), a.station);

  // Must undo each change that selecting the project made: the cover, the selectable flag, the
  // layer, both sorting orders and the pulsing.
  StationManager::instance()->ReturnStationsToDefault();
  EXPECT_FALSE(StationManager::instance()->cover->activeSelf());
  EXPECT_FALSE(b.station->stationSelectableForTracks);
  EXPECT_EQ(b.station->stationBase->sortingLayerName, "Default");
  EXPECT_EQ(b.canvas->stationCanvas->sortingOrder, 0);
  EXPECT_FALSE(b.station->pulsateAnimation->GetBool("Pulsate"));
}

TEST_F(TrackPlanningTest, AFirstClickChoosesTheFarEndAndASecondStartsTheTrack) {
  a.railroad->ProjectSelected();
  // The first click only marks B as the chosen end and shows a preview; nothing is queued at A
  // yet.
  b.station->OnPointerClick({});
  EXPECT_TRUE(b.station->canStartRailroadProject);
  EXPECT_TRUE(b.canvas->confirmArrow->activeSelf());
  EXPECT_TRUE(ab->trackSprite->enabled()) << "previewed";
  EXPECT_TRUE(a.station->currentProjects.empty());

  b.station->OnPointerClick({});
  EXPECT_FALSE(b.station->canStartRailroadProject);
  // The project is queued at A, where planning began, although the click that confirmed it was on
  // B.
  ASSERT_EQ(a.station->FirstProject(), a.railroad);
  EXPECT_EQ(a.railroad->currentlyBuildingTrack.get(), ab);
  EXPECT_TRUE(ab->startedBuilding);
  EXPECT_FLOAT_EQ(a.station->currentWorkTimeLeft, 3);
  // A holds no wood, so the full cost of 2 has to be brought.
  EXPECT_EQ(a.ledger->resourcesToBring[wood], 2);
  // Clearing the start station is part of ending the planning, so a later click on B cannot start
  // the same track again.
  EXPECT_EQ(TrackController::instance()->startStationOfCurrentProject.get(), nullptr);
  EXPECT_FALSE(b.station->stationSelectableForTracks);
  EXPECT_FALSE(b.canvas->confirmArrow->activeSelf());
  EXPECT_FALSE(StationManager::instance()->cover->activeSelf());
}

TEST_F(TrackPlanningTest, AClickIsIgnoredWhilePickUpIsSwitchedOff) {
  a.railroad->ProjectSelected();
  // B is a valid target here, so the switch alone must make the click do nothing.
  b.station->workerPickupAllowed = false;
  b.station->OnPointerClick({});
  EXPECT_FALSE(b.station->canStartRailroadProject);
}

TEST_F(TrackPlanningTest, WhileAFarEndIsChosenOnlyTargetsAnswerAndAnyOtherTapGivesUp) {
  // C gets a closed menu so that a tap which wrongly opened it would show.
  auto* menu = LevelBuilder::Child(c.canvas->gameObject(), "Menu")->AddComponent<SelectionMenu>();
  menu->gameObject()->SetActive(false);
  c.canvas->selectionMenu = menu;
  StationManager* stations = StationManager::instance();
  // The signs that planning has ended, shared by both ways of giving up; the text names the one
  // that failed.
  auto expectGivenUp = [&](const char* how) {
    EXPECT_FALSE(stations->TrackPlanningActive()) << how;
    EXPECT_FALSE(stations->cover->activeSelf()) << how;
    EXPECT_FALSE(b.station->stationSelectableForTracks) << how;
    EXPECT_EQ(TrackController::instance()->startStationOfCurrentProject.get(), nullptr) << how;
  };

  a.railroad->ProjectSelected();
  b.station->OnPointerClick({});  // B chosen, then a tap on a station that is no target
  c.station->OnPointerClick({});
  EXPECT_FALSE(c.canvas->IsSelectionMenuShown()) << "no menu opens over the dimmed screen";
  EXPECT_FALSE(b.station->canStartRailroadProject);
  expectGivenUp("tap on another station");

  // Planning can begin again after being given up. This time no far end is chosen, so the tap has
  // to end it from the earlier stage too.
  a.railroad->ProjectSelected();
  RunFrames(runtime, 1);
  c.station->OnPointerDown({});
  EXPECT_FALSE(c.station->gatherWorkers) << "no workers are picked up meanwhile";
  // Press and release are fed in separate frames, because planning is given up on the release and
  // not on the press.
  engine::Input::FeedPointer({5, 5}, true);
  RunFrames(runtime, 1);
  EXPECT_TRUE(stations->TrackPlanningActive()) << "a press alone changes nothing";
  engine::Input::FeedPointer({5, 5}, false);
  RunFrames(runtime, 1);
  expectGivenUp("tap on open ground");
  EXPECT_TRUE(a.station->currentProjects.empty());
}

// Replacing a station takes the shortcuts that name it out of the list and appends new ones: first
// those where it was the first end, then those where it was the second.
TEST(ShortcutControllerTest, ReplacedShortcutsMoveToTheEndFirstEndsFirst) {
  engine::Runtime runtime;
  LevelBuilder level;
  level.Catalogue({wood});
  auto a = level.AddStation("A", {0, 0});
  auto b = level.AddStation("B", {3, 0});
  auto c = level.AddStation("C", {6, 0});
  auto n = level.AddStation("A2", {0, 3});
  auto* controller = engine::CreateGameObject("Shortcuts")->AddComponent<ShortcutController>();
  level.Build();
  using Pairs = std::vector<std::pair<Station*, Station*>>;
  // Flattens the references to plain pointer pairs, so one comparison covers the order of the list
  // and the order of the ends in each pair.
  auto pairs = [controller] {
    Pairs out;
    for (const auto& s : controller->shortcuts) out.emplace_back(s.station1.get(), s.station2.get());
    return out;
  };
  struct Case {
    Pairs before, after;
  };
  // With a replaced by n, the first two cases hold the same shortcuts in opposite order and give
  // the same result, n-b and then c-n, so the end decides and not the old position. In the third,
  // b-c does not name a and stays in front while a-b moves behind it as n-b.
  const std::vector<Case> cases = {
      {{{a.station, b.station}, {c.station, a.station}}, {{n.station, b.station}, {c.station, n.station}}},
      {{{c.station, a.station}, {a.station, b.station}}, {{n.station, b.station}, {c.station, n.station}}},
      {{{b.station, c.station}, {a.station, b.station}}, {{b.station, c.station}, {n.station, b.station}}},
  };
  for (const Case& test : cases) {
    // The controller is shared by the cases, so each must begin with an empty list.
    controller->shortcuts.clear();
    for (auto [s1, s2] : test.before) controller->shortcuts.push_back({s1, s2});
    controller->ReplaceStation(a.station, n.station);
    EXPECT_EQ(pairs(), test.after);
  }
  // The last case leaves b-c and n-b in the list: b and n are linked in either direction, and
  // nothing leads to a any more.
  EXPECT_TRUE(controller->IsShortcutAvaiable(b.station, n.station));
  EXPECT_TRUE(controller->IsShortcutAvaiable(n.station, b.station));
  EXPECT_FALSE(controller->IsShortcutAvaiable(a.station, b.station));
}

}  // namespace
}  // namespace game
