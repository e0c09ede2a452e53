/*
 * Turns saved item IDs into queues of template names that the Get calls drain from the front.
 * SingletonAwake loads the selection, AddItem picks the queue for each ID, and SpecialIDOf finds
 * matching templates by reading their data without instantiating them. Loading appends, so entries
 * already in a queue are handed out first.
 */
#include "game/progression/items_manager.h"

#include <algorithm>

#include "engine/serial/scene_files.h"
#include "game/progression/item_list.h"
#include "game/progression/item_store.h"

namespace game {

namespace {

std::string SpecialIDIn(const std::vector<engine::ComponentModel>& components) {
  for (const engine::ComponentModel& component : components)
    if (component.fields.is_object() && component.fields.contains("specialID") && component.fields["specialID"].is_string())
      return component.fields["specialID"].get<std::string>();
  return {};
}

}  // namespace

void ItemsManager::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, specialWorkers);
  RB_FIELD(v, specialStations);
  RB_FIELD(v, specialTrains);
  RB_FIELD(v, selectedSpecialWorkers);
  RB_FIELD(v, selectedSpecialStations);
  RB_FIELD(v, selectedSpecialTrains);
  RB_FIELD(v, selectedItems);
}

void ItemsManager::SingletonAwake() {
  SavedItemStore store;
  LoadSelection(store);
}

// Replaces selectedItems but only appends to the three queues, so a second call would queue the
// same templates again.
void ItemsManager::LoadSelection(const ItemStore& store) {
  selectedItems = ItemList::Members(store.GetString(ItemList::kSelected));
  for (const std::string& id : selectedItems) AddItem(id);
  // An ID in both lists was already added above; adding it here too would hand its template out
  // twice.
  for (const std::string& id : ItemList::Members(store.GetString(ItemList::kBench)))
    if (std::find(selectedItems.begin(), selectedItems.end(), id) == selectedItems.end()) AddItem(id);
}

// The first kind found in the ID decides, so one containing both "worker" and "train" goes to the
// workers, and one with no kind is dropped. Every template with a matching ID is queued.
void ItemsManager::AddItem(const std::string& itemID) {
  const auto addMatching = [&](const std::vector<std::string>& templates, std::vector<std::string>& selected) {
    for (const std::string& name : templates)
      if (SpecialIDOf(name) == itemID) selected.push_back(name);
  };
  if (itemID.find("worker") != std::string::npos)
    addMatching(specialWorkers, selectedSpecialWorkers);
  else if (itemID.find("station") != std::string::npos)
    addMatching(specialStations, selectedSpecialStations);
  else if (itemID.find("train") != std::string::npos)
    addMatching(specialTrains, selectedSpecialTrains);
}

std::string ItemsManager::SpecialIDOf(const std::string& templateName) {
  // Follows a template that is an instance of another down to the one that says.
  std::string name = templateName;
  // The limit of eight steps ends the walk even if templates refer to each other in a circle.
  for (int depth = 0; depth < 8 && !name.empty(); ++depth) {
    const auto lookup = engine::SceneFiles::Current().templates().Get(name);
    if (!lookup.model) return {};
    const engine::ObjectModel& root = lookup.model->root;
    if (std::string id = SpecialIDIn(root.own.components); !id.empty()) return id;
    // Values the instance sets itself are checked before moving to its base, so the most derived
    // ID wins.
    for (const auto& [type, fields] : root.own.fields)
      if (fields.is_object() && fields.contains("specialID") && fields["specialID"].is_string())
        return fields["specialID"].get<std::string>();
    name = root.templateName;
  }
  return {};
}

std::optional<std::string> ItemsManager::GetSpecialWorker() { return TakeFirst(selectedSpecialWorkers); }
std::optional<std::string> ItemsManager::GetSpecialStation() { return TakeFirst(selectedSpecialStations); }
std::optional<std::string> ItemsManager::GetSpecialTrain() { return TakeFirst(selectedSpecialTrains); }

std::optional<std::string> ItemsManager::TakeFirst(std::vector<std::string>& list) {
  if (list.empty()) return std::nullopt;
  // Moved out before the erase, which destroys or overwrites the front element.
  std::string first = std::move(list.front());
  list.erase(list.begin());
  return first;
}

}  // namespace game
