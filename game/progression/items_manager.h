#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/mono_singleton.h"

namespace game {

// Hands out the special objects chosen for this level, each once: templates are named by the
// template names they are instantiated with.
class ItemsManager : public MonoSingleton<ItemsManager> {
  RB_COMPONENT(ItemsManager)

 public:
  std::vector<std::string> specialWorkers;
  std::vector<std::string> specialStations;
  std::vector<std::string> specialTrains;

  // run-time:
  std::vector<std::string> selectedSpecialWorkers;
  std::vector<std::string> selectedSpecialStations;
  std::vector<std::string> selectedSpecialTrains;
  std::vector<std::string> selectedItems;

  void Fields(engine::FieldVisitor& v) override;

  // Each removes and returns the first entry of its selected list; none when the list is empty.
  std::optional<std::string> GetSpecialWorker();
  std::optional<std::string> GetSpecialStation();
  std::optional<std::string> GetSpecialTrain();

 private:
  static std::optional<std::string> TakeFirst(std::vector<std::string>& list);
};

}  // namespace game
