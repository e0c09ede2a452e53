// Checks on the authored levels as a child sees them after their first frame: what is drawn in
// front of what, and how large the numbers are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/lib/game_setup.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/workers/worker.h"
#include "game/workers/worker_selector.h"
#include "game/world/station.h"

namespace {

const char* const kLevels[] = {"Level6", "Level7", "Level8", "Level9"};

struct Box {
  float left, bottom, right, top;
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Box WorldBox(const engine::SpriteRenderer& sprite) {
  const engine::Vec3 at = sprite.transform().position();
  const engine::Vec3 scale = sprite.gameObject()->transform().lossyScale();
  const float w = sprite.size.x * scale.x / 2, h = sprite.size.y * scale.y / 2;
  return {at.x - w, at.y - h, at.x + w, at.y + h};
}

// How tall a label's letters are in world units.
float WorldFontSize(const engine::Text& text) {
  return static_cast<float>(text.fontSize) * text.gameObject()->transform().lossyScale().y;
}

class LevelArtTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    app::PrepareRuntime(app::ResolveDataFolders(""));
    std::string error;
    ASSERT_TRUE(app::LoadSceneArgument(GetParam(), &error)) << error;
    runtime.Tick(1.f / 60);
  }

  static std::vector<engine::SpriteRenderer*> Sprites(const std::string& name) {
    std::vector<engine::SpriteRenderer*> found;
    for (auto* s : engine::FindObjectsOfType<engine::SpriteRenderer>())
      if (s->sprite == name) found.push_back(s);
    return found;
  }

  engine::Runtime runtime;
};

TEST_P(LevelArtTest, SelectionRingsLieAtAWorkersFeetBehindIt) {
  const auto workers = engine::FindObjectsOfType<game::Worker>();
  ASSERT_FALSE(workers.empty());
  for (const game::Worker* worker : workers) {
    const auto* body = worker->gameObject()->GetComponent<engine::SpriteRenderer>();
    const auto* ring = dynamic_cast<const engine::SpriteRenderer*>(worker->workerSelector->selectionImage.get());
    ASSERT_TRUE(ring) << "the ring is a ground sprite, not an interface image drawn over everything";
    EXPECT_LT(std::pair(engine::SortingLayer::Rank(ring->sortingLayerName), ring->sortingOrder),
              std::pair(engine::SortingLayer::Rank(body->sortingLayerName), body->sortingOrder));
    EXPECT_LT(ring->transform().position().y, worker->transform().position().y - body->size.y / 4) << "at the feet";
  }
}

TEST_P(LevelArtTest, NoTreeOrBushPeeksOutBehindABuildingOrTheScreenSigns) {
  std::vector<Box> buildings;
  for (const game::Station* station : engine::FindObjectsOfType<game::Station>())
    if (station->stationBase) buildings.push_back(WorldBox(*station->stationBase));
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_TRUE(camera);
  // In screen pixels (y down): the goal banner, 24 px from the left and 20 px from the top,
  // 560 x 70; the sound switch, 24 px from the right and 124 px from the top, 80 x 80.
  const Box goal{24, 20, 584, 90}, sound{1176, 124, 1256, 204};
  for (const char* decor : {"decor/tree", "decor/bush"}) {
    for (const engine::SpriteRenderer* sprite : Sprites(decor)) {
      const Box box = WorldBox(*sprite);
      for (const Box& building : buildings)
        EXPECT_FALSE(box.Overlaps(building)) << sprite->gameObject()->name() << " behind a building";
      const engine::Vec3 a = camera->WorldToScreenPoint({box.left, box.top, 0});
      const engine::Vec3 b = camera->WorldToScreenPoint({box.right, box.bottom, 0});
      const Box onScreen{a.x, a.y, b.x, b.y};
      EXPECT_FALSE(onScreen.Overlaps(goal)) << sprite->gameObject()->name() << " behind the goal sign";
      EXPECT_FALSE(onScreen.Overlaps(sound)) << sprite->gameObject()->name() << " behind the sound switch";
    }
  }
}

TEST_P(LevelArtTest, CountsAChildReadsAreAtLeastAsLargeAsTheWorkerBadges) {
  float badge = 0;
  std::vector<const engine::Text*> counts;
  for (const engine::Text* text : engine::FindObjectsOfType<engine::Text>(true)) {
    if (text->gameObject()->transform().lossyScale().y == 0) continue;  // not drawn
    const std::string& name = text->gameObject()->name();
    const engine::Transform* parent = text->gameObject()->transform().parent();
    const std::string parentName = parent ? parent->gameObject()->name() : "";
    if (name == "Count" && parentName == "WorkerBG") badge = std::max(badge, WorldFontSize(*text));
    // Resource signs (needed, in site) and the station's coin store.
    if ((name == "Label" && parentName.rfind("Need", 0) == 0) ||
        (name == "Label" && parentName.rfind("Have", 0) == 0) || (name == "Amount" && parentName == "Money"))
      counts.push_back(text);
  }
  ASSERT_GT(badge, 0);
  ASSERT_FALSE(counts.empty());
  for (const engine::Text* text : counts)
    EXPECT_GE(WorldFontSize(*text), badge * 0.999f) << text->gameObject()->transform().parent()->gameObject()->name();
}

// A thirsty worker's drop sits on its head, not up where it reads as the building's.
TEST(LevelArtWaterTest, AWorkersWaterDropSitsJustAboveItsHead) {
  engine::Runtime runtime;
  app::PrepareRuntime(app::ResolveDataFolders(""));
  std::string error;
  ASSERT_TRUE(app::LoadSceneArgument("Level8", &error)) << error;
  runtime.Tick(1.f / 60);
  int checked = 0;
  for (const game::Worker* worker : engine::FindObjectsOfType<game::Worker>()) {
    const engine::Transform* drop = worker->gameObject()->transform().Find("Canvas/Water");
    if (!drop) continue;
    const float headTop = worker->gameObject()->GetComponent<engine::SpriteRenderer>()->size.y / 2;
    const float above = drop->position().y - worker->transform().position().y;
    EXPECT_GT(above, headTop - 0.1f);
    EXPECT_LT(above, headTop + 0.2f);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// Every station the goal names in colour carries a plate with that name in that colour, so a
// child who cannot read yet matches the colours.
TEST_P(LevelArtTest, StationsTheGoalNamesCarryAMatchingNamePlate) {
  const engine::GameObject* goal = engine::GameObject::Find("Hud/Goal/Label");
  ASSERT_TRUE(goal);
  const std::string text = goal->GetComponent<engine::Text>()->text;
  const std::regex span("<color=#([0-9A-Fa-f]{6})[0-9A-Fa-f]{2}>([^<]+)</color>");
  std::map<std::string, std::string> plates;  // name -> colour as RRGGBB
  for (const engine::Image* image : engine::FindObjectsOfType<engine::Image>()) {
    if (image->gameObject()->name() != "NamePlate") continue;
    const engine::Transform* label = image->gameObject()->transform().Find("Label");
    ASSERT_TRUE(label);
    const engine::Color32 c = engine::Color32::FromColor(image->color);
    char hex[7];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", c.r, c.g, c.b);
    plates[label->gameObject()->GetComponent<engine::Text>()->text] = hex;
  }
  int named = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), span); it != std::sregex_iterator(); ++it, ++named) {
    std::string colour = (*it)[1];
    std::transform(colour.begin(), colour.end(), colour.begin(), ::toupper);
    ASSERT_TRUE(plates.count((*it)[2])) << "no plate reads " << (*it)[2];
    EXPECT_EQ(plates[(*it)[2]], colour) << (*it)[2];
  }
  // The route goals name their two ends; the mushroom goal shows its patch instead.
  if (std::string(GetParam()) != "Level9") {
    EXPECT_EQ(named, 2) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelArtTest, ::testing::ValuesIn(kLevels));

}  // namespace
