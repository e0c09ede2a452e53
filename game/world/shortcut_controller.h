#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/core/mono_singleton.h"

namespace game {

class Station;

// Pairs of stations between which workers walk straight across when no built track joins them.
class ShortcutController : public MonoSingleton<ShortcutController> {
  RB_COMPONENT(ShortcutController)

 public:
  // Joins its two stations in both directions.
  struct Shortcut {
    engine::Ref<Station> station1;
    engine::Ref<Station> station2;

    void Fields(engine::FieldVisitor& v);
  };

  std::vector<Shortcut> shortcuts;

  void Fields(engine::FieldVisitor& v) override;

  bool IsShortcutAvaiable(const Station* startStation, const Station* endStation) const;
  // Shortcuts naming the replaced station move to the end of the list, in the order found.
  void ReplaceStation(const Station* stationToReplace, Station* stationToReplaceTo);
};

}  // namespace game
