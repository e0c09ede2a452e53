#include "game/world/station_resource_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/projects/project.h"
#include "game/world/resource_manager.h"
#include "game/world/station.h"
#include "game/world/station_canvas.h"

namespace game {

namespace {

// 100 shows as 100, 37.5 as 37.5.
std::string ShortestDecimal(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::to_string(value);
}

}  // namespace

void StationResourceManager::LedgerFields(engine::FieldVisitor& v) {
  v.Field("placedResources", placedResources);
  v.Field("resourceBase", resourceBase);
  v.Field("moneyPerMinute", moneyPerMinute);
  v.Field("maxGoldStored", maxGoldStored);
  v.Field("neededSignNumber", neededSignNumber);
  v.Field("neededSignIcons", neededSignIcons);
  v.Field("neededSignObjects", neededSignObjects);
  v.Field("inSiteSignNumber", inSiteSignNumber);
  v.Field("inSiteSignIcons", inSiteSignIcons);
  v.Field("inSiteSignObjects", inSiteSignObjects);
  v.Field("resourcesInSite", resourcesInSite.entries());
  v.Field("neededResources", neededResources.entries());
  v.Field("resourcesToBring", resourcesToBring.entries());
  v.Field("reservedResources", reservedResources.entries());
  v.Field("currentlyGatheredMoney", currentlyGatheredMoney);
  v.Field("myStation", myStation);
  v.Field("printResources", printResources);
}

void StationResourceManager::Fields(engine::FieldVisitor& v) { LedgerFields(v); }

void StationResourceManager::Awake() {
  const auto* catalogue = ResourceManager::instance();
  if (!catalogue) {
    engine::Log::Error("StationResourceManager: the ResourceManager must be created before the stations");
    return;
  }
  resourcesInSite = catalogue->NewResourceDictionary();
  neededResources = catalogue->NewResourceDictionary();
  resourcesToBring = catalogue->NewResourceDictionary();
  reservedResources = catalogue->NewResourceDictionary();
}

void StationResourceManager::Start() { DisplayResources(); }

void StationResourceManager::Update() {
  if (!printResources) return;
  printResources = false;
  DumpMap("In site: ", resourcesInSite);
  DumpMap("Needed: ", neededResources);
  DumpMap("To bring: ", resourcesToBring);
  DumpMap("Reserved: ", reservedResources);
}

void StationResourceManager::DumpMap(const char* title, const ResourceCountMap& map) const {
  engine::Log::Info(title);
  for (const auto& [kind, count] : map) engine::Log::Info(std::string(ToString(kind)) + " " + std::to_string(count));
}

void StationResourceManager::FillResourcesToBring() {
  if (const Station* station = myStation.get()) {
    const auto& queue = station->currentProjects;
    for (const auto& ref : queue) {
      Project* project = ref.get();
      if (!project || project->resourcesRequested) continue;
      project->resourcesRequested = true;
      for (const auto& [kind, count] : project->resourcesToBuild) {
        std::int32_t others = 0;
        for (const auto& otherRef : queue) {
          const Project* other = otherRef.get();
          if (other && other != project && other->resourcesToBuild.ContainsKey(kind)) others += other->resourcesToBuild[kind];
        }
        // Not capped at the need: a surplus makes the count negative, so it is not fetched again.
        const std::int32_t spare = std::max(0, resourcesInSite[kind] - reservedResources[kind] - others);
        resourcesToBring[kind] += count - spare;
      }
    }
  }
  CheckPayment();
}

void StationResourceManager::CheckPayment() {
  const Station* station = myStation.get();
  Project* first = station ? station->FirstProject() : nullptr;
  if (!first || first->resourcesPaid) return;
  for (const auto& [kind, count] : first->resourcesToBuild)
    if (resourcesInSite[kind] < count) return;
  PayForProject(first->resourcesToBuild);
  first->resourcesPaid = true;
}

bool StationResourceManager::HasUnusedResource(ResourceTypes resourceType) const {
  return resourcesInSite[resourceType] - neededResources[resourceType] - reservedResources[resourceType] > 0;
}

bool StationResourceManager::TakeResource(ResourceTypes type) {
  if (resourcesInSite[type] <= 0) return false;
  resourcesInSite[type] -= 1;
  reservedResources[type] -= 1;
  DisplayResources();
  return true;
}

void StationResourceManager::WentToBringResource(ResourceTypes resourceType) {
  resourcesToBring[resourceType] -= 1;
  DisplayResources();
}

void StationResourceManager::AddResource(ResourceTypes resourceType) {
  resourcesInSite[resourceType] += 1;
  CheckPayment();
  DisplayResources();
}

void StationResourceManager::PayForProject(const ResourceCountMap& resourcesToRemove) {
  for (const auto& [kind, count] : resourcesToRemove) {
    resourcesInSite[kind] -= count;
    neededResources[kind] -= count;
  }
  DisplayResources();
}

std::int32_t StationResourceManager::GetResourcesToBringCount() const { return resourcesToBring.Sum(); }

std::int32_t StationResourceManager::AllResourcesCountInSite() const { return resourcesInSite.Sum(); }

void StationResourceManager::SetSign(engine::GameObject* sign, engine::SpriteRenderer* icon, engine::Text* number,
                                     ResourceTypes kind, std::int32_t count) const {
  if (sign) sign->SetActive(true);
  if (icon) {
    const auto* catalogue = ResourceManager::instance();
    icon->sprite = catalogue ? catalogue->GetResourceByType(kind).UISprite : std::string();
  }
  if (number) number->text = std::to_string(count);
}

namespace {

template <class T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

void HideFrom(const std::vector<engine::Ref<engine::GameObject>>& objects, std::size_t from) {
  for (std::size_t i = from; i < objects.size(); ++i)
    if (objects[i]) objects[i]->SetActive(false);
}

}  // namespace

void StationResourceManager::DisplayResources() {
  std::size_t token = 0;
  const std::size_t tokens = placedResources.size();
  auto showToken = [&](ResourceTypes kind, bool requested) {
    if (Resource* resource = placedResources[token].get()) {
      resource->gameObject()->SetActive(true);
      if (requested) {
        resource->DisplayRequestedResource(kind, true);
      } else {
        resource->DisplayResource(kind, true);
      }
    }
    ++token;
  };

  std::size_t sign = 0;
  for (const auto& [kind, count] : resourcesInSite) {
    if (count <= 0) continue;
    for (std::int32_t j = 0; j < count && token < tokens; ++j) showToken(kind, false);
    if (sign < inSiteSignObjects.size()) {
      SetSign(inSiteSignObjects[sign].get(), At(inSiteSignIcons, sign), At(inSiteSignNumber, sign), kind, count);
      ++sign;
    }
  }
  HideFrom(inSiteSignObjects, sign);

  sign = 0;
  for (const auto& [kind, need] : neededResources) {
    const std::int32_t missing = need - resourcesInSite[kind];
    for (std::int32_t j = 0; j < missing && token < tokens; ++j) showToken(kind, true);
    // The sign shows the whole need, not only the missing part.
    if (need > 0 && sign < neededSignObjects.size()) {
      SetSign(neededSignObjects[sign].get(), At(neededSignIcons, sign), At(neededSignNumber, sign), kind, need);
      ++sign;
    }
  }
  HideFrom(neededSignObjects, sign);

  for (std::size_t i = token; i < tokens; ++i)
    if (Resource* resource = placedResources[i].get()) resource->gameObject()->SetActive(false);
  if (resourceBase) resourceBase->SetActive(token > 0);
}

engine::Routine StationResourceManager::MoneyGathering() {
  if (maxGoldStored == 0) {
    if (StationCanvas* canvas = myStation ? myStation->stationCanvas.get() : nullptr) {
      if (canvas->moneyFill) canvas->moneyFill->gameObject()->SetActive(false);
      if (canvas->moneyAmountObj) canvas->moneyAmountObj->SetActive(false);
    }
    co_return;
  }
  for (;;) {
    co_await engine::WaitSeconds(1);
    // Rate and capacity are read afresh each second: special stations and workers change them.
    if (myStation && myStation->StationProjectCompleted()) {
      currentlyGatheredMoney = std::clamp(currentlyGatheredMoney + moneyPerMinute / 60.f, 0.f, std::max(0.f, maxGoldStored));
      DisplayMoneyOnStation();
    }
  }
}

void StationResourceManager::DisplayMoneyOnStation() {
  StationCanvas* canvas = myStation ? myStation->stationCanvas.get() : nullptr;
  if (!canvas) return;
  if (canvas->moneyAmountText)
    canvas->moneyAmountText->text = std::to_string(static_cast<long long>(std::floor(currentlyGatheredMoney))) + "/" +
                                    ShortestDecimal(maxGoldStored);
  if (canvas->moneyFill) canvas->moneyFill->SetFillAmount(maxGoldStored > 0 ? currentlyGatheredMoney / maxGoldStored : 0);
}

void StationResourceManager::FillGoldToMax() {
  currentlyGatheredMoney = std::max(0.f, maxGoldStored);
  DisplayMoneyOnStation();
}

}  // namespace game
