/*
 * Exercises a station's canvas: the selection menu, the worker badge with its red warning, and the
 * confirm arrow with the cost of a planned track. The fixture supplies the shared parts, a
 * resource catalogue, a click sound, a track controller and a station manager, and MakeStation
 * adds a wired station whose parts come back in a StationRig. Tests change the model, call the
 * canvas method a click or a project would reach, and read the resulting colours, texts and active
 * flags. Checks made without a call to Run in between demand an immediate effect; Run is used
 * where a tween, a sound or a delay needs time.
 */
#include "game/world/station_canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/tween_animator.h"
#include "game/projects/railroad_project.h"
#include "game/projects/track_controller.h"
#include "game/workers/worker.h"
#include "game/workers/worker_selector.h"
#include "game/world/resource_manager.h"
#include "game/world/selection_menu.h"
#include "game/world/station.h"
#include "game/world/station_manager.h"
#include "game/world/station_worker_manager.h"

namespace game {
namespace {

// Two clearly different colours, so comparing the badge with them tells a calm station from a
// warning one.
const engine::Color kDefault{1, 1, 1, 1};
const engine::Color kRed{1, 0, 0, 1};

// A station with the parts of its canvas that these tests look at.
struct StationRig {
  // Plain pointers into the scene; the rig only looks at these objects and never deletes them.
  Station* station = nullptr;
  StationCanvas* canvas = nullptr;
  engine::GameObject* menu = nullptr;
  engine::Image* workerBG = nullptr;
  engine::Animator* workerBGAnimator = nullptr;
  engine::Animator* arrowAnimator = nullptr;
  RailroadProject* railroad = nullptr;
  // Each network has its own project and thus its own cost, which lets a test give the two
  // different prices.
  AqueductProject* aqueduct = nullptr;

  bool Pulsing() const { return workerBGAnimator->GetBool(StationCanvas::kPulsate); }
  // Reads each label's own flag, not whether its parents are active too, so the result describes
  // the slots alone even while the arrow is hidden.
  std::vector<bool> SlotsShown() const {
    std::vector<bool> shown;
    for (const auto& label : canvas->checkMarkResourceDisplay.amount) shown.push_back(label->gameObject()->activeSelf());
    return shown;
  }
};

class StationCanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clip registry is static and outlives a test, so it is emptied here and again in
    // TearDown.
    engine::AudioClips::Clear();
    // The length of 0.3 s matters: tests count the sounds still playing and rely on a click having
    // ended after half a second.
    engine::AudioClips::Add({std::string(StationCanvas::kClickCue), 0.3, ""});
    engine::CreationBatch batch;
    auto* catalogue = engine::CreateGameObject("Resources")->AddComponent<ResourceManager>();
    for (auto [kind, name] : {std::pair{ResourceTypes::wood, "wood"}, {ResourceTypes::metal, "metal"},
                              {ResourceTypes::rail, "rail"}}) {
      // The fourth entry is the icon that a cost slot shows for this kind, so wood appears as
      // ui/wood.
      catalogue->resourceInformation.push_back({kind, "", "", std::string("ui/") + name, ""});
      catalogue->resourcesUsed.push_back(kind);
    }
    auto* soundsObject = engine::CreateGameObject("Sounds");
    source = soundsObject->AddComponent<engine::AudioSource>();
    auto* sounds = soundsObject->AddComponent<SoundsController>();
    sounds->mainSource = source;
    sounds->allSounds = {std::string(StationCanvas::kClickCue)};
    tracks = engine::CreateGameObject("Tracks")->AddComponent<TrackController>();
    stations = engine::CreateGameObject("Stations")->AddComponent<StationManager>();
  }
  void TearDown() override { engine::AudioClips::Clear(); }

  // Needs the managers from SetUp. The station is left without a stationProject, which the button
  // test adds itself, and costSlots sets how many kinds the confirm arrow has room for.
  StationRig MakeStation(const std::string& name, std::size_t costSlots = 3) {
    StationRig rig;
    engine::CreationBatch batch;
    auto* root = engine::CreateGameObject(name);
    rig.station = root->AddComponent<Station>();
    rig.station->stationWorkerManager = root->AddComponent<StationWorkerManager>();
    rig.railroad = root->AddComponent<RailroadProject>();
    rig.aqueduct = root->AddComponent<AqueductProject>();
    rig.station->railroadProject = rig.railroad;
    rig.station->aqueductProject = rig.aqueduct;

    auto* canvasObject = engine::CreateGameObject("Canvas", &root->transform());
    rig.canvas = canvasObject->AddComponent<StationCanvas>();
    rig.station->stationCanvas = rig.canvas;
    rig.canvas->assignedWorkerBGDefaultColor = kDefault;
    rig.canvas->assignedWorkerBGRedColor = kRed;
    rig.canvas->railroadImage = "ui/arrow_rail";
    rig.canvas->aqueductImage = "ui/arrow_aqueduct";

    rig.menu = engine::CreateGameObject("Menu", &canvasObject->transform());
    auto* menu = rig.menu->AddComponent<SelectionMenu>();
    menu->animator = rig.menu->AddComponent<TweenAnimator>();
    TweenData grow;
    grow.changeScale = true;
    // No scale is given, so the menu grows to the default target, which the toggle test expects to
    // be 1.
    grow.duration = 0.2f;
    menu->animator->data = {grow};
    rig.canvas->selectionMenu = menu;
    // Something to choose: an empty menu is never opened.
    engine::CreateGameObject("Choice", &rig.menu->transform())->AddComponent<engine::Button>();

    auto* bg = engine::CreateGameObject("WorkerBG", &canvasObject->transform());
    rig.workerBG = bg->AddComponent<engine::Image>();
    rig.workerBGAnimator = bg->AddComponent<engine::Animator>();
    rig.canvas->assignedWorkerBG = rig.workerBG;
    rig.canvas->assignedWorkerCount =
        engine::CreateGameObject("Count", &bg->transform())->AddComponent<engine::Text>();

    auto* arrow = engine::CreateGameObject("Arrow", &canvasObject->transform());
    // Starts hidden, so a visible arrow later proves that the canvas turned it on.
    arrow->SetActive(false);
    rig.arrowAnimator = arrow->AddComponent<engine::Animator>();
    rig.canvas->confirmArrow = arrow;
    rig.canvas->confirmArrowImage = arrow->AddComponent<engine::Image>();
    for (std::size_t i = 0; i < costSlots; ++i) {
      auto* slot = engine::CreateGameObject("Slot" + std::to_string(i), &arrow->transform());
      // Amounts and icons go into two parallel lists: index i in both belongs to the same slot,
      // and that pairing must be kept.
      rig.canvas->checkMarkResourceDisplay.amount.emplace_back(
          engine::CreateGameObject("Amount", &slot->transform())->AddComponent<engine::Text>());
      rig.canvas->checkMarkResourceDisplay.resourceImage.emplace_back(
          engine::CreateGameObject("Icon", &slot->transform())->AddComponent<engine::Image>());
    }
    stations->allStations.emplace_back(rig.station);
    return rig;
  }

  // A bare worker without a WorkerSelector; a test that cares about picking attaches one.
  Worker* MakeWorker() { return engine::CreateGameObject("Worker")->AddComponent<Worker>(); }

  void Run(double seconds) {
    // The small tolerance stops rounding from adding a frame: ten additions of 0.1 give slightly
    // less than 1, which would otherwise let an eleventh tick through.
    for (double t = 0; t < seconds - 1e-6; t += 0.1) runtime.Tick(0.1f);
  }
  // A track planned from `start` on the rail or the aqueduct network.
  void PlanFrom(const StationRig& start, bool aqueduct) {
    // The end station's arrow depends on both values: the start station supplies the cost, and the
    // flag chooses between its railroad and its aqueduct.
    tracks->startStationOfCurrentProject = start.station;
    tracks->scenarioTrack = aqueduct;
  }

  engine::Runtime runtime;
  engine::AudioSource* source = nullptr;
  TrackController* tracks = nullptr;
  StationManager* stations = nullptr;
};

TEST_F(StationCanvasTest, SetUpHidesTheMenuAndShowsTheWorkerCount) {
  StationRig a = MakeStation("A");
  // The list is filled directly, without AddWorker, so the 2 on the badge must come from the
  // canvas's own set-up in the first frame.
  a.station->stationWorkerManager->assignedWorkers = {MakeWorker(), MakeWorker()};
  Run(0.1);
  EXPECT_FALSE(a.menu->activeSelf());
  EXPECT_EQ(a.canvas->assignedWorkerCount->text, "2");
  EXPECT_EQ(a.workerBG->color, kDefault);
}

TEST_F(StationCanvasTest, AClickTogglesTheMenuAndOpensOnlyOneAtATime) {
  StationRig a = MakeStation("A");
  StationRig b = MakeStation("B");
  Worker* worker = MakeWorker();
  auto* selector = worker->gameObject()->AddComponent<WorkerSelector>();
  auto* ring = engine::CreateGameObject("Ring", &worker->transform())->AddComponent<engine::Image>();
  selector->selectionImage = ring;
  worker->workerSelector = selector;
  a.station->stationWorkerManager->assignedWorkers = {worker};
  Run(0.1);

  // The checks that follow run before another frame, so opening must show the menu, block the
  // workers' rings, shrink the menu to zero and play the click within this one call.
  a.canvas->OpenSelectionMenu();
  EXPECT_TRUE(a.canvas->IsSelectionMenuShown());
  EXPECT_FALSE(ring->enabled());  // its workers cannot be picked while the menu is open
  EXPECT_EQ(a.menu->transform().localScale.x, 0);  // grows in from nothing
  EXPECT_EQ(source->oneShotsPlaying(), 1u);
  Run(0.5);
  EXPECT_FLOAT_EQ(a.menu->transform().localScale.x, 1);

  // Opening the second menu has to close the first and make its workers pickable again.
  b.canvas->OpenSelectionMenu();
  EXPECT_FALSE(a.canvas->IsSelectionMenuShown());
  EXPECT_TRUE(ring->enabled());
  EXPECT_TRUE(b.canvas->IsSelectionMenuShown());
  EXPECT_EQ(source->oneShotsPlaying(), 1u);  // the first click has ended by now

  b.canvas->OpenSelectionMenu();  // the open one again
  EXPECT_FALSE(b.canvas->IsSelectionMenuShown());
  EXPECT_EQ(source->oneShotsPlaying(), 1u);  // closing is silent

  b.canvas->selectionMenuActive = false;  // as a tutorial sets it
  // The menu is closed at this point, so without the flag this call would open it.
  b.canvas->OpenSelectionMenu();
  EXPECT_FALSE(b.canvas->IsSelectionMenuShown());
}

TEST_F(StationCanvasTest, AStationWithWorkWaitingAndNobodyTurnsRedAndPulsesLater) {
  StationRig a = MakeStation("A");
  Run(0.1);
  // Adding to the list directly tells the canvas nothing, so the colour is checked by an explicit
  // call, from which the times below are counted.
  a.station->currentProjects.emplace_back(a.railroad);
  a.canvas->CheckAssignedWorkerBGColor();
  EXPECT_EQ(a.workerBG->color, kRed);
  // The checks fall at 2.4, 2.6, 9.4 and 9.6 s after the warning began: the pulse starts at about
  // 2.5 s and lasts about 7 s, while the red stays as long as nobody comes.
  Run(2.4);
  EXPECT_FALSE(a.Pulsing());
  Run(0.2);
  EXPECT_TRUE(a.Pulsing());
  Run(6.8);
  EXPECT_TRUE(a.Pulsing());
  Run(0.2);
  EXPECT_FALSE(a.Pulsing());
  EXPECT_EQ(a.workerBG->color, kRed);  // still waiting for someone
}

TEST_F(StationCanvasTest, AnArrivingWorkerEndsTheWarningAtOnce) {
  StationRig a = MakeStation("A");
  Run(0.1);
  a.station->currentProjects.emplace_back(a.railroad);
  a.canvas->CheckAssignedWorkerBGColor();
  Run(3);
  ASSERT_TRUE(a.Pulsing());

  // Going through AddWorker matters here: the colour, the pulse and the count must all be right
  // before the next frame.
  a.station->stationWorkerManager->AddWorker(MakeWorker());
  EXPECT_EQ(a.workerBG->color, kDefault);
  EXPECT_FALSE(a.Pulsing());
  EXPECT_EQ(a.canvas->assignedWorkerCount->text, "1");
  // Runs well past the time at which the pulse would have ended by itself, so a task still alive
  // would have had its chance to act.
  Run(10);
  EXPECT_FALSE(a.Pulsing());  // the stopped pulse task never comes back
}

TEST_F(StationCanvasTest, TheConfirmArrowShowsTheTrackCostInItsSlots) {
  struct Case {
    const char* name;
    std::size_t slots;
    ResourceCountMap cost;
    std::vector<bool> shown;
  };
  // The cases go from one kind up to a full row, plus a four-slot arrow, because slots beyond the
  // cost must be hidden whatever the length of the row.
  const std::vector<Case> cases = {
      {"one kind", 3, {{ResourceTypes::wood, 2}}, {true, false, false}},
      {"two kinds", 3, {{ResourceTypes::wood, 2}, {ResourceTypes::metal, 1}}, {true, true, false}},
      {"three kinds", 3, {{ResourceTypes::wood, 2}, {ResourceTypes::metal, 1}, {ResourceTypes::rail, 4}}, {true, true, true}},
      {"four slots, one kind", 4, {{ResourceTypes::metal, 5}}, {true, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stations from earlier cases stay in the scene, so each pair is new and gets the case's name.
    StationRig start = MakeStation(std::string("Start ") + c.name);
    StationRig end = MakeStation(std::string("End ") + c.name, c.slots);
    Run(0.1);
    tracks->startStationOfCurrentProject = start.station;
    tracks->scenarioTrack = false;
    // A longer cost shown before must leave nothing behind.
    for (const auto& label : end.canvas->checkMarkResourceDisplay.amount) label->gameObject()->SetActive(true);
    // The cost is set on the start station although the arrow belongs to the end station, so the
    // canvas has to fetch it through the track controller.
    start.railroad->resourcesToBuild = c.cost;

    end.canvas->StationSelectedForRailroadBuilding();
    EXPECT_TRUE(end.canvas->confirmArrow->activeSelf());
    EXPECT_TRUE(end.arrowAnimator->GetBool(StationCanvas::kPulsate));
    // Showing the arrow also unlocks the project on the end station.
    EXPECT_TRUE(end.station->canStartRailroadProject);
    EXPECT_EQ(end.canvas->confirmArrowImage->sprite, "ui/arrow_rail");
    EXPECT_EQ(end.SlotsShown(), c.shown);
    // The first slot takes the first entry of the cost, so two wood reads x2.
    EXPECT_EQ(end.canvas->checkMarkResourceDisplay.amount[0]->text, "x" + std::to_string(c.cost.begin()->count));
  }
}

TEST_F(StationCanvasTest, ACostFillingEverySlotShowsEveryKindTheLastIncluded) {
  StationRig start = MakeStation("Start");
  StationRig end = MakeStation("End");
  Run(0.1);
  PlanFrom(start, false);
  start.railroad->resourcesToBuild = {{ResourceTypes::rail, 1}};
  end.canvas->StationSelectedForRailroadBuilding();  // a short cost first hides the later slots
  ASSERT_EQ(end.SlotsShown(), (std::vector<bool>{true, false, false}));

  start.railroad->resourcesToBuild = {{ResourceTypes::wood, 2}, {ResourceTypes::metal, 1}, {ResourceTypes::rail, 4}};
  // The same canvas is used again, so slots two and three must be turned back on, and the first
  // must change from one rail to two wood.
  end.canvas->StationSelectedForRailroadBuilding();
  const ProjectDisplayCost& slots = end.canvas->checkMarkResourceDisplay;
  EXPECT_EQ(end.SlotsShown(), (std::vector<bool>{true, true, true}));
  // Icons are objects of their own beside the amounts, so a visible amount does not prove that its
  // icon is visible.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(slots.resourceImage[i]->gameObject()->activeSelf()) << i;
  // Pairing text and icon per slot catches an amount that ends up next to the wrong kind.
  std::vector<std::pair<std::string, std::string>> shown;
  for (std::size_t i = 0; i < 3; ++i) shown.emplace_back(slots.amount[i]->text, slots.resourceImage[i]->sprite);
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"x2", "ui/wood"}, {"x1", "ui/metal"}, {"x4", "ui/rail"}}));
}

TEST_F(StationCanvasTest, APlannedAqueductShowsTheAqueductArrowAndCost) {
  StationRig start = MakeStation("Start");
  StationRig end = MakeStation("End");
  Run(0.1);
  PlanFrom(start, true);
  // The railroad gets a different price on purpose: reading it by mistake would show a single slot
  // with x1 instead of two slots beginning with x3.
  start.railroad->resourcesToBuild = {{ResourceTypes::wood, 1}};
  start.aqueduct->resourcesToBuild = {{ResourceTypes::metal, 3}, {ResourceTypes::rail, 1}};

  end.canvas->StationSelectedForRailroadBuilding();
  EXPECT_EQ(end.canvas->confirmArrowImage->sprite, "ui/arrow_aqueduct");
  EXPECT_EQ(end.SlotsShown(), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(end.canvas->checkMarkResourceDisplay.amount[0]->text, "x3");
  EXPECT_EQ(end.canvas->checkMarkResourceDisplay.resourceImage[1]->sprite, "ui/rail");
}

TEST_F(StationCanvasTest, TheMenuWiresAStationButtonOnceOnly) {
  StationRig a = MakeStation("A");
  StationRig b = MakeStation("B");
  for (StationRig* rig : {&a, &b}) {
    auto* button = engine::CreateGameObject("Build", &rig->menu->transform())->AddComponent<engine::Button>();
    rig->station->stationProject = rig->station->gameObject()->AddComponent<StationProject>();
    rig->station->stationProject->projectButton = button;
  }
  int wiredElsewhere = 0;
  // Station B's button has a listener before its menu first opens, while A's has none.
  b.station->stationProject->projectButton->onClick.AddListener([&] { ++wiredElsewhere; });
  Run(0.1);
  for (StationRig* rig : {&a, &b}) {
    rig->canvas->OpenSelectionMenu();
    Run(0.1);
    // A's click starts exactly one project, since opening the menu gave its button a listener. B's
    // click reaches only the listener it already had, because the menu leaves such a button alone
    // and a second listener would start a project as well.
    rig->station->stationProject->projectButton->onClick.Invoke();
  }
  EXPECT_EQ(a.station->currentProjects.size(), 1u);
  EXPECT_TRUE(b.station->currentProjects.empty());
  EXPECT_EQ(wiredElsewhere, 1);
}

TEST_F(StationCanvasTest, ATrackButtonHidesTheMenu) {
  StationRig a = MakeStation("A");
  auto* railButton = engine::CreateGameObject("Rail", &a.menu->transform())->AddComponent<engine::Button>();
  // The project must know its button before the first frame and the opening of the menu, so that
  // whichever of them attaches the listener can find it.
  a.railroad->projectButton = railButton;
  Run(0.1);
  a.canvas->OpenSelectionMenu();
  Run(0.1);
  // Invoking the click event directly stands for a press, and the menu must be gone without
  // another frame.
  railButton->onClick.Invoke();
  EXPECT_FALSE(a.canvas->IsSelectionMenuShown());
}

}  // namespace
}  // namespace game
