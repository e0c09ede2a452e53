#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/core/mono_singleton.h"

namespace game {

class ItemStore;

// Hands out the special objects chosen for this level, each once: templates are named by the
// template names they are instantiated with. On creation the saved selection is added behind
// what the level itself lists: selected items first, then the rest of the bench. Loading on
// creation lets the station manager's swap and the first worker and train spawns see it,
// whatever order the set-ups run in.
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

  // Appends to the selected lists from the saved "SelectedItems" and "BenchItems".
  void LoadSelection(const ItemStore& store);

 protected:
  void SingletonAwake() override;

 public:

  // Each removes and returns the first entry of its selected list; none when the list is empty.
  std::optional<std::string> GetSpecialWorker();
  std::optional<std::string> GetSpecialStation();
  std::optional<std::string> GetSpecialTrain();

  // The specialID a template gives its worker, station or train; empty when it has none.
  static std::string SpecialIDOf(const std::string& templateName);

 private:
  void AddItem(const std::string& itemID);
  static std::optional<std::string> TakeFirst(std::vector<std::string>& list);
};

}  // namespace game
