#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/core/mono_singleton.h"
#include "game/core/resource_types.h"

namespace engine {
class GameObject;
}

namespace game {

class Station;

// Knows every station of the level: nearest-station questions, the stations holding money, the
// highlights while a track's far end is chosen, and the level-start swap of basic unbuilt
// stations for the special stations chosen before the level.
class StationManager : public MonoSingleton<StationManager> {
  RB_COMPONENT(StationManager)

 public:
  std::vector<engine::Ref<Station>> allStations;  // authored order settles nearest-station ties
  engine::Ref<engine::GameObject> cover;

  // run-time:
  bool multiworkerUsed = false;

  static constexpr const char* kHighlightLayer = "UI";
  static constexpr const char* kDefaultLayer = "Default";
  static constexpr int kHighlightOrder = 2;

  void Fields(engine::FieldVisitor& v) override;
  // The special-station swap.
  void Start() override;
  // A tap on open ground cancels the choice of a track's far end.
  void Update() override;

  // Ties go to the earlier station; allStations must not be empty.
  Station* GetClosestStation(engine::Vec2 currentPos) const;
  std::vector<Station*> GetStationsWithFinishedStationProject() const;
  bool GatheringWorkers() const;
  Station* GetRandomStation() const;
  std::vector<Station*> GetAllBasicUnbuiltStations() const;
  // The listed stations whose ledger has a unit of `kind` to spare (or cannot tell, and throws
  // when asked), in list order. Workers looking for a source ask this every frame; the answer is
  // kept until a count is written, the frame moves on, the list changes length or one of the
  // stations kept is no longer at its place in the list.
  const std::vector<Station*>& StationsWithSpare(ResourceTypes kind);
  void CloseAllSelectionMenus();
  void UpdateAllStationWorkerCount();

  void HighlightAllStationsThatCanBeConnected(Station* startStation, bool scenarioTrack);
  void RailroadBuildStationChanged();
  void ReturnStationsToDefault();
  void TurnOffCanStartRailroadProject();
  // A far end is being chosen: from the highlight until the stations return to default.
  bool TrackPlanningActive() const;
  // Gives up the track being planned: highlights, preview and start station are cleared.
  void CancelTrackPlanning();

  // Puts a copy of the special template in the old station's place; the new station or null.
  Station* SwitchStations(const std::string& specialStationObj, Station* stationToReplace);
  void ReplaceInAllManagers(Station* stationToReplace, Station* newStation);

 private:
  void CopyCanvasPosition(Station* stationToReplace, Station* newStation);
  void CopyResourceManager(Station* stationToReplace, Station* newStation);
  void CopyWorkerManager(Station* stationToReplace, Station* newStation);
  void CopyStationProject(Station* stationToReplace, Station* newStation);
  void CopyRailroadProject(Station* stationToReplace, Station* newStation);
  void CopyAqueductProject(Station* stationToReplace, Station* newStation);
  std::vector<Station*> Live() const;

  std::optional<std::int64_t> planningSinceFrame_;  // frame the highlight began

  struct SpareKey {
    std::int64_t frame = -1;
    std::uint64_t writes = 0;
    std::size_t stations = 0;
    friend bool operator==(const SpareKey&, const SpareKey&) = default;
  };
  struct SpareList {
    bool built = false;
    std::vector<std::size_t> places;  // in allStations
    std::vector<Station*> stations;
  };
  bool SpareListHolds(const SpareList& list) const;
  SpareKey spareKey_;
  std::vector<SpareList> spare_;  // by kind
};

}  // namespace game
