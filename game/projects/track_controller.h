#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "game/world/mono_singleton.h"

namespace game {

class Station;
class Track;

// A node of the route search.
struct ConnectionNode {
  Station* station = nullptr;
  ConnectionNode* prevNode = nullptr;
  float cost = static_cast<float>(2147483647);  // not reached yet
};

// Owns the rail network (`tracks`) and the aqueduct network (`scenarioTracks`) and answers
// questions about them. Every operation taking scenarioTrack works on the aqueduct network when
// it is true.
class TrackController : public MonoSingleton<TrackController> {
  RB_COMPONENT(TrackController)

 public:
  std::vector<engine::Ref<Track>> tracks;
  std::vector<engine::Ref<Track>> scenarioTracks;
  engine::Ref<Station> startStationOfCurrentProject;
  bool scenarioTrack = false;
  std::int32_t railroadsBuilt = 0;
  std::int32_t aqueducksBuilt = 0;
  // The node set of the latest route search.
  std::vector<std::unique_ptr<ConnectionNode>> allNodes;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;

  // The first track of the list joining the two stations, or null.
  Track* GetTrack(const Station* station0, const Station* station1, bool scenarioTrack) const;
  std::vector<Track*> GetAllTrackOfStation(const Station* station, bool scenarioTrack) const;
  std::vector<Station*> GetStationsWhereTrackCanBeBuilt(const Station* startStation, bool scenarioTrack) const;
  void PreviewTrack(const Station* station);
  void HideAllTracks();
  std::int32_t TracksLeftToBuild(const Station* station, bool scenarioTrack) const;
  void ReplaceStationWithAnother(const Station* replaceFrom, Station* replaceTo);
  void CheckIfThereAreProjectLeftInStartStation();
  // The stations of the cheapest route, start first and end last; empty when there is none.
  // Equal costs keep the route found first.
  std::vector<Station*> GetShortestRouteBetweenStations(Station* startStation, Station* endStation,
                                                        bool onlyBuiltTrack, bool scenarioTrack);

 private:
  const std::vector<engine::Ref<Track>>& Network(bool scenario) const { return scenario ? scenarioTracks : tracks; }
  ConnectionNode* NodeOf(const Station* station) const;
};

}  // namespace game
