#include "game/progression/items_manager.h"

namespace game {

void ItemsManager::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, specialWorkers);
  RB_FIELD(v, specialStations);
  RB_FIELD(v, specialTrains);
  RB_FIELD(v, selectedSpecialWorkers);
  RB_FIELD(v, selectedSpecialStations);
  RB_FIELD(v, selectedSpecialTrains);
  RB_FIELD(v, selectedItems);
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
