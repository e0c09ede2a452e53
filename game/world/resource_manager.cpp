/*
 * ResourceManager finds a kind by scanning its list from the front, and builds zeroed count maps
 * from the same list. Resource asks it for a kind's picture; both display methods end in Show and
 * differ only in alpha.
 */
#include "game/world/resource_manager.h"

#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/render/sprite_renderer.h"

namespace game {

void ResourceManager::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, resourceInformation);
  RB_FIELD(v, resourcesUsed);
}

ResourceInformation ResourceManager::GetResourceByType(ResourceTypes resourceType) const {
  for (const auto& info : resourceInformation)
    if (info.resourceType == resourceType) return info;
  return {};
}

ResourceCountMap ResourceManager::NewResourceDictionary() const {
  ResourceCountMap map;
  for (const auto& info : resourceInformation) map.Add(info.resourceType, 0);
  return map;
}

void Resource::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, spriteRenderer);
  RB_FIELD(v, currentlyDisplayed);
}

void Resource::DisplayResource(ResourceTypes resource, bool isometric) { Show(resource, isometric, 1.f); }

void Resource::DisplayRequestedResource(ResourceTypes resource, bool isometric) {
  Show(resource, isometric, kRequestedAlpha);
}

void Resource::Show(ResourceTypes resource, bool isometric, float alpha) {
  if (spriteRenderer) {
    const auto* catalogue = ResourceManager::instance();
    // Without a catalogue the blank record stands in, as it does for an unlisted kind, so the
    // previous picture is not kept.
    const ResourceInformation info = catalogue ? catalogue->GetResourceByType(resource) : ResourceInformation{};
    spriteRenderer->sprite = isometric ? info.isometricSprite : info.sprite;
    spriteRenderer->color = {1, 1, 1, alpha};
  }
  // Recorded even when there is no renderer, so the kind can still be read back.
  currentlyDisplayed = resource;
}

}  // namespace game
