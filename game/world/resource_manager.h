#pragma once

#include <string>
#include <vector>

#include "game/core/game_manager.h"
#include "game/core/mono_singleton.h"
#include "game/core/resource_types.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// One kind of the level's catalogue with its pictures and the sound of a newly made unit.
struct ResourceInformation {
  ResourceTypes resourceType = ResourceTypes::wood;
  std::string sprite;           // flat picture: a token in a worker's hands
  std::string isometricSprite;  // slanted picture: tokens lying on a station
  std::string UISprite;         // interface icon: signs and cost buttons
  std::string resourceMadeClip; // played as a sound cue by name

  void Fields(engine::FieldVisitor& v) {
    RB_FIELD(v, resourceType);
    RB_FIELD(v, sprite);
    RB_FIELD(v, isometricSprite);
    RB_FIELD(v, UISprite);
    RB_FIELD(v, resourceMadeClip);
  }
};

// The level's resource catalogue. It must be created before any station ledger, which makes its
// count maps from it; scene files therefore list it before the stations.
class ResourceManager : public MonoSingleton<ResourceManager> {
  RB_COMPONENT(ResourceManager)

 public:
  std::vector<ResourceInformation> resourceInformation;
  std::vector<ResourceTypes> resourcesUsed;

  void Fields(engine::FieldVisitor& v) override;

  // The first entry of that kind, or a blank record (kind wood, no pictures, no clip).
  ResourceInformation GetResourceByType(ResourceTypes resourceType) const;
  // Every catalogue kind in catalogue order with count 0; a kind listed twice throws.
  ResourceCountMap NewResourceDictionary() const;
};

// A small picture showing one unit of a resource on a station or in a worker's hands.
class Resource : public engine::Component {
  RB_COMPONENT(Resource)

 public:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  // run-time:
  ResourceTypes currentlyDisplayed = ResourceTypes::wood;

  void Fields(engine::FieldVisitor& v) override;

  void DisplayResource(ResourceTypes resource, bool isometric);
  // A faded token: a unit the station still waits for.
  void DisplayRequestedResource(ResourceTypes resource, bool isometric);

  static constexpr float kRequestedAlpha = 0.33f;

 private:
  void Show(ResourceTypes resource, bool isometric, float alpha);
};

// Defined with the other world types in world_components.cpp.
void RegisterWorldComponents();

}  // namespace game
