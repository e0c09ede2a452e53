#pragma once

#include <cstdint>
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
  float lengh = 0;  // the cost of one hop in route search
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

  static constexpr float kPreviewAlpha = 0.35f;

  void Fields(engine::FieldVisitor& v) override;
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
  mutable std::vector<engine::Vec2> reversedSteps_;
};

// An aqueduct: a track of the aqueduct network.
class Aqueduct : public Track {
  RB_COMPONENT(Aqueduct)
};

}  // namespace game
