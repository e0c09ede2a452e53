#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Station;

// An authored track joining two stations: hidden, previewed, started, then built.
class Track : public engine::Component {
  RB_COMPONENT(Track)

 public:
  engine::Ref<engine::MeshRenderer> trackSprite;
  float length = 0;  // the cost of one hop in route search
  bool questTrack = false;
  std::int32_t questWorkers = 0;
  engine::Ref<Station> questStation;
  std::vector<engine::Vec2> trackSteps;  // from connectedSite0 to connectedSite1
  std::vector<engine::Ref<engine::SpriteRenderer>> objectsAppearWithTrack;
  engine::Ref<engine::ParticleSystem> buildingParticles;
  engine::Ref<Station> connectedSite0;
  engine::Ref<Station> connectedSite1;
  bool startsBuilt = false;

  // run-time:
  bool startedBuilding = false;
  bool trackBuilt = false;
  bool questCompleted = false;
  // Rail pieces laid along the track's way points when the level places none of its own; no
  // sprite, no pieces.
  std::string railPieceSprite;
  engine::Vec2 railPieceSize{0.56f, 0.44f};
  float railPieceSpacing = 0.44f;
  std::int32_t railPieceOrder = -1;

  static constexpr float kPreviewAlpha = 0.35f;

  void Fields(engine::FieldVisitor& v) override;
  // Takes way points from a path when none are written, then lays the rail pieces, before the first frame hides or
  // shows them.
  void Awake() override;
  void Start() override;

  void TrackBuilt();
  void PreviewTrack();
  void HideTrack();
  bool ConnectsStations(const Station* station0, const Station* station1) const;
  // The far end of a track that can still be built from startStation, else null.
  Station* ConnectsStations(const Station* startStation) const;
  Station* GetOtherStation(const Station* station) const;
  // From connectedSite0: the track's own list. From any other station: the steps reversed (the
  // reversed list is kept by the track and rebuilt on every such call).
  const std::vector<engine::Vec2>& GetTrackSteps(const Station* startStation) const;
  bool StationConnects(const Station* station) const;
  void ReplaceStation(const Station* replaceFrom, Station* replaceTo);

 private:
  void SetDecorationAlpha(float alpha);
  // A track drawn as a path (a PathCreator beside it) takes its way points, sampled like its
  // rails, and its length from the path.
  void StepsFromPath();
  // The line pieces are laid on, in the track's own space: its way points, else its drawn line,
  // else straight from station to station.
  std::vector<engine::Vec2> PieceLine() const;
  void LayPieces();
  mutable std::vector<engine::Vec2> reversedSteps_;
};

// An aqueduct: a track of the aqueduct network.
class Aqueduct : public Track {
  RB_COMPONENT(Aqueduct)
};

}  // namespace game
