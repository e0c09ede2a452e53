/*
 * Plays drags with a fed pointer: holding a station picks up its workers one after another,
 * pressing a worker takes that one, and letting go over a station moves them there. Tests give
 * positions in world units; Pointer turns them into screen positions, feeds them and ticks, so
 * timing is counted in frames of a sixtieth of a second. Picked workers stay in their station's
 * list until the drop, while the count label already leaves them out. The last two tests cover the
 * connector line and the recorder of working positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/input/collider_2d.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/presentation/sounds_controller.h"
#include "game/world/station_canvas.h"
#include "game/workers/worker_assigner.h"
#include "game/workers/worker_assigner_helper.h"
#include "game/workers/worker_position_assigner.h"
#include "game/workers/worker_selector.h"
#include "tests/game/workers/worker_level.h"

namespace game {
namespace {

using State = Worker::WorkerState;

// Stations A, B and C with colliders and count labels, B and C side by side so that the pointer
// can pass straight from one to the other; a camera, the assigner with its marker, and sounds.
class DragTest : public testing::WorkerLevel {
 protected:
  DragTest() {
    // The clip table is shared beyond this fixture, so the destructor empties it again.
    engine::AudioClips::Add({WorkerAssigner::kAssignCue, 1.0, ""});
    engine::CreationBatch batch;
    auto* cameraObject = engine::CreateGameObject("Camera");
    // Set back from the plane at depth zero, where stations and workers stand, so that world
    // points there can be turned into screen points.
    cameraObject->transform().localPosition = {0, 0, -10};
    camera = cameraObject->AddComponent<engine::Camera>();

    auto* assignerObject = engine::CreateGameObject("Assigner");
    assigner = assignerObject->AddComponent<WorkerAssigner>();
    assigner->mouseFollower = engine::CreateGameObject("Marker");
    assigner->mouseFollowerHelper = engine::CreateGameObject("Line");
    assigner->assigningWorkersText = engine::CreateGameObject("Count")->AddComponent<engine::Text>();
    assigner->workerImage = engine::CreateGameObject("Picture")->AddComponent<engine::Image>();

    auto* soundObject = engine::CreateGameObject("Sounds");
    sounds = soundObject->AddComponent<SoundsController>();
    sounds->mainSource = soundObject->AddComponent<engine::AudioSource>();
    sounds->allSounds = {WorkerAssigner::kAssignCue};
  }
  ~DragTest() override { engine::AudioClips::Clear(); }

  Station* AddDropStation(const std::string& name, engine::Vec2 at) {
    Station* station = AddStation(name, at, {{0, -0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}});
    engine::CreationBatch batch;
    // The box reaches one unit to each side of the station. Workers placed two units below are
    // outside it, so a press hits either the station or a worker, not both.
    station->gameObject()->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    auto* canvas = station->gameObject()->AddComponent<StationCanvas>();
    canvas->assignedWorkerCount = engine::CreateGameObject("Count", &station->transform())->AddComponent<engine::Text>();
    station->stationCanvas = canvas;
    canvas->myStation = station;
    // The first pickup comes after 0.3 seconds of holding and the second 0.2 later. With two
    // entries, a hold picks up two workers at most.
    station->stationWorkerManager->timeToWorkerPickUp = {0.3f, 0.2f};
    return station;
  }

  // A worker standing below its station, pickable by pressing on it.
  Worker* AddPickableWorker(Station* station, engine::Vec3 at) {
    Worker* worker = AddWorkingWorker(station, at);
    engine::CreationBatch batch;
    worker->gameObject()->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
    auto* selector = worker->gameObject()->AddComponent<WorkerSelector>();
    selector->selectionImage = engine::CreateGameObject("Ring", &worker->transform())->AddComponent<engine::Image>();
    worker->workerSelector = selector;
    // The highlight starts hidden, so seeing it active later means that the worker was picked.
    worker->highlight = engine::CreateGameObject("Highlight", &worker->transform());
    worker->highlight->SetActive(false);
    return worker;
  }

  engine::Vec2 Screen(engine::Vec2 world) const {
    const engine::Vec3 p = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {p.x, p.y};
  }
  // The pointer is fed once and then keeps its place and button state for the given number of
  // frames.
  void Pointer(engine::Vec2 world, bool down, int frames = 1) {
    engine::Input::FeedPointer(Screen(world), down);
    Tick(frames);
  }
  static std::string Count(Station* station) { return station->stationCanvas->assignedWorkerCount->text; }
  // Keeps the order of the station's list, so tests can compare the order of arrival too.
  static std::vector<Worker*> Assigned(Station* station) {
    std::vector<Worker*> workers;
    for (auto& worker : station->stationWorkerManager->assignedWorkers) workers.push_back(worker.get());
    return workers;
  }

  engine::Camera* camera = nullptr;
  WorkerAssigner* assigner = nullptr;
  SoundsController* sounds = nullptr;
};

TEST_F(DragTest, HoldingAStationPicksItsWorkersInTurnAndDroppingMovesThemInPickOrder) {
  Station* a = AddDropStation("A", {-4, 0});
  Station* b = AddDropStation("B", {4, 0});
  Worker* first = AddPickableWorker(a, {-4.5f, -2, 0});
  Worker* second = AddPickableWorker(a, {-3.5f, -2, 0});
  // The third worker is one more than a hold can pick, so it must stay behind.
  Worker* third = AddPickableWorker(a, {-4, -2.5f, 0});
  Tick();
  EXPECT_EQ(Count(a), "3");

  Pointer({-4, 0.5f}, true, 15);  // 0.25 s: nothing yet
  EXPECT_TRUE(assigner->currentlyAssigningWorkers.empty());
  Pointer({-4, 0.5f}, true, 5);  // just over 0.3 s
  ASSERT_EQ(assigner->currentlyAssigningWorkers.size(), 1u);
  // The label drops although the worker is still assigned to A; the list itself changes at the
  // drop.
  EXPECT_EQ(Count(a), "2");
  EXPECT_TRUE(first->highlight->activeSelf());
  // Fifty frames in all, about 0.83 seconds, well past the second pickup at 0.5.
  Pointer({-4, 0.5f}, true, 30);  // a further 0.2 s, then the pick list is used up
  ASSERT_EQ(assigner->currentlyAssigningWorkers.size(), 2u);
  EXPECT_EQ(Count(a), "1");
  EXPECT_EQ(assigner->startingStation.get(), a);
  EXPECT_EQ(assigner->assigningWorkersText->text, "2");

  Pointer({4, 0.5f}, true, 3);
  EXPECT_EQ(assigner->snapStation.get(), b);
  const engine::Vec3 marker = assigner->mouseFollower->transform().position();
  // Over a station the marker jumps to its centre at (4, 0) instead of staying under the pointer
  // at (4, 0.5).
  EXPECT_FLOAT_EQ(marker.x, 4);
  EXPECT_FLOAT_EQ(marker.y, 0);
  EXPECT_FALSE(first->workerSelector->selectionImage->enabled());  // rings off once the drag leaves A

  Pointer({4, 0.5f}, false);
  EXPECT_EQ(Assigned(a), (std::vector<Worker*>{third}));
  // The worker picked first also arrives first in the new list.
  EXPECT_EQ(Assigned(b), (std::vector<Worker*>{first, second}));
  EXPECT_EQ(first->assignedStation.get(), b);
  // The drop sends them off on foot; they count as working once they arrive.
  EXPECT_EQ(first->currentState, State::walkingToWork);
  EXPECT_EQ(third->currentState, State::working);
  EXPECT_FALSE(first->highlight->activeSelf());
  EXPECT_FALSE(assigner->shouldFollow);
  EXPECT_FALSE(assigner->mouseFollower->activeSelf());
  EXPECT_TRUE(assigner->currentlyAssigningWorkers.empty());
  // One sound for the whole drop, although two workers were moved.
  EXPECT_EQ(sounds->mainSource->oneShotsPlaying(), 1u);
  EXPECT_EQ(Count(a), "1");
  EXPECT_EQ(Count(b), "2");
  EXPECT_TRUE(first->workerSelector->selectionImage->enabled());
  EXPECT_TRUE(
      RunUntil([&] { return first->currentState == State::working && second->currentState == State::working; }));
}

TEST_F(DragTest, APressedWorkerIsDraggedAloneAndSnapsToTheLastStationEntered) {
  Station* a = AddDropStation("A", {-4, 0});
  Station* b = AddDropStation("B", {2, 0});
  Station* c = AddDropStation("C", {4, 0});  // touching B: the pointer goes straight across
  Worker* worker = AddPickableWorker(a, {-4, -2, 0});
  AddPickableWorker(a, {-3, -2, 0});
  Tick();

  // Pressing a worker needs no holding time: two frames are enough, against 0.3 seconds for a
  // station.
  Pointer({-4, -2}, true, 2);
  ASSERT_EQ(assigner->currentlyAssigningWorkers.size(), 1u);
  EXPECT_EQ(assigner->startingWorker.get(), worker);
  // With a worker as the start there is no starting station, so the other worker of A is not
  // picked however long the press lasts.
  EXPECT_EQ(assigner->startingStation.get(), nullptr);
  EXPECT_EQ(Count(a), "1");
  Pointer({-4, -2}, true, 5);
  EXPECT_EQ(assigner->currentlyAssigningWorkers.size(), 1u);  // not added twice

  Pointer({2.5f, 0}, true, 2);
  EXPECT_EQ(assigner->snapStation.get(), b);
  // B ends and C begins at x = 3, so the pointer is never over empty ground in between. The snap
  // has to change from one station to the other without a release in the middle.
  Pointer({3.5f, 0}, true, 3);
  EXPECT_EQ(assigner->snapStation.get(), c);
  EXPECT_FLOAT_EQ(assigner->mouseFollower->transform().position().x, 4);

  Pointer({3.5f, 0}, false);
  EXPECT_EQ(worker->assignedStation.get(), c);
  EXPECT_EQ(Assigned(c), (std::vector<Worker*>{worker}));
  EXPECT_EQ(Count(a), "1");
  EXPECT_TRUE(RunUntil([&] { return worker->currentState == State::working; }));
}

TEST_F(DragTest, ReleasingOverEmptyGroundCancelsAndRestoresTheCounts) {
  Station* a = AddDropStation("A", {-4, 0});
  AddDropStation("B", {4, 0});
  Worker* first = AddPickableWorker(a, {-4.5f, -2, 0});
  AddPickableWorker(a, {-3.5f, -2, 0});
  Tick();
  // Forty frames are about 0.67 seconds, enough for both pickups at 0.3 and 0.5.
  Pointer({-4, 0.5f}, true, 40);
  ASSERT_EQ(assigner->currentlyAssigningWorkers.size(), 2u);
  EXPECT_EQ(Count(a), "0");

  Pointer({0, 3}, true, 3);
  EXPECT_EQ(assigner->snapStation.get(), nullptr);
  const engine::Vec3 marker = assigner->mouseFollower->transform().position();
  // With no station below, the marker follows the pointer itself. The tolerance allows for
  // rounding on the way to screen coordinates and back.
  EXPECT_NEAR(marker.x, 0, 1e-4);
  EXPECT_NEAR(marker.y, 3, 1e-4);
  Pointer({0, 3}, false);

  // The list was not touched by the drag, so cancelling has to restore just the label, the
  // highlights and the rings.
  EXPECT_EQ(Assigned(a).size(), 2u);
  EXPECT_EQ(first->assignedStation.get(), a);
  EXPECT_EQ(first->currentState, State::working);
  EXPECT_EQ(Count(a), "2");
  EXPECT_FALSE(assigner->shouldFollow);
  EXPECT_EQ(assigner->startingStation.get(), nullptr);
  EXPECT_FALSE(first->highlight->activeSelf());
  EXPECT_TRUE(first->workerSelector->selectionImage->enabled());
  // The sound belongs to a completed move, so a cancelled drag stays silent.
  EXPECT_EQ(sounds->mainSource->oneShotsPlaying(), 0u);
}

TEST_F(DragTest, TheConnectorLineStandsAtTheDragStartAndPointsAtTheMarker) {
  engine::RectTransform* marker = nullptr;
  WorkerAssignerHelper* helper = nullptr;
  {
    // The batch is closed at the end of this block, before the first tick and with the target
    // already set.
    engine::CreationBatch batch;
    auto* canvasObject = engine::CreateGameObject("Signs");
    canvasObject->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
    helper = engine::CreateGameObject("Line", &canvasObject->transform())->AddComponent<WorkerAssignerHelper>();
    marker = engine::CreateGameObject("MarkerRect", &canvasObject->transform())->AddComponent<engine::RectTransform>();
    helper->target = marker;
  }
  Tick();
  EXPECT_FALSE(helper->gameObject()->activeSelf());  // hidden until a drag shows it
  // Set while the line is hidden; the tick after switching it on brings angle and length up to
  // date.
  marker->SetAnchoredPosition({100, 0});
  helper->gameObject()->SetActive(true);
  Tick();

  // The line runs along (67, 133), not along the marker's bare (100, 0). The rectangle's height is
  // its length, so an upright line is the zero angle and 90 is taken off: about 63.3 - 90 = -26.7
  // degrees.
  EXPECT_NEAR(helper->transform().localEulerAngles.z, std::atan2(133.f, 67.f) * 180 / 3.14159265f - 90, 1e-3);
  // The length of (67, 133) is sqrt(4489 + 17689), about 148.92.
  EXPECT_NEAR(helper->myRectTransform->rect().height, 148.92f, 0.01f);
  EXPECT_FLOAT_EQ(helper->myRectTransform->rect().width, 10);

  Station* start = AddStation("A", {2, 1});
  // Once a drag has a starting station, the line moves to that station's position.
  assigner->startingStation = start;
  Tick();
  const engine::Vec3 at = helper->transform().position();
  EXPECT_FLOAT_EQ(at.x, 2);
  EXPECT_FLOAT_EQ(at.y, 1);
}

TEST_F(DragTest, SwitchingOnThePositionAssignerRecordsTheFiguresPlaces) {
  Station* station = AddStation("A", {5, 5}, {{0, 0}});
  auto* recorder = station->gameObject()->AddComponent<WorkerPositionAssigner>();
  for (engine::Vec3 at : {engine::Vec3{1, 0, 0}, engine::Vec3{-1, 0.5f, 0}}) {
    Worker* figure = AddWorker(at);
    figure->transform().SetParent(&station->transform());
  }
  Tick();
  // While the switch is off, the list keeps the place it was given.
  EXPECT_EQ(station->stationWorkerManager->workingPositions, (std::vector<engine::Vec2>{{0, 0}}));
  recorder->assignWorkers = true;
  Tick();
  EXPECT_FALSE(recorder->assignWorkers);
  // The recorded places replace the old entry instead of joining it, in the order in which the
  // figures were added, and the switch turns itself off so that this happens once.
  EXPECT_EQ(station->stationWorkerManager->workingPositions, (std::vector<engine::Vec2>{{1, 0}, {-1, 0.5f}}));
}

}  // namespace
}  // namespace game
