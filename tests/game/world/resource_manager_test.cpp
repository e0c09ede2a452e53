/*
 * Checks how a level's resource catalogue shapes what is built from it. The entry list in
 * ResourceManager fixes which kinds a count map accepts and the order in which it iterates, and it
 * supplies the pictures that Resource tokens show. The manager is reached as a singleton, so the
 * last test follows that instance through a duplicate, a destruction and a replacement.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "game/world/resource_manager.h"

namespace game {
namespace {

// Derives the paths from one name, so tests can predict them: "sand" gives "resources/sand" for
// the flat picture and "resources/sand_iso" for the isometric one.
ResourceInformation Info(ResourceTypes kind, const std::string& name) {
  return {kind, "resources/" + name, "resources/" + name + "_iso", "ui/" + name, "GT-" + name};
}

class ResourceCatalogueTest : public ::testing::Test {
 protected:
  ResourceManager* MakeCatalogue(std::vector<ResourceInformation> entries) {
    // The batch stays open until the function returns, so the entries are already in place when it
    // closes.
    engine::CreationBatch batch;
    auto* manager = engine::CreateGameObject("Resources")->AddComponent<ResourceManager>();
    manager->resourceInformation = std::move(entries);
    return manager;
  }
  engine::Runtime runtime;
};

TEST_F(ResourceCatalogueTest, CountMapsIterateInCatalogueOrderWhateverTheWriteOrder) {
  auto* catalogue = MakeCatalogue({Info(ResourceTypes::wood, "wood"), Info(ResourceTypes::metal, "metal"),
                                   Info(ResourceTypes::sand, "sand")});
  ResourceCountMap map = catalogue->NewResourceDictionary();
  // Written as sand, wood, metal, yet read back as wood, metal, sand: a write changes a count but
  // not the position of its kind.
  map[ResourceTypes::sand] = 3;
  map[ResourceTypes::wood] = 1;
  map.Set(ResourceTypes::metal, 2);
  std::vector<ResourceCountMap::Entry> seen(map.begin(), map.end());
  EXPECT_EQ(seen, (std::vector<ResourceCountMap::Entry>{
                      {ResourceTypes::wood, 1}, {ResourceTypes::metal, 2}, {ResourceTypes::sand, 3}}));
}

TEST_F(ResourceCatalogueTest, AKindOutsideTheCatalogueIsAMissingKey) {
  auto* catalogue = MakeCatalogue({Info(ResourceTypes::wood, "wood")});
  ResourceCountMap map = catalogue->NewResourceDictionary();
  // Unlike std::map, reading an absent key throws instead of inserting a zero, so a kind the level
  // does not have cannot slip into the counts.
  EXPECT_THROW((void)map[ResourceTypes::diamond], MissingResourceKind);
  try {
    (void)map[ResourceTypes::diamond];
  } catch (const MissingResourceKind& e) {
    EXPECT_STREQ(e.what(), "resource kind 'diamond' is not in this level's catalogue");
  }
}

TEST_F(ResourceCatalogueTest, AKindListedTwiceMakesNewMapsFail) {
  // Building the catalogue with a repeated kind succeeds; the failure comes later, when a count
  // map is made from it.
  auto* catalogue = MakeCatalogue({Info(ResourceTypes::wood, "wood"), Info(ResourceTypes::wood, "wood2")});
  EXPECT_THROW(catalogue->NewResourceDictionary(), std::invalid_argument);
}

TEST_F(ResourceCatalogueTest, LookupTakesTheFirstEntryOrABlankRecord) {
  auto* catalogue = MakeCatalogue({Info(ResourceTypes::metal, "metal"), Info(ResourceTypes::sand, "sand")});
  EXPECT_EQ(catalogue->GetResourceByType(ResourceTypes::sand).isometricSprite, "resources/sand_iso");
  ResourceInformation blank = catalogue->GetResourceByType(ResourceTypes::glass);
  // A blank record still reports wood as its kind, so a caller cannot recognise a failed lookup by
  // resourceType. The empty strings are what set it apart.
  EXPECT_EQ(blank.resourceType, ResourceTypes::wood);
  EXPECT_TRUE(blank.sprite.empty() && blank.isometricSprite.empty() && blank.UISprite.empty() &&
              blank.resourceMadeClip.empty());
}

TEST_F(ResourceCatalogueTest, RequestedTokensAreFadedUntilShownForReal) {
  MakeCatalogue({Info(ResourceTypes::wood, "wood"), Info(ResourceTypes::sand, "sand")});
  auto* tokenObject = engine::CreateGameObject("token");
  auto* renderer = tokenObject->AddComponent<engine::SpriteRenderer>();
  auto* token = tokenObject->AddComponent<Resource>();
  token->spriteRenderer = renderer;

  token->DisplayRequestedResource(ResourceTypes::sand, true);
  EXPECT_EQ(renderer->sprite, "resources/sand_iso");
  EXPECT_FLOAT_EQ(renderer->color.a, 0.33f);
  EXPECT_EQ(token->currentlyDisplayed, ResourceTypes::sand);

  // Showing the same kind for real must also restore full opacity, or the token would keep the
  // 0.33 alpha of the request.
  token->DisplayResource(ResourceTypes::sand, true);
  EXPECT_EQ(renderer->color, (engine::Color{1, 1, 1, 1}));

  token->DisplayResource(ResourceTypes::wood, false);
  EXPECT_EQ(renderer->sprite, "resources/wood");
  token->DisplayResource(ResourceTypes::glass, false);
  EXPECT_TRUE(renderer->sprite.empty()) << "an absent kind shows no picture";
}

TEST_F(ResourceCatalogueTest, TheFirstSingletonWinsAndADuplicateRemovesItsWholeObject) {
  auto* first = MakeCatalogue({});
  auto* duplicate = MakeCatalogue({});
  // The raw pointer would dangle once the object is destroyed, whereas the Ref then tests as false
  // and can be checked safely after the tick.
  engine::Ref<engine::GameObject> duplicateObject(duplicate->gameObject());
  EXPECT_EQ(ResourceManager::instance(), first);
  runtime.Tick(1.f / 60);
  EXPECT_FALSE(duplicateObject);
  EXPECT_EQ(ResourceManager::instance(), first);

  engine::Destroy(first->gameObject());
  runtime.Tick(1.f / 60);
  EXPECT_EQ(ResourceManager::instance(), nullptr) << "a destroyed instance counts as none";
  auto* next = MakeCatalogue({});
  EXPECT_EQ(ResourceManager::instance(), next);
}

}  // namespace
}  // namespace game

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface.h"
#include "engine/ui/rect_transform.h"

namespace game {
namespace {

// The third point lies 5 units inside the panel's upper corner, at 740 - 735 and 410 - 405, so it
// tests the extent of the rectangle and not just its centre. Each position is fed before a tick,
// and the question is asked after it.
TEST(GameManagerTest, ThePointerIsOverTheInterfaceOnlyAboveAnElement) {
  engine::Runtime runtime;
  engine::RegisterUiComponents();  // installs the interface's hit test
  auto* canvas = engine::CreateGameObject("Canvas")->AddComponent<engine::Canvas>();
  auto* panel = engine::CreateGameObject("Panel", &canvas->transform());
  auto* rect = panel->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({200, 100});  // centred: x 540..740, y 310..410
  panel->AddComponent<engine::Image>();

  const std::pair<engine::Vec2, bool> cases[] = {{{640, 360}, true}, {{100, 100}, false}, {{735, 405}, true}};
  for (auto [point, expected] : cases) {
    engine::Input::FeedPointer(point, false);
    runtime.Tick(1.f / 60);
    EXPECT_EQ(GameManager::IsPointerOverUIObject(), expected) << point.x << "," << point.y;
  }
  // The pointer still rests at the last point, (735, 405), inside the panel, so the answer can
  // change only because the panel is hidden.
  panel->SetActive(false);
  runtime.Tick(1.f / 60);
  EXPECT_FALSE(GameManager::IsPointerOverUIObject()) << "a hidden element is not under the pointer";
}

}  // namespace
}  // namespace game
