#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Shared because the components write to it without knowing the fixture; SetUp clears it, so
// entries left by an earlier test don't count.
std::vector<std::string> journal;

class Recorder : public Component {
  RB_COMPONENT(Recorder)

 public:
  // The other hooks use the name copied here, so Awake must come first: a Start that ran before it
  // would write ".Start" with no name.
  void Awake() override {
    tag = gameObject()->name();
    journal.push_back(tag + ".Awake");
  }
  std::string tag;
  void OnEnable() override { journal.push_back(tag + ".OnEnable"); }
  void Start() override { journal.push_back(tag + ".Start"); }
  void Update() override { journal.push_back(tag + ".Update"); }
  void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

Recorder* MakeRecorder(const std::string& tag, Transform* parent = nullptr) {
  auto* o = CreateGameObject(tag, parent);
  return o->AddComponent<Recorder>();
}

class Spawner : public Component {
  RB_COMPONENT(Spawner)

 public:
  void Update() override {
    if (done) return;
    done = true;
    MakeRecorder("late");
  }
  bool done = false;
};

class Thrower : public Component {
  RB_COMPONENT(Thrower)

 public:
  void Update() override { throw std::runtime_error("boom"); }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  Runtime runtime;
};

TEST_F(FrameTest, HooksFollowTheFixedOrder) {
  Recorder* a = nullptr;
  {
    // The inner scope matters: the batch holds back the creation hooks until it is destroyed at
    // the closing brace.
    CreationBatch batch;
    a = MakeRecorder("a");
    MakeRecorder("b", &a->transform());
    MakeRecorder("c");
    EXPECT_TRUE(journal.empty()) << "creation hooks wait for the whole tree";
  }
  // Each object gets Awake and OnEnable together before the next one's turn, and b follows its
  // parent a, ahead of c.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
  journal.clear();
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update"}));
  journal.clear();
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
}

TEST_F(FrameTest, ComponentAddedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
  CreateGameObject("spawner")->AddComponent<Spawner>();
  runtime.Tick(1.f / 60);
  // The object is created inside an Update, so it wakes within the running tick, but its Start and
  // first Update wait for the next one.
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
  journal.clear();
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"late.Start", "late.Update"}));
}

TEST_F(FrameTest, InactiveObjectWakesAndStartsOnlyWhenActivated) {
  GameObject* o = nullptr;
  {
    CreationBatch batch;
    o = CreateGameObject("h");
    // Already inactive when the batch ends, so neither that nor the tick after it writes anything.
    o->SetActive(false);
    o->AddComponent<Recorder>();
  }
  runtime.Tick(1.f / 60);
  EXPECT_TRUE(journal.empty());
  o->SetActive(true);
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"h.Awake", "h.OnEnable", "h.Start", "h.Update"}));
  journal.clear();
  o->SetActive(false);
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"h.OnDisable"}));
}

TEST_F(FrameTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
  auto* r = MakeRecorder("gone");
  auto* child = MakeRecorder("child", &r->transform());
  Ref<Recorder> ref(r);
  Ref<GameObject> childObject(child->gameObject());
  runtime.Tick(1.f / 60);
  journal.clear();
  // Only schedules the removal: both objects still get their Update in the next tick, then
  // OnDisable runs for parent and child, and after that OnDestroy for both. The raw pointers must
  // not be followed once that tick is over.
  Destroy(r->gameObject());
  EXPECT_TRUE(ref) << "still there until the frame ends";
  runtime.Tick(1.f / 60);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childObject) << "children go with their parent";
  EXPECT_EQ(journal, (std::vector<std::string>{"gone.Update", "child.Update", "gone.OnDisable", "child.OnDisable",
                                               "gone.OnDestroy", "child.OnDestroy"}));
  EXPECT_EQ(runtime.liveObjectCount(), 0u);
}

TEST_F(FrameTest, DestroyingOneComponentKeepsItsObject) {
  auto* r = MakeRecorder("x");
  Ref<GameObject> object(r->gameObject());
  Destroy(r);
  runtime.Tick(1.f / 60);
  EXPECT_TRUE(object);
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
}

TEST_F(FrameTest, DelayedDestroyWaitsInGameTime) {
  auto* r = MakeRecorder("later");
  Ref<Recorder> ref(r);
  Destroy(r->gameObject(), 0.5);
  // At 60 ticks per second 0.5 s is 30 ticks: after 29 about 0.483 s have passed and the object
  // lives, and the thirtieth reaches the limit.
  for (int i = 0; i < 29; ++i) runtime.Tick(1.f / 60);
  EXPECT_TRUE(ref);
  runtime.Tick(1.f / 60);
  EXPECT_FALSE(ref);
}

TEST_F(FrameTest, TimeScaleAndClamping) {
  Time::timeScale = 0.5f;
  // A 0.1 s frame at scale 0.5 gives 0.05 s of game time, while the unscaled value keeps 0.1.
  runtime.Tick(0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime, 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.1f);
  Time::timeScale = 1;
  // An overlong frame is cut to a third of a second in deltaTime, but unscaledDeltaTime still
  // reports the full 2 s.
  runtime.Tick(2.f);
  EXPECT_FLOAT_EQ(Time::deltaTime, 1.f / 3);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 2.f);
  Time::timeScale = 0;
  const double gameTime = Time::time;
  runtime.Tick(0.1f);
  EXPECT_EQ(Time::time, gameTime);
}

// Frame times whose float sum lands a hair short of a step boundary must still run that step in
// the frame that reaches it, however long the run: 7 frames of 3/7 of a step are 3 steps.
TEST_F(FrameTest, FixedStepsRunOnTimeAtAwkwardFrameTimes) {
  struct Fraction {
    int steps, frames;
  };
  for (const Fraction f : {Fraction{3, 7}, Fraction{1, 3}, Fraction{7, 9}}) {
    Runtime fresh;
    const float frame = Time::fixedDeltaTime * static_cast<float>(f.steps) / static_cast<float>(f.frames);
    for (int k = 1; k <= 20000; ++k) {
      fresh.Tick(frame);
      // Integer division rounds down to the whole steps reached: with 3/7, frame 6 gives 18 / 7 =
      // 2 and frame 7 gives 21 / 7 = 3. ASSERT ends the test at the first wrong frame instead of
      // reporting thousands.
      ASSERT_EQ(Time::fixedStepCount, k * f.steps / f.frames) << "frame " << k << " of " << f.steps << "/" << f.frames;
    }
  }
}

TEST_F(FrameTest, AFailingHookIsLoggedAndTheFrameGoesOn) {
  std::vector<std::string> lines;
  Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  CreateGameObject("bad")->AddComponent<Thrower>();
  MakeRecorder("good");
  runtime.Tick(1.f / 60);
  // The sink writes into the local vector, so it is removed before the first ASSERT, which could
  // leave the function early.
  Log::ResetSink();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Thrower.Update on 'bad' failed: boom"), std::string::npos);
  EXPECT_EQ(journal.back(), "good.Update");
}

TEST_F(FrameTest, FindHonoursSubclassingAndActivity) {
  class Special : public Recorder {};
  auto* plain = MakeRecorder("plain");
  auto* special = CreateGameObject("special")->AddComponent<Special>();
  auto all = FindObjectsOfType<Recorder>();
  EXPECT_EQ(all, (std::vector<Recorder*>{plain, special}));
  // Inactive objects drop out of the plain search and out of Find; passing true brings them back
  // into the search.
  special->gameObject()->SetActive(false);
  EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{plain}));
  EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(GameObject::Find("special"), nullptr);
  EXPECT_EQ(GameObject::Find("plain"), plain->gameObject());
}

TEST_F(FrameTest, ChildTransformFollowsParentRotationAndScale) {
  auto* parent = CreateGameObject("p");
  parent->transform().localPosition = {10, 0, 0};
  parent->transform().localEulerAngles = {0, 0, 90};
  parent->transform().localScale = {2, 2, 1};
  auto* child = CreateGameObject("c", &parent->transform());
  // The parent scales (1, 0, 0) to (2, 0, 0), turns it 90 degrees about z to (0, 2, 0), then moves
  // it by its own position to (10, 2, 0).
  child->transform().localPosition = {1, 0, 0};
  Vec3 p = child->transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  // Takes a world position, so the parent's transform has to be undone: the local position becomes
  // (0, 5, 0), which scales to (0, 10, 0), turns to (-10, 0, 0) and lands on the origin.
  child->transform().SetPosition({0, 0, 0});
  Vec3 back = child->transform().position();
  EXPECT_NEAR(back.x, 0, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(FrameTest, ABatchWakesWhatItAddsToAnOlderObjectWhenItEnds) {
  auto* older = CreateGameObject("older");
  {
    CreationBatch batch;
    older->AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty());
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"older.Awake", "older.OnEnable"}));
}

TEST_F(FrameTest, ReparentingIntoAnotherSceneTakesTheChildrenAlong) {
  auto* keeper = CreateGameObject("keeper");
  SceneManager::DontDestroyOnLoad(keeper);
  auto* parent = CreateGameObject("parent");
  MakeRecorder("child", &parent->transform());
  parent->transform().SetParent(&keeper->transform());
  // Builds nothing, so a "child" found after the load can only be the one that moved into the
  // keeper's surviving scene with its parent.
  SceneManager::SetLoader([](const std::string&, Scene&, std::string*) { return true; });
  ASSERT_TRUE(SceneManager::LoadSceneNow("Next"));
  Ref<GameObject> child(GameObject::Find("child"));
  ASSERT_TRUE(child);
  EXPECT_EQ(child->scene(), keeper->scene());
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal.back(), "child.Update");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(FrameTest, AnAbandonedInnerBatchDropsOnlyWhatItMade) {
  auto* older = CreateGameObject("older");
  {
    CreationBatch outer;
    MakeRecorder("kept");
    {
      CreationBatch inner;
      MakeRecorder("dropped", &older->transform());
      older->AddComponent<Recorder>();
      // Undoes what the inner batch made, even where it hangs on the older object: the child and
      // the added component are gone when the inner scope ends, without a tick, and neither ever
      // writes to the journal.
      inner.Abandon();
    }
    EXPECT_EQ(older->transform().childCount(), 0u);
    EXPECT_EQ(older->GetComponent<Recorder>(), nullptr);
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"kept.Awake", "kept.OnEnable"}));
  runtime.Tick(1.f / 60);
  EXPECT_EQ(runtime.liveObjectCount(), 2u);
}

// Activates the objects it is given from its Start.
class Activator : public Component {
  RB_COMPONENT(Activator)

 public:
  void Start() override {
    journal.push_back("activator.Start");
    for (GameObject* o : targets) o->SetActive(true);
  }
  std::vector<GameObject*> targets;
};

TEST_F(FrameTest, AStartThatWakesObjectsStartsOnlyThoseLaterInSceneOrderInTheSamePass) {
  GameObject *before = nullptr, *after = nullptr;
  {
    CreationBatch batch;
    before = CreateGameObject("before");
    before->AddComponent<Recorder>();
    before->SetActive(false);
    auto* activator = CreateGameObject("activator")->AddComponent<Activator>();
    after = CreateGameObject("after");
    after->AddComponent<Recorder>();
    after->SetActive(false);
    // The reverse of scene order, so the result shows that waking follows this list while starting
    // follows the scene.
    activator->targets = {after, before};
  }
  runtime.Tick(1.f / 60);
  // The Start pass has already gone past "before" when it wakes, so only "after" still starts in
  // this tick; "before" gets neither Start nor Update until the next.
  EXPECT_EQ(journal, (std::vector<std::string>{"activator.Start", "after.Awake", "after.OnEnable", "before.Awake",
                                               "before.OnEnable", "after.Start", "after.Update"}));
  journal.clear();
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"before.Start", "before.Update", "after.Update"}));
}

// Enables the components it is given from its Start.
class Enabler : public Component {
  RB_COMPONENT(Enabler)

 public:
  void Start() override {
    journal.push_back("enabler.Start");
    for (Component* c : targets) c->SetEnabled(true);
  }
  std::vector<Component*> targets;
};

// Components that waited disabled through earlier passes, enabled by a Start: the same rule as
// for woken ones.
TEST_F(FrameTest, AStartThatEnablesWaitingComponentsStartsOnlyThoseLaterInSceneOrderInTheSamePass) {
  auto* before = MakeRecorder("before");
  auto* enabler = CreateGameObject("enabler")->AddComponent<Enabler>();
  auto* after = MakeRecorder("after");
  before->SetEnabled(false);
  after->SetEnabled(false);
  // Must be disabled too, or its Start would be used up in the first tick while targets is still
  // empty.
  enabler->SetEnabled(false);
  runtime.Tick(1.f / 60);
  runtime.Tick(1.f / 60);
  enabler->targets = {after, before};
  enabler->SetEnabled(true);
  journal.clear();
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"enabler.Start", "after.OnEnable", "before.OnEnable", "after.Start",
                                               "after.Update"}));
  journal.clear();
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"before.Start", "before.Update", "after.Update"}));
}

TEST_F(FrameTest, ADisabledComponentKeepsItsStartUntilEnabledAndADestroyedOneNeverStarts) {
  auto* waiting = MakeRecorder("waiting");
  auto* doomed = MakeRecorder("doomed");
  waiting->SetEnabled(false);
  Destroy(doomed);
  runtime.Tick(1.f / 60);
  runtime.Tick(1.f / 60);
  // The pending Start has been held over two ticks by now; clearing here leaves only what enabling
  // brings about.
  journal.clear();
  waiting->SetEnabled(true);
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"waiting.OnEnable", "waiting.Start", "waiting.Update"}));
}

// Runs what it is given from its Start and from its first Update.
class Scripted : public Component {
  RB_COMPONENT(Scripted)

 public:
  void Start() override {
    if (onStart) onStart();
  }
  void Update() override {
    if (auto once = std::exchange(onUpdate, nullptr)) once();
  }
  std::function<void()> onStart, onUpdate;
};

// Waiting components (disabled, or awoken and then deactivated) that an Update enables or
// activates start in the next frame's pass, in scene order whatever order they were woken in.
TEST_F(FrameTest, WaitingComponentsEnabledByAnUpdateStartInTheNextPassInSceneOrder) {
  auto* first = MakeRecorder("first");
  auto* waker = CreateGameObject("waker")->AddComponent<Scripted>();
  auto* second = MakeRecorder("second");
  auto* third = MakeRecorder("third");
  first->SetEnabled(false);
  second->SetEnabled(false);
  third->gameObject()->SetActive(false);
  runtime.Tick(1.f / 60);
  runtime.Tick(1.f / 60);
  waker->onUpdate = [&] {
    third->gameObject()->SetActive(true);
    second->SetEnabled(true);
    first->SetEnabled(true);
  };
  journal.clear();
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"third.OnEnable", "second.OnEnable", "first.OnEnable"}));
  journal.clear();
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"first.Start", "second.Start", "third.Start", "first.Update",
                                               "second.Update", "third.Update"}));
}

// Disabled by an earlier Start, it loses its turn; enabled again by a later Start, it is earlier in
// scene order than that one and so starts in the next frame's pass.
TEST_F(FrameTest, AComponentDisabledAndReenabledDuringThePassStartsInTheNext) {
  auto* disabler = CreateGameObject("disabler")->AddComponent<Scripted>();
  auto* target = MakeRecorder("target");
  auto* enabler = CreateGameObject("enabler")->AddComponent<Scripted>();
  disabler->onStart = [&] { target->SetEnabled(false); };
  enabler->onStart = [&] { target->SetEnabled(true); };
  journal.clear();
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"target.OnDisable", "target.OnEnable"}));
  journal.clear();
  runtime.Tick(1.f / 60);
  EXPECT_EQ(journal, (std::vector<std::string>{"target.Start", "target.Update"}));
}

// An interface beside Component, found by lookups like a base class.
class Tagged {
 public:
  virtual ~Tagged() = default;
};
// Reaches Component through Recorder alone. Tagged is an unrelated second base, so its pointer may
// differ in address from the component's and a lookup has to convert it.
class TaggedRecorder : public Recorder, public Tagged {};
class Quiet : public Component {
  RB_COMPONENT(Quiet)
};

TEST_F(FrameTest, LookupsFindInterfacesAndSubclassesWhateverWasAskedFirst) {
  auto* o = CreateGameObject("o");
  o->AddComponent<Quiet>();
  auto* tagged = o->AddComponent<TaggedRecorder>();
  // Ask in both orders so a cached answer for one class never leaks into another.
  EXPECT_EQ(o->GetComponent<Tagged>(), static_cast<Tagged*>(tagged));
  EXPECT_EQ(o->GetComponent<Recorder>(), tagged);
  EXPECT_EQ(o->GetComponent<Quiet>(), o->components().front().get());
  // Also adds a second Recorder, which is why the search for Recorder below finds two and the one
  // for Tagged only one.
  EXPECT_EQ(MakeRecorder("plain")->GetComponent<Tagged>(), nullptr);
  EXPECT_EQ(FindObjectsOfType<Tagged>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
  Destroy(tagged);
  runtime.Tick(1.f / 60);
  EXPECT_TRUE(FindObjectsOfType<Tagged>().empty()) << "the index follows the hierarchy";
}

}  // namespace
}  // namespace engine
