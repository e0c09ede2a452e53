/*
 * Tests how pointer input becomes enter, exit, down, up, click and drag calls on components. A
 * test places objects with colliders before the fixture's camera, converts world points to screen
 * points, feeds them to Input and ticks the Runtime, which delivers the events. Components note
 * each call in a journal that is compared with the expected order. Two tests skip delivery and ask
 * the raycast directly which object lies under a point.
 */
#include "engine/input/event_system.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/input/collider_2d.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// Has internal linkage through the unnamed namespace, as do the components below, so equal names
// in another test file don't clash.
std::vector<std::string> journal;

class Recorder : public Component {
  RB_COMPONENT(Recorder)

 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const PointerEventData&) override { Note("exit"); }
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData& data) override {
    Note("click");
    // Keeps a copy, so a test can look at the event after the tick that delivered it.
    lastClick = data;
  }
  PointerEventData lastClick;

 private:
  void Note(const char* what) { journal.push_back(gameObject()->name() + "." + what); }
};

class Dragger : public Component, public DragHandler {
  RB_COMPONENT(Dragger)

 public:
  void OnBeginDrag(const PointerEventData&) override { journal.push_back("drag.begin"); }
  void OnDrag(const PointerEventData& d) override {
    // The cast drops the fraction, so the journal holds whole pixels of movement.
    journal.push_back("drag " + std::to_string(static_cast<int>(d.delta.x)));
  }
  void OnEndDrag(const PointerEventData&) override { journal.push_back("drag.end"); }
};

class Thrower : public Component {
  RB_COMPONENT(Thrower)

 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
};

class EventSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    Screen::width = 1280;
    Screen::height = 720;
    auto* cam = CreateGameObject("camera");
    // Off centre in x, so a projection that ignored the camera's position would miss the targets.
    cam->transform().localPosition = {1, 0, -10};
    camera = cam->AddComponent<Camera>();  // 72 pixels per unit
  }
  // Log sinks set by a test write into its local variables, so none may stay installed for later
  // tests.
  void TearDown() override { Log::ResetSink(); }

  GameObject* Target(const std::string& name, Vec3 position, Transform* parent = nullptr) {
    auto* o = CreateGameObject(name, parent);
    o->transform().localPosition = position;
    o->AddComponent<BoxCollider2D>();
    o->AddComponent<Recorder>();
    return o;
  }
  Vec2 ScreenOf(Vec3 world) const {
    const Vec3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  // Feeding only records the pointer's state; the events come from the tick, so each call here is
  // one frame.
  void Pointer(Vec3 world, bool down) {
    Input::FeedPointer(ScreenOf(world), down);
    runtime.Tick(1.f / 60);
  }

  Runtime runtime;
  Camera* camera = nullptr;
};

TEST_F(EventSystemTest, CollidersAreHitAtTheirProjectedPlace) {
  struct Case {
    const char* name;
    Vec3 scale;
    float rotation;
    Vec2 offset;
    bool circle;
    Vec3 inside, outside;
  };
  // Each outside point tells one mistake apart. The offset box is centred at x = 4, so 3.4 would
  // be a hit if the offset were ignored. The circle has radius 1 after scaling: (3.8, 1.8) is
  // about 1.13 from its centre and misses, though it lies within the enclosing square.
  const Case cases[] = {
      {"unit box", {1, 1, 1}, 0, {}, false, {3.45f, 1.45f, 0}, {3.55f, 1, 0}},
      {"scaled box", {2, 1, 1}, 0, {}, false, {3.95f, 1, 0}, {3, 1.55f, 0}},
      {"offset box", {1, 1, 1}, 0, {1, 0}, false, {4.4f, 1, 0}, {3.4f, 1, 0}},
      {"turned box", {2, 0.2f, 1}, 45, {}, false, {3.6f, 1.6f, 0}, {3.9f, 1, 0}},
      {"circle", {2, 2, 1}, 0, {}, true, {3.9f, 1, 0}, {3.8f, 1.8f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* parent = CreateGameObject("parent");
    parent->transform().localPosition = {3, 1, 0};
    // Scale and turn sit on the parent, so the hit test has to use the collider's full world
    // transform and not only its local one.
    parent->transform().localScale = c.scale;
    parent->transform().localEulerAngles = {0, 0, c.rotation};
    auto* o = CreateGameObject("shape", &parent->transform());
    Collider2D* collider =
        c.circle ? static_cast<Collider2D*>(o->AddComponent<CircleCollider2D>()) : o->AddComponent<BoxCollider2D>();
    collider->offset = c.offset;
    auto& events = EventSystem::current();
    EXPECT_EQ(events.RaycastWorld(ScreenOf(c.inside)), o);
    EXPECT_EQ(events.RaycastWorld(ScreenOf(c.outside)), nullptr);
    Destroy(parent);
    // Removal waits for the end of a tick; without it the old shape would still be hit in the next
    // case.
    runtime.Tick(1.f / 60);
  }
}

TEST_F(EventSystemTest, TopMostWorldObjectWins) {
  struct Case {
    const char* name;
    const char* layerA;
    int orderA;
    float zA;
    bool rendererB;
    float zB;
    const char* winner;
  };
  // Ties are settled in steps: sorting layer, then order, then distance from the camera, then
  // place in the hierarchy. In the last case A wins with order 1, although B is nearer at z = -3.
  const Case cases[] = {
      {"higher order", "Default", 1, 0, true, 0, "A"},
      {"higher layer beats order", "UI", -5, 0, true, 0, "A"},
      {"same sorting: nearer z", "Default", 0, 0, true, -1, "B"},
      {"same everything: later in hierarchy", "Default", 0, 0, true, 0, "B"},
      {"no renderer counts as default order 0", "Default", 1, 0, false, -3, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* a = Target("A", {2, 0, c.zA});
    auto* renderer = a->AddComponent<SpriteRenderer>();
    renderer->sortingLayerName = c.layerA;
    renderer->sortingOrder = c.orderA;
    auto* b = Target("B", {2.2f, 0, c.zB});
    if (c.rendererB) b->AddComponent<SpriteRenderer>();
    // A covers x from 1.5 to 2.5 and B from 1.7 to 2.7, so 2.1 lies on both and the sorting has to
    // decide.
    EXPECT_EQ(EventSystem::current().RaycastWorld(ScreenOf({2.1f, 0, 0}))->name(), c.winner);
    Destroy(a);
    Destroy(b);
    runtime.Tick(1.f / 60);
  }
}

TEST_F(EventSystemTest, HoverChangesSendExitBeforeEnter) {
  Target("A", {0, 0, 0});
  Target("B", {3, 0, 0});
  Pointer({0, 0, 0}, false);
  Pointer({0.2f, 0, 0}, false);  // still over A: nothing new
  Pointer({3, 0, 0}, false);
  Pointer({6, 0, 0}, false);
  EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "A.exit", "B.enter", "B.exit"}));
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedObject) {
  Target("A", {0, 0, 0});
  Target("B", {3, 0, 0});
  Pointer({0, 0, 0}, true);
  Pointer({3, 0, 0}, true);
  Pointer({3, 0, 0}, false);
  // The release goes to A, where the press began, although the pointer is over B by then; since
  // the two differ, no click follows.
  EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "A.down", "A.exit", "B.enter", "A.up"}));

  journal.clear();
  Pointer({0, 0, 0}, false);
  Pointer({0, 0, 0}, true);
  Pointer({0.3f, 0, 0}, false);
  EXPECT_EQ(journal, (std::vector<std::string>{"B.exit", "A.enter", "A.down", "A.up", "A.click"}));
  auto* recorder = GameObject::Find("A")->GetComponent<Recorder>();
  // The click carries both ends of the gesture: the press position from where the button went
  // down, and the world position from the release at x = 0.3.
  EXPECT_EQ(recorder->lastClick.pressPosition, ScreenOf({0, 0, 0}));
  EXPECT_NEAR(recorder->lastClick.worldPosition.x, 0.3f, 1e-4);
}

TEST_F(EventSystemTest, EventsGoToTheNearestAncestorThatHandlesThem) {
  auto* parent = CreateGameObject("parent");
  parent->AddComponent<Recorder>();
  auto* child = CreateGameObject("child", &parent->transform());
  child->AddComponent<BoxCollider2D>();
  auto* loose = CreateGameObject("loose");  // a collider with nobody to tell
  loose->transform().localPosition = {3, 0, 0};
  loose->AddComponent<BoxCollider2D>();

  Pointer({0, 0, 0}, true);
  Pointer({0, 0, 0}, false);
  // The child is the one hit, but it has no handler, so its parent receives the events and counts
  // as hovered.
  EXPECT_EQ(journal, (std::vector<std::string>{"parent.enter", "parent.down", "parent.up", "parent.click"}));
  EXPECT_EQ(EventSystem::current().hovered(), parent);

  journal.clear();
  // With its only handler disabled the parent isn't told anything, not even that the pointer left.
  parent->GetComponent<Recorder>()->SetEnabled(false);
  Pointer({0, 0.1f, 0}, true);
  Pointer({3, 0, 0}, false);
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventSystemTest, InterfaceIsTestedBeforeTheWorldAndBlocksIt) {
  Target("world", {0, 0, 0});
  auto* panel = CreateGameObject("panel");  // catches the pointer but handles nothing
  auto* button = CreateGameObject("button");
  button->AddComponent<Recorder>();
  GameObject* over = button;
  auto& events = EventSystem::current();
  // Reads over by reference, so assigning to it below changes what the interface reports from the
  // next tick on.
  events.SetInterfaceRaycaster([&](Vec2, std::vector<RaycastResult>& out) {
    if (over) out.push_back({over, 0});
  });

  Pointer({0, 0, 0}, true);
  Pointer({0, 0, 0}, false);
  EXPECT_EQ(journal, (std::vector<std::string>{"button.enter", "button.down", "button.up", "button.click"}));
  EXPECT_TRUE(EventSystem::IsPointerOverInterface());

  journal.clear();
  over = panel;
  Pointer({0, 0, 0}, true);
  Pointer({0, 0, 0}, false);
  // The panel handles nothing itself, yet it keeps the pointer from the world object behind it,
  // which gets no enter.
  EXPECT_EQ(journal, (std::vector<std::string>{"button.exit"}));

  journal.clear();
  over = nullptr;
  Pointer({0, 0, 0}, false);
  EXPECT_EQ(journal, (std::vector<std::string>{"world.enter"}));
  EXPECT_FALSE(EventSystem::IsPointerOverInterface());
}

TEST_F(EventSystemTest, DragPastTheThresholdTakesThePressAway) {
  auto* list = CreateGameObject("list");
  list->AddComponent<Dragger>();
  auto* item = Target("item", {0, 0, 0}, &list->transform());
  // Four units are 288 pixels wide, so a move of 30 pixels stays on the item and causes no exit.
  item->GetComponent<BoxCollider2D>()->size = {4, 4};
  const Vec2 start = ScreenOf({0, 0, 0});
  auto at = [&](float dx, bool down) {
    Input::FeedPointer(start + Vec2{dx, 0}, down);
    runtime.Tick(1.f / 60);
  };
  at(0, true);
  at(5, true);  // under the threshold
  EXPECT_FALSE(EventSystem::current().dragging());
  at(20, true);
  at(30, true);
  at(30, false);
  // When the drag begins, the item gets its up and later no click. Each drag value is the movement
  // since the last frame: 20 - 5 = 15, then 30 - 20 = 10. The list receives the drag although the
  // item below it was pressed.
  EXPECT_EQ(journal, (std::vector<std::string>{"item.enter", "item.down", "drag.begin", "item.up", "drag 15", "drag 10",
                                               "drag.end"}));
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndDeliveryGoesOn) {
  auto* o = Target("A", {0, 0, 0});
  o->AddComponent<Thrower>();
  std::vector<std::string> errors;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  Pointer({0, 0, 0}, true);
  Pointer({0, 0, 0}, false);
  // The Recorder on the same object still gets its down, and the press goes on to up and click as
  // usual.
  EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "A.down", "A.up", "A.click"}));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Thrower.OnPointerDown"), std::string::npos);
}

TEST_F(EventSystemTest, ALiftedFingerHoversNothing) {
  Target("A", {0, 0, 0});
  Input::FeedTouch(3, ScreenOf({0, 0, 0}), TouchPhase::Began);
  runtime.Tick(1.f / 60);
  Input::FeedTouch(3, ScreenOf({0, 0, 0}), TouchPhase::Ended);
  runtime.Tick(1.f / 60);
  // One more tick with no touch fed: the finger is gone, so the exit comes after the click
  // although it never moved off A.
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "A.down", "A.up", "A.click", "A.exit"}));
}

TEST_F(EventSystemTest, DestroyedTargetsAreForgotten) {
  auto* a = Target("A", {0, 0, 0});
  Pointer({0, 0, 0}, true);
  Destroy(a);
  Pointer({0, 0, 0}, true);  // gone at the end of this frame
  Pointer({0, 0, 0}, false);
  // A is gone when the release arrives, so neither up, click nor exit follows.
  EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "A.down"}));
  EXPECT_EQ(EventSystem::current().hovered(), nullptr);
}

}  // namespace
}  // namespace engine
