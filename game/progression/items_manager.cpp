#include "game/progression/items_manager.h"

namespace game {

void ItemsManager::Fields(engine::FieldVisitor& v) {
  v.Field("specialWorkers", specialWorkers);
  v.Field("specialStations", specialStations);
  v.Field("specialTrains", specialTrains);
  v.Field("selectedSpecialWorkers", selectedSpecialWorkers);
  v.Field("selectedSpecialStations", selectedSpecialStations);
  v.Field("selectedSpecialTrains", selectedSpecialTrains);
  v.Field("selectedItems", selectedItems);
}

std::optional<std::string> ItemsManager::GetSpecialWorker() { return TakeFirst(selectedSpecialWorkers); }
std::optional<std::string> ItemsManager::GetSpecialStation() { return TakeFirst(selectedSpecialStations); }
std::optional<std::string> ItemsManager::GetSpecialTrain() { return TakeFirst(selectedSpecialTrains); }

std::optional<std::string> ItemsManager::TakeFirst(std::vector<std::string>& list) {
  if (list.empty()) return std::nullopt;
  std::string first = std::move(list.front());
  list.erase(list.begin());
  return first;
}

}  // namespace game
