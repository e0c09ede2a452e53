/*
 * Ties a station's resource counts to its projects, its tokens and signs, and its money display.
 * FillResourcesToBring requests the projects' costs, AddResource books arriving units, and both
 * try to pay the first project through CheckPayment. Taking, sending out, receiving and paying
 * each redraw through DisplayResources. Money runs separately in the MoneyGathering routine. The
 * ResourceManager must exist before Awake, which takes the starting counts from it.
 */
#include "game/world/station_resource_manager.h"

#include <algorithm>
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
#include "game/world/station_money.h"

namespace game {

void StationResourceManager::LedgerFields(engine::FieldVisitor& v) {
  RB_FIELD(v, placedResources);
  RB_FIELD(v, resourceBase);
  RB_FIELD(v, moneyPerMinute);
  RB_FIELD(v, maxGoldStored);
  RB_FIELD(v, neededSignNumber);
  RB_FIELD(v, neededSignIcons);
  RB_FIELD(v, neededSignObjects);
  RB_FIELD(v, inSiteSignNumber);
  RB_FIELD(v, inSiteSignIcons);
  RB_FIELD(v, inSiteSignObjects);
  v.Field("resourcesInSite", resourcesInSite.entries());
  v.Field("neededResources", neededResources.entries());
  v.Field("resourcesToBring", resourcesToBring.entries());
  v.Field("reservedResources", reservedResources.entries());
  RB_FIELD(v, currentlyGatheredMoney);
  RB_FIELD(v, myStation);
  RB_FIELD(v, printResources);
}

void StationResourceManager::Fields(engine::FieldVisitor& v) { LedgerFields(v); }

void StationResourceManager::Awake() {
  const auto* catalogue = ResourceManager::instance();
  if (!catalogue) {
    engine::Log::Error("StationResourceManager: the ResourceManager must be created before the stations");
    return;
  }
  StartEmpty(catalogue->NewResourceDictionary());
}

void StationResourceManager::Start() { DisplayResources(); }

void StationResourceManager::Update() {
  if (!printResources) return;
  printResources = false;
  for (const std::string& line : DumpLines()) engine::Log::Info(line);
}

void StationResourceManager::FillResourcesToBring() {
  if (const Station* station = myStation.get()) {
    // Holds pointers to the projects' own maps in the order of currentProjects, so it is used at
    // once and not kept.
    std::vector<QueuedCost> queue;
    for (const auto& ref : station->currentProjects)
      if (Project* project = ref.get()) queue.push_back({&project->resourcesToBuild, &project->resourcesRequested});
    RequestCosts(queue);
  }
  // A project whose cost is already in stock would otherwise wait for the next delivery to be
  // paid.
  CheckPayment();
}

void StationResourceManager::CheckPayment() {
  const Station* station = myStation.get();
  Project* first = station ? station->FirstProject() : nullptr;
  // Only the first project can be paid, and resourcesPaid stops a later call from charging it
  // twice.
  if (!first || first->resourcesPaid || !CanPay(first->resourcesToBuild)) return;
  PayForProject(first->resourcesToBuild);
  first->resourcesPaid = true;
}

bool StationResourceManager::HasUnusedResource(ResourceTypes resourceType) const { return IsUnused(resourceType); }

bool StationResourceManager::TakeResource(ResourceTypes type) {
  if (!Take(type)) return false;
  DisplayResources();
  return true;
}

void StationResourceManager::WentToBringResource(ResourceTypes resourceType) {
  SetOutToBring(resourceType);
  DisplayResources();
}

void StationResourceManager::AddResource(ResourceTypes resourceType) {
  Receive(resourceType);
  // Follows Receive so that the unit just delivered counts towards the payment; the last missing
  // unit thus pays at once.
  CheckPayment();
  DisplayResources();
}

void StationResourceManager::PayForProject(const ResourceCountMap& resourcesToRemove) {
  Pay(resourcesToRemove);
  DisplayResources();
}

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

// Icon and number lists may be shorter than the list of sign objects; the null returned here makes
// SetSign skip that part.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

void HideFrom(const std::vector<engine::Ref<engine::GameObject>>& objects, std::size_t from) {
  for (std::size_t i = from; i < objects.size(); ++i)
    if (objects[i]) objects[i]->SetActive(false);
}

}  // namespace

// Stock and missing units share one row of tokens, stock first. With 4 tokens, 3 units in site and
// a need of 5, three tokens show stock, one shows a requested unit, and the second missing unit
// has no token.
void StationResourceManager::DisplayResources() {
  std::size_t token = 0;
  const std::size_t tokens = placedResources.size();
  // Callers check token < tokens first. An empty slot still uses up its place in the row.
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
    // Is negative when stock exceeds the need: 3 in site against 2 needed gives -1, so no token is
    // drawn, yet the sign still shows 2.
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
  // The base disappears together with the last token in use.
  if (resourceBase) resourceBase->SetActive(token > 0);
}

engine::Routine StationResourceManager::MoneyGathering() {
  // Tested only once, when the routine starts: with no capacity the bar and amount are hidden and
  // the routine ends, so a capacity gained later has no effect on this run.
  if (maxGoldStored == 0) {
    if (StationCanvas* canvas = myStation ? myStation->stationCanvas.get() : nullptr) {
      if (canvas->moneyFill) canvas->moneyFill->gameObject()->SetActive(false);
      if (canvas->moneyAmountObj) canvas->moneyAmountObj->SetActive(false);
    }
    co_return;
  }
  for (;;) {
    // Waiting comes first, so nothing is earned before a full second has passed. Until the
    // station's project is completed the loop keeps turning without earning.
    co_await engine::WaitSeconds(1);
    // Rate and capacity are read afresh each second: special stations and workers change them.
    if (myStation && myStation->StationProjectCompleted()) {
      currentlyGatheredMoney = StationMoney::AfterOneSecond(currentlyGatheredMoney, moneyPerMinute, maxGoldStored);
      DisplayMoneyOnStation();
    }
  }
}

void StationResourceManager::DisplayMoneyOnStation() {
  StationCanvas* canvas = myStation ? myStation->stationCanvas.get() : nullptr;
  if (!canvas) return;
  if (canvas->moneyAmountText) canvas->moneyAmountText->text = StationMoney::Label(currentlyGatheredMoney, maxGoldStored);
  if (canvas->moneyFill) canvas->moneyFill->SetFillAmount(StationMoney::Fill(currentlyGatheredMoney, maxGoldStored));
}

void StationResourceManager::FillGoldToMax() {
  // Goes through Full, so a negative capacity fills to 0.
  currentlyGatheredMoney = StationMoney::Full(maxGoldStored);
  DisplayMoneyOnStation();
}

}  // namespace game
