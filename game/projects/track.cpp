/*
 * Holds a track's course and shows its state. Awake completes the way points and rail pieces, then
 * Start shows a track that starts built or makes the decorations transparent. Preview, hiding and
 * completion all work through the track sprite and the one decoration list, which also receives
 * the generated pieces. The station queries treat the two ends as interchangeable, except that way
 * points have a direction, from connectedSite0 to connectedSite1.
 */
#include "game/projects/track.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/projects/path_creator.h"
#include "game/projects/rail_creator.h"
#include "game/projects/rail_pieces.h"
#include "game/projects/track_steps.h"
#include "game/world/station.h"

namespace game {

void Track::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, trackSprite);
  v.Field("lengh", length);
  RB_FIELD(v, questTrack);
  RB_FIELD(v, questWorkers);
  RB_FIELD(v, questStation);
  RB_FIELD(v, trackSteps);
  RB_FIELD(v, objectsAppearWithTrack);
  RB_FIELD(v, buildingParticles);
  RB_FIELD(v, connectedSite0);
  RB_FIELD(v, connectedSite1);
  RB_FIELD(v, startsBuilt);
  RB_FIELD(v, startedBuilding);
  RB_FIELD(v, trackBuilt);
  RB_FIELD(v, questCompleted);
  RB_FIELD(v, railPieceSprite);
  RB_FIELD(v, railPieceSize);
  RB_FIELD(v, railPieceSpacing);
  RB_FIELD(v, railPieceOrder);
}

void Track::Awake() {
  // Way points come first because the pieces are laid along them. Both steps fill only what is
  // empty, so authored way points and decorations are kept.
  if (trackSteps.empty()) StepsFromPath();
  if (objectsAppearWithTrack.empty() && !railPieceSprite.empty()) LayPieces();
}

void Track::StepsFromPath() {
  auto* creator = GetComponent<PathCreator>();
  if (!creator) return;
  const auto* rails = GetComponent<RailCreator>();
  // A RailCreator on the same object decides the sampling distance; without one the track's own
  // piece spacing serves.
  const float spacing = rails ? rails->spacing : railPieceSpacing;
  const PathT& path = creator->Path();
  std::vector<engine::Vec2> local;
  try {
    local = path.CalculateEvenlySpacedPoints(spacing, 1);
  } catch (const std::invalid_argument& e) {
    engine::Log::Error("Track " + gameObject()->name() + ": " + e.what() + "; it keeps no way points");
    return;
  }
  // Samples stop short of the last anchor by less than the spacing; the way ends at the station.
  const engine::Vec2 end = path.isClosed ? path[0] : path[path.NumPoints() - 1];
  // The small tolerance avoids a second point on top of the end anchor, which would add a step of
  // almost no length.
  if ((local.back() - end).Length() > 1e-4f) local.push_back(end);
  std::vector<engine::Vec2> steps;
  for (const engine::Vec2 p : local) {
    // Path points are local to this object, while way points are stored in world space, where
    // trains move.
    const engine::Vec3 world = transform().TransformPoint({p.x, p.y, 0});
    steps.push_back({world.x, world.y});
  }
  // Way points run from connectedSite0; a path drawn the other way round is read backwards.
  if (connectedSite0 && connectedSite1) {
    const engine::Vec3 a = connectedSite0->transform().position(), b = connectedSite1->transform().position();
    const auto distance = [](engine::Vec2 p, engine::Vec3 q) { return (p - engine::Vec2{q.x, q.y}).Length(); };
    // Only the first point is compared. With the ends at (0,0) and (10,0) and a path starting at
    // (9,0), the distances are 9 and 1, so the list is reversed to start near connectedSite0.
    if (distance(steps.front(), a) > distance(steps.front(), b)) std::reverse(steps.begin(), steps.end());
  }
  trackSteps = std::move(steps);
  // The sampled course replaces any length set earlier, so the route cost agrees with the way
  // points.
  length = TrackStepsLength(trackSteps);
}

std::vector<engine::Vec2> Track::PieceLine() const {
  const engine::Transform& self = transform();
  // The pieces become children of the track, so world positions have to be brought into its space,
  // or its own position and rotation would be applied to them twice.
  auto local = [&self](engine::Vec2 world) {
    const engine::Vec3 p = self.InverseTransformPoint({world.x, world.y, 0});
    return engine::Vec2{p.x, p.y};
  };
  std::vector<engine::Vec2> line;
  if (trackSteps.size() >= 2) {
    for (const engine::Vec2 step : trackSteps) line.push_back(local(step));
  } else if (trackSprite && trackSprite->mesh.points.size() >= 2) {
    // These points are used without conversion, unlike the way points and station positions.
    line = trackSprite->mesh.points;
  } else if (connectedSite0 && connectedSite1) {
    const engine::Vec3 a = connectedSite0->transform().position(), b = connectedSite1->transform().position();
    line = {local({a.x, a.y}), local({b.x, b.y})};
  }
  return line;
}

void Track::LayPieces() {
  const std::vector<engine::Vec2> line = PieceLine();
  int index = 0;
  for (const RailPiece& piece : LayRailPieces(line, railPieceSpacing)) {
    // Pieces are numbered in line order, Rail0, Rail1 and so on, and parented to the track so they
    // follow its transform.
    engine::GameObject* object = engine::CreateGameObject("Rail" + std::to_string(index++), &transform());
    object->transform().localPosition = {piece.position.x, piece.position.y, 0};
    object->transform().localEulerAngles = {0, 0, piece.angle};
    auto* sprite = object->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = railPieceSprite;
    sprite->size = railPieceSize;
    sprite->sortingOrder = railPieceOrder;
    // Joining the decoration list is what makes a piece fade, preview and appear with the track.
    objectsAppearWithTrack.emplace_back(sprite);
  }
}

// Each mesh renderer owns its colour already, so no material copy is needed for the tinting to
// stay on this track.
void Track::Start() {
  if (startsBuilt) {
    // Both flags end up set, as they would be on a track that had been started and then finished.
    startedBuilding = true;
    TrackBuilt();
  } else {
    SetDecorationAlpha(0);
  }
}

void Track::SetDecorationAlpha(float alpha) {
  // The whole colour is written, not just the alpha, so a decoration's own tint becomes white.
  // Destroyed decorations are skipped.
  for (const auto& decoration : objectsAppearWithTrack)
    if (decoration) decoration->color = {1, 1, 1, alpha};
}

void Track::TrackBuilt() {
  trackBuilt = true;
  if (trackSprite) {
    trackSprite->SetEnabled(true);
    trackSprite->materialColor = {1, 1, 1, 1};
  }
  SetDecorationAlpha(1);
}

void Track::PreviewTrack() {
  // A track under construction or finished keeps its look; a preview would make it translucent
  // again.
  if (trackBuilt || startedBuilding) return;
  if (trackSprite) {
    trackSprite->SetEnabled(true);
    trackSprite->materialColor = {1, 1, 1, kPreviewAlpha};
  }
  SetDecorationAlpha(kPreviewAlpha);
}

// Hides without looking at the build flags, so the caller has to leave out started and built
// tracks, as TrackController::HideAllTracks does.
void Track::HideTrack() {
  if (trackSprite) trackSprite->SetEnabled(false);
  SetDecorationAlpha(0);
}

bool Track::ConnectsStations(const Station* station0, const Station* station1) const {
  const Station* a = connectedSite0.get();
  const Station* b = connectedSite1.get();
  return (a == station0 && b == station1) || (a == station1 && b == station0);
}

Station* Track::ConnectsStations(const Station* startStation) const {
  // Started tracks count as taken. For an untouched track between A and B, asking from A gives B;
  // once building starts, the answer is null. GetOtherStation answers regardless of the build
  // state.
  if (trackBuilt || startedBuilding || !startStation) return nullptr;
  if (connectedSite0 == startStation) return connectedSite1.get();
  if (connectedSite1 == startStation) return connectedSite0.get();
  return nullptr;
}

Station* Track::GetOtherStation(const Station* station) const {
  if (!station) return nullptr;  // a destroyed end reads as none too
  if (connectedSite0 == station) return connectedSite1.get();
  if (connectedSite1 == station) return connectedSite0.get();
  return nullptr;
}

const std::vector<engine::Vec2>& Track::GetTrackSteps(const Station* startStation) const {
  if (startStation && connectedSite0 == startStation) return trackSteps;
  // Anything but connectedSite0 gets the reversed order, null included: (0,0), (5,0) comes back as
  // (5,0), (0,0). The buffer is shared by all callers of this track, so a result needed beyond the
  // next such call has to be copied.
  reversedSteps_.assign(trackSteps.rbegin(), trackSteps.rend());
  return reversedSteps_;
}

bool Track::StationConnects(const Station* station) const {
  return station && (connectedSite0 == station || connectedSite1 == station);
}

void Track::ReplaceStation(const Station* replaceFrom, Station* replaceTo) {
  if (!replaceFrom) return;
  // The ends are tested separately, so a track with the same station at both ends has both
  // replaced.
  if (connectedSite0 == replaceFrom) connectedSite0 = replaceTo;
  if (connectedSite1 == replaceFrom) connectedSite1 = replaceTo;
}

}  // namespace game
