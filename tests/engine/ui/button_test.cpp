/*
 * Checks when a button clicks, what a click sets off and who gets the pointer first. The fixture
 * centres a 100 x 100 button in a 300 x 300 group, and the tests feed pointer positions in screen
 * pixels, then read counters and logs filled by listeners and by two small components. With the
 * screen centre at (640, 360) the button spans x 590 to 690 and the group x 490 to 790, which is
 * what the click points are chosen from.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

// Counts the clicks that get through to an object in the world, so a test can tell them from
// clicks on the interface.
class WorldClicks : public Component {
  RB_COMPONENT(WorldClicks)

 public:
  bool HandlesPointer() const override { return true; }
  void OnPointerClick(const PointerEventData&) override { ++clicks; }
  int clicks = 0;
};

class MessageLog : public Component {
  RB_COMPONENT(MessageLog)

 public:
  void OnMessage(std::string_view method, std::string_view argument) override {
    // Both views are copied into one string, so an entry outlives the call: "Say" with "hi" is
    // kept as "Say(hi)", an empty argument leaves "BuyWorker()".
    received.push_back(std::string(method) + "(" + std::string(argument) + ")");
  }
  std::vector<std::string> received;
};

class ButtonTest : public test::UiTest {
 protected:
  ButtonTest() {
    canvas = MakeCanvas("canvas");
    group = Box("group", canvas, {0, 0}, {300, 300});
    RectTransform* rt = Box("button", group, {0, 0}, {100, 100});
    ImageOn(rt, "ui/button");
    button = rt->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([this] { ++clicks; });
  }
  // A sink set by a test may capture that test's locals by reference, so it must not stay
  // installed for the next test.
  ~ButtonTest() override { Log::ResetSink(); }

  Canvas* canvas = nullptr;
  RectTransform* group = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, AScriptedPressAndReleaseClicksIt) {
  Click({640, 360});
  EXPECT_EQ(clicks, 1);
  Click({700, 360});  // beside it
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AuthoredMessagesGoToEveryComponentOfTheirTargetAfterTheListeners) {
  auto* target = CreateGameObject("target");
  auto* first = target->AddComponent<MessageLog>();
  auto* second = target->AddComponent<MessageLog>();
  auto* gone = CreateGameObject("gone");
  button->onClickMessages = {{target, "BuyWorker", ""}, {gone, "Never", ""}, {target, "Say", "hi"}};
  // Writing into the first log puts the listener and the messages in one sequence, which is what
  // shows their order.
  button->onClick.AddListener([first] { first->received.push_back("listener"); });
  // The message for this object stands between the two others, so "Say(hi)" arriving shows that a
  // destroyed target does not stop the rest.
  Destroy(gone);
  Frame();
  Click({640, 360});
  EXPECT_EQ(first->received, (std::vector<std::string>{"listener", "BuyWorker()", "Say(hi)"}));
  EXPECT_EQ(second->received, (std::vector<std::string>{"BuyWorker()", "Say(hi)"}));
  button->interactable = false;
  Click({640, 360});
  EXPECT_EQ(second->received.size(), 2u);
}

TEST_F(ButtonTest, NoClickUnlessInteractableAndReleasedOverIt) {
  struct Case {
    const char* name;
    bool interactable;
    bool groupInteractable;
    Vec2 release;
  };
  const Case cases[] = {
      {"switched off", false, true, {640, 360}},
      {"in a group that is switched off", true, false, {640, 360}},
      {"released elsewhere", true, true, {800, 360}},
  };
  auto* canvasGroup = group->gameObject()->AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flags are set afresh for each case, so nothing carries over from the case before.
    button->interactable = c.interactable;
    canvasGroup->interactable = c.groupInteractable;
    Input::FeedPointer({640, 360}, true);
    Frame();
    Input::FeedPointer(c.release, false);
    Frame();
    EXPECT_EQ(clicks, 0);
  }
}

TEST_F(ButtonTest, ListenersRunInOrderAndAFailingOneDoesNotStopTheOthers) {
  std::vector<std::string> calls;
  std::vector<std::string> errors;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  // Drops the fixture's counting listener too, which leaves 3 - 1 = 2 listeners at the end.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&] { calls.push_back("first"); });
  const int second = button->onClick.AddListener([&] { throw std::runtime_error("broken"); });
  button->onClick.AddListener([&] { calls.push_back("third"); });
  Click({640, 360});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(errors.size(), 1u);
  button->onClick.RemoveListener(second);
  EXPECT_EQ(button->onClick.listenerCount(), 2u);
}

TEST_F(ButtonTest, TheInterfaceComesBeforeTheWorldBeneathIt) {
  CreateGameObject("camera")->AddComponent<Camera>();
  auto* ground = CreateGameObject("ground");
  // At 72 pixels per unit the 20 unit box is 1440 pixels wide, so it lies beneath both click
  // points.
  ground->AddComponent<BoxCollider2D>()->size = {20, 20};
  auto* world = ground->AddComponent<WorldClicks>();

  Click({640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(world->clicks, 0);
  Click({520, 360});  // on the group's panel area, which has no picture: the world gets it
  EXPECT_EQ(world->clicks, 1);

  // A picture that handles nothing still keeps the pointer from the world.
  ImageOn(group, "ui/panel");
  Click({520, 360});
  EXPECT_EQ(world->clicks, 1);

  // The group's flag also covers the button inside it, so a click on the button now lands on the
  // ground.
  group->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Click({640, 360});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(world->clicks, 2);
}

}  // namespace
}  // namespace engine
