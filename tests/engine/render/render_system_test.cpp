#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/render/display_list_contributors.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_components.h"
#include "tests/engine/render/render_fixture.h"

namespace engine {
namespace {

using testing_render::RenderTest;

// ---- Sorting ----

struct Placed {
  // Doubles as the sprite name through AddSprite, which is why the expected list can be written
  // with object names.
  std::string name;
  std::string layer = "Default";
  int order = 0;
  float z = 0;
  // -1 makes a root object. The index must point backwards, because the test looks it up among the
  // renderers made so far.
  int parent = -1;  // index of an earlier entry
};

// One scene and the order it must be drawn in. The label becomes part of the test's name, so it
// has to be unique and made of letters and digits.
struct SortCase {
  const char* label;
  std::vector<Placed> objects;  // created in this order, which is their hierarchy order
  std::vector<std::string> drawn;
};

class SortingTest : public RenderTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortingTest, DrawsBackToFront) {
  std::vector<SpriteRenderer*> made;
  for (const Placed& p : GetParam().objects) {
    Transform* parent = p.parent >= 0 ? &made[static_cast<std::size_t>(p.parent)]->transform() : nullptr;
    // The depth is local, so a child's would add to its parent's. The cases with children leave
    // every z at 0, which keeps depth out of the tie they test.
    auto* r = AddSprite(p.name, {0, 0, p.z}, parent);
    r->sortingLayerName = p.layer;
    r->sortingOrder = p.order;
    made.push_back(r);
  }
  EXPECT_EQ(Sprites(Frame()), GetParam().drawn);
}

// Two cases traced: in HierarchyBreaksTies, grandchild is created after root2 but hangs under
// child (index 1), so a parent-first walk of the tree reaches it before root2. In
// FartherFirstAmongEquals the camera stands at z = -10, so far, mid and near are 12, 10 and 9
// units away and draw in that order.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortingTest,
    ::testing::Values(
        SortCase{"LayerBeatsOrder", {{"ui", "UI", -5}, {"world", "Default", 9}}, {"world", "ui"}},
        SortCase{
            "OrderWithinALayer", {{"a", "Default", 2}, {"b", "Default", -1}, {"c", "Default", 0}}, {"b", "c", "a"}},
        SortCase{"HierarchyBreaksTies",
                 {{"root1"}, {"child", "Default", 0, 0, 0}, {"root2"}, {"grandchild", "Default", 0, 0, 1}},
                 {"root1", "child", "grandchild", "root2"}},
        SortCase{"FartherFirstAmongEquals",
                 {{"near", "Default", 0, -1}, {"far", "Default", 0, 2}, {"mid"}},
                 {"far", "mid", "near"}},
        SortCase{"OrderBeatsDepth", {{"front", "Default", 1, 5}, {"back", "Default", 0, -5}}, {"back", "front"}},
        SortCase{"UnknownLayerSortsAsDefault",
                 {{"odd", "NoSuchLayer", 1}, {"plain", "Default", 0}, {"ui", "UI"}},
                 {"plain", "odd", "ui"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RenderTest, HierarchyChangesReorderTheNextFrame) {
  auto* a = AddSprite("a");
  auto* b = AddSprite("b");
  auto* c = AddSprite("c");
  EXPECT_EQ(Sprites(Frame()), (std::vector<std::string>{"a", "b", "c"}));
  // Moving a behind its siblings must show in the next list without a tick in between.
  a->transform().SetAsLastSibling();
  EXPECT_EQ(Sprites(Frame()), (std::vector<std::string>{"b", "c", "a"}));
  c->transform().SetParent(&b->transform());  // c now draws right after its parent
  AddSprite("d");
  // The order applies to b itself and is not inherited: c keeps 0 and now draws before its own
  // parent. The hierarchy is b, c, a, d, and lifting b out leaves c, a, d and then b.
  b->sortingOrder = 1;
  EXPECT_EQ(Sprites(Frame()), (std::vector<std::string>{"c", "a", "d", "b"}));
}

// Each frame's sort starts from the last frame's order; whatever moved, hid or came back in
// between, the order must be the one worked out from scratch.
// Renderers off the screen are left out of the sort; coming back they must take their place.
TEST_F(RenderTest, OrderFollowsDepthVisibilityAndTheScreenFromFrameToFrame) {
  std::vector<SpriteRenderer*> sprites;
  for (int i = 0; i < 40; ++i) sprites.push_back(AddSprite("s" + std::to_string(i)));
  std::mt19937 random(7);
  for (int frame = 0; frame < 60; ++frame) {
    // Few moves in most frames, a shuffle of every depth now and then.
    const int moves = frame % 10 == 9 ? 40 : 3;
    for (int m = 0; m < moves; ++m) {
      SpriteRenderer* s = sprites[random() % sprites.size()];
      s->transform().localPosition.z = static_cast<float>(static_cast<int>(random() % 7) - 3);
    }
    sprites[random() % sprites.size()]->SetEnabled(random() % 3 != 0);
    sprites[random() % sprites.size()]->transform().localPosition.x = random() % 2 ? 100.f : 0.f;
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < sprites.size(); ++i)
      if (sprites[i]->enabled() && sprites[i]->transform().localPosition.x == 0) expected.push_back(i);
    // Farther (larger z) first, then hierarchy (creation) order.
    std::stable_sort(expected.begin(), expected.end(), [&](std::size_t a, std::size_t b) {
      return sprites[a]->transform().localPosition.z > sprites[b]->transform().localPosition.z;
    });
    std::vector<std::string> names;
    for (std::size_t i : expected) names.push_back("s" + std::to_string(i));
    ASSERT_EQ(Sprites(Frame()), names) << "frame " << frame;
  }
}

TEST_F(RenderTest, UnknownLayerIsReportedOnce) {
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  // No other test here uses this layer name, so the one report cannot have been spent on an
  // earlier frame of the same run.
  AddSprite("x")->sortingLayerName = "Backdrop";
  Frame();
  Frame();
  // The sink holds a reference to the local list, so it goes before the ASSERT, which leaves the
  // function when it fails.
  Log::ResetSink();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Backdrop"), std::string::npos);
}

// ---- Projection ----

TEST_F(RenderTest, ProjectsCentreSizeAndTurnThroughTheCamera) {
  // With the camera at x = 1, the child at world (4, 2) lies 3 units right of and 2 above the
  // centre: pixel (856, 216), as screen y grows downwards. The parent's scale of 2 doubles both
  // the child's offset and its size.
  camera->transform().localPosition = {1, 0, -10};
  GameObject* parent = CreateGameObject("parent");
  parent->transform().localPosition = {3, 2, 0};
  parent->transform().localScale = {2, 2, 1};
  auto* r = AddSprite("child", {0.5f, 0, 0}, &parent->transform());
  r->size = {1, 0.5f};

  DisplayList list = Frame();
  ASSERT_EQ(list.commands.size(), 1u);
  const DrawCommand& c = list.commands[0];
  EXPECT_EQ(c.kind, DrawCommand::Kind::Sprite);
  EXPECT_FLOAT_EQ(c.x, 640 + (4 - 1) * 72.f);  // world x = 3 + 0.5 * 2
  EXPECT_FLOAT_EQ(c.y, 360 - 2 * 72.f);
  EXPECT_FLOAT_EQ(c.w, 1 * 72.f * 2);
  EXPECT_FLOAT_EQ(c.h, 0.5f * 72.f * 2);
  EXPECT_FLOAT_EQ(c.rotation, 0);
  EXPECT_FALSE(c.flipX);

  // The frame size given, not the window's, decides the scale.
  DisplayList half = Frame(640, 360);
  // 360 pixels for 10 units make 36 pixels per unit: x = 320 + 108 = 428, and the quad, 2 units
  // wide, is 72 pixels.
  EXPECT_FLOAT_EQ(half.commands[0].x, 320 + 3 * 36.f);
  EXPECT_FLOAT_EQ(half.commands[0].w, 72.f);
  EXPECT_EQ(half.width, 640);
  EXPECT_EQ(half.clear, camera->backgroundColor);

  // A quarter turn of the parent swings the child above it and turns the quad clockwise on screen.
  parent->transform().localEulerAngles = {0, 0, 90};
  // Copied, because the list is a temporary that is gone after this line. The child's offset (1,
  // 0) turns into (0, 1), putting it at world (3, 3), or pixel (784, 144). The tolerance allows
  // for rounding in the rotation.
  const DrawCommand turned = Frame().commands[0];
  EXPECT_NEAR(turned.x, 640 + (3 - 1) * 72.f, 1e-3);
  EXPECT_NEAR(turned.y, 360 - 3 * 72.f, 1e-3);
  EXPECT_FLOAT_EQ(turned.rotation, -90);
}

TEST_F(RenderTest, MirroringComesFromFlipXOrANegativeScale) {
  auto* r = AddSprite("s");
  // Builds a new frame per call, so each check sees the latest change; at() throws if the sprite
  // was not drawn.
  auto draw = [&] { return Frame().commands.at(0); };
  r->flipX = true;
  EXPECT_TRUE(draw().flipX);
  r->transform().localScale = {-1, 1, 1};
  EXPECT_FALSE(draw().flipX);  // two mirrors cancel
  EXPECT_FLOAT_EQ(draw().w, 72);
  r->flipX = false;
  // Flipping top to bottom equals flipping left to right and then turning by 180 degrees. This
  // lets a command express it with flipX and rotation while width and height stay positive.
  r->transform().localScale = {1, -1, 1};  // upside down: mirrored and half a turn
  EXPECT_TRUE(draw().flipX);
  EXPECT_FLOAT_EQ(draw().rotation, 180);
  EXPECT_FLOAT_EQ(draw().h, 72);
}

// ---- What draws nothing ----

struct Hide {
  const char* label;
  // Gets only the renderer, so cases that act on the holder reach it through the transform's
  // parent.
  std::function<void(SpriteRenderer&)> hide;
  std::function<void(SpriteRenderer&)> show;  // empty when it cannot come back
};

class HiddenTest : public RenderTest, public ::testing::WithParamInterface<Hide> {};

// The second sprite shows that hiding one leaves the rest of the frame alone. The holder gives the
// parent cases something to switch off or destroy.
TEST_P(HiddenTest, DrawsNothingUntilShownAgain) {
  GameObject* holder = CreateGameObject("holder");
  auto* r = AddSprite("s", {}, &holder->transform());
  AddSprite("other", {2, 0, 0});
  GetParam().hide(*r);
  // Lets a frame pass first, so the cases that call Destroy are judged after a tick.
  Run(1);
  EXPECT_EQ(Sprites(Frame()), std::vector<std::string>{"other"});
  // A case made with nullptr has an empty function. It must return here, before r is used again,
  // because its object or component has been destroyed.
  if (!GetParam().show) return;
  GetParam().show(*r);
  EXPECT_EQ(Sprites(Frame()), (std::vector<std::string>{"s", "other"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HiddenTest,
    ::testing::Values(
        Hide{"DisabledRenderer", [](SpriteRenderer& r) { r.SetEnabled(false); },
             [](SpriteRenderer& r) { r.SetEnabled(true); }},
        Hide{"InactiveObject", [](SpriteRenderer& r) { r.gameObject()->SetActive(false); },
             [](SpriteRenderer& r) { r.gameObject()->SetActive(true); }},
        Hide{"InactiveParent", [](SpriteRenderer& r) { r.transform().parent()->gameObject()->SetActive(false); },
             [](SpriteRenderer& r) { r.transform().parent()->gameObject()->SetActive(true); }},
        Hide{"NoSprite", [](SpriteRenderer& r) { r.sprite.clear(); }, [](SpriteRenderer& r) { r.sprite = "s"; }},
        Hide{"OffScreen",
             [](SpriteRenderer& r) {
               // Half the view is 5 * 1280 / 720 = 8.89 units wide. At x = 12 the unit-wide sprite
               // starts at 11.5, well outside.
               r.transform().localPosition = {12, 0, 0};
             },
             [](SpriteRenderer& r) {
               // The sprite now spans 8 to 9 and crosses the edge at 8.89, so culling must go by
               // its extent.
               r.transform().localPosition = {8.5f, 0, 0};
             }},  // half a unit still shows
        Hide{"DestroyedObject", [](SpriteRenderer& r) { Destroy(r.transform().parent()->gameObject()); }, nullptr},
        Hide{"DestroyedRenderer", [](SpriteRenderer& r) { Destroy(&r); }, nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RenderTest, NoCameraDrawsOnlyTheOverlays) {
  AddSprite("s");
  // No contributor is added here, so without a camera the list stays empty although a sprite
  // exists.
  DisplayList list = BuildDisplayList(nullptr, 1280, 720);
  EXPECT_TRUE(list.commands.empty());
}

// ---- A reused list ----

bool SameCommand(const DrawCommand& a, const DrawCommand& b) {
  // Floats are compared exactly, as both lists come from the same calculation on the same scene. A
  // field added to DrawCommand must be added here too, or leftovers in it go unnoticed.
  return a.kind == b.kind && a.sprite == b.sprite && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
         a.rotation == b.rotation && a.color == b.color && a.flipX == b.flipX && a.fill == b.fill &&
         a.fillAmount == b.fillAmount && a.text == b.text && a.fontSize == b.fontSize && a.align == b.align &&
         a.outline == b.outline && a.points == b.points && a.thickness == b.thickness;
}

TEST_F(RenderTest, AReusedListMatchesAFreshOne) {
  auto* track = CreateGameObject("track")->AddComponent<MeshRenderer>();
  track->mesh.points = {{0, 0}, {1, 1}, {2, 0}};
  track->materialColor = {1, 0, 0, 1};
  // The long name and the flip are values that would stand out if they leaked into another command
  // that reuses this slot.
  AddSprite("a-sprite-with-a-long-name")->flipX = true;
  auto* dust = CreateGameObject("dust")->AddComponent<ParticleSystem>();
  dust->burstCount = 3;
  dust->Play();

  DisplayList reused;
  BuildDisplayList(camera, 1280, 720, reused);
  // Next frame the commands land on slots that held different kinds before.
  track->SetEnabled(false);
  // Order -1 puts b at the front and shifts what follows, while the mesh drops out.
  AddSprite("b")->sortingOrder = -1;
  Run(1);
  BuildDisplayList(camera, 1280, 720, reused);
  // Built without another tick in between, so both lists show the particles in the same state.
  const DisplayList fresh = Frame();
  ASSERT_EQ(reused.commands.size(), fresh.commands.size());
  for (std::size_t i = 0; i < fresh.commands.size(); ++i)
    EXPECT_TRUE(SameCommand(reused.commands[i], fresh.commands[i])) << "command " << i;
}

// ---- Contributors ----

// Registers a contributor for the length of a test.
class ScopedContributor {
 public:
  ScopedContributor(int priority, DisplayListContributors::Contributor f)
      : id_(DisplayListContributors::Add(priority, std::move(f))) {}
  // Also runs when a failed ASSERT leaves a test early. The id may already have been removed by
  // hand, as with late below, so Remove has to accept an id it no longer knows.
  ~ScopedContributor() { DisplayListContributors::Remove(id_); }
  int id() const { return id_; }

 private:
  int id_;
};

// Makes a contributor that appends one text command. The text is captured by value because the
// contributor outlives this call; seen, when given, must stay valid for as long as it is
// registered.
DisplayListContributors::Contributor Label(std::string text, const Camera** seen = nullptr) {
  return [text, seen](DisplayList& list, const Camera* camera) {
    if (seen) *seen = camera;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.text = text;
    list.commands.push_back(c);
  };
}

TEST_F(RenderTest, ContributorsDrawAfterTheWorldByPriority) {
  AddSprite("world")->sortingLayerName = "UI";
  const Camera* seen = nullptr;
  ScopedContributor late(10, Label("late"));
  ScopedContributor early(-1, Label("early", &seen));
  // Throws in the middle of the sequence: the error must be logged, and the contributors after it,
  // including one of equal priority, must still draw.
  ScopedContributor failing(0, [](DisplayList&, const Camera*) { throw std::runtime_error("broken overlay"); });
  ScopedContributor sameAsFailing(0, Label("second at 0"));
  std::vector<std::string> errors;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });

  DisplayList list = Frame();
  std::vector<std::string> drawn;
  for (const auto& c : list.commands) drawn.push_back(c.kind == DrawCommand::Kind::Text ? c.text : c.sprite);
  EXPECT_EQ(drawn, (std::vector<std::string>{"world", "early", "second at 0", "late"}));
  EXPECT_EQ(seen, camera);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("broken overlay"), std::string::npos);

  // Leaves world, early and "second at 0". The failing contributor is still registered and throws
  // again here, so the error count is checked before this frame and the sink stays until after it.
  DisplayListContributors::Remove(late.id());
  EXPECT_EQ(Frame().commands.size(), 3u);
  Log::ResetSink();
}

TEST_F(RenderTest, AContributorMayRemoveItselfWhileDrawing) {
  int calls = 0;
  int id = 0;
  // The id is known only once Add returns, so the lambda captures the variable by reference and
  // reads it when the frame is drawn. Removing the running entry must not disturb the walk over
  // the contributors.
  id = DisplayListContributors::Add(0, [&](DisplayList&, const Camera*) {
    ++calls;
    DisplayListContributors::Remove(id);
  });
  Frame();
  Frame();
  EXPECT_EQ(calls, 1);
}

TEST(RenderComponentsTest, RegistersEveryRenderType) {
  RegisterRenderComponents();
  for (const char* name : {"Camera", "SpriteRenderer", "MeshRenderer", "ParticleSystem", "Animator"})
    EXPECT_TRUE(ComponentRegistry::Contains(name)) << name;
}

}  // namespace
}  // namespace engine
