/*
 * Holds the state of a track editing session and turns pointer and key input into changes of the
 * live scene. Begin must run first: it collects the tracks, and the selection, the drag and the
 * undo steps then refer to them by index. An edit stores the old path, changes the PathCreator's
 * path in the track's own space and calls Regenerate, which rebuilds the track and marks it for
 * saving. Save hands the marked tracks to PatchSceneText and writes the result. Messages go
 * through Say, which feeds both the overlay's status line and the queue that TakeMessages empties.
 */
#include "app/lib/edit_session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "app/lib/edit_handles.h"
#include "app/lib/edit_scene_text.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/projects/path_creator.h"
#include "game/projects/rail_creator.h"
#include "game/projects/track.h"
#include "game/world/station.h"

namespace app {
namespace {

using engine::Vec2;

constexpr const char* kHelp[] = {
    "drag: move a point   Shift+click: add a segment (on a curve: split it)   Ctrl/right-click: delete an anchor",
    "C: closed   A: auto control points   P: give a plain track a path   Tab: next track   Ctrl+Z: undo   Ctrl+S: save "
    "  "
    "Esc: leave"};

// Walks from the object up to its root, putting each parent's name in front. This is the same form
// of path by which FindObjectEntry searches the scene file.
std::string ObjectPath(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

std::string Coordinates(Vec2 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.3f, %.3f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return text;
}

std::string ShortName(const std::string& objectPath) { return objectPath.substr(objectPath.rfind('/') + 1); }

// The line a track without a path is drawn along, in its own space: its drawn mesh, else its way
// points, else straight between its stations.
std::vector<Vec2> PlainLine(const game::Track& track) {
  // The mesh points are returned without conversion, so the sprite has to sit on the track's own
  // object for them to be in the track's space.
  if (track.trackSprite && track.trackSprite->gameObject() == track.gameObject() &&
      track.trackSprite->mesh.points.size() >= 2)
    return track.trackSprite->mesh.points;
  const engine::Transform& self = track.transform();
  auto local = [&self](Vec2 world) {
    const engine::Vec3 p = self.InverseTransformPoint({world.x, world.y, 0});
    return Vec2{p.x, p.y};
  };
  std::vector<Vec2> line;
  // Way points and station positions are in world space and go through local(). With neither, the
  // line stays empty: it cannot be hit, and GivePath reports that no path can be made.
  if (track.trackSteps.size() >= 2) {
    for (const Vec2 step : track.trackSteps) line.push_back(local(step));
  } else if (track.connectedSite0 && track.connectedSite1) {
    const engine::Vec3 a = track.connectedSite0->transform().position(),
                       b = track.connectedSite1->transform().position();
    line = {local({a.x, a.y}), local({b.x, b.y})};
  }
  return line;
}

// Every rail in full view, built or not, so that the author sees what is edited.
void ShowTrack(game::Track& track) {
  if (track.trackSprite) {
    track.trackSprite->SetEnabled(true);
    track.trackSprite->materialColor = {1, 1, 1, 1};
  }
  for (const auto& piece : track.objectsAppearWithTrack)
    if (piece) piece->color = {1, 1, 1, 1};
}

engine::DrawCommand Square(Vec2 at, float size, engine::Color color) {
  engine::DrawCommand c;
  c.kind = engine::DrawCommand::Kind::Rect;
  c.x = at.x;
  c.y = at.y;
  c.w = c.h = size;
  c.color = color;
  return c;
}

engine::DrawCommand Line(std::vector<Vec2> points, float thickness, engine::Color color) {
  engine::DrawCommand c;
  c.kind = engine::DrawCommand::Kind::Polyline;
  c.points = std::move(points);
  c.thickness = thickness;
  c.color = color;
  return c;
}

engine::DrawCommand TextLine(std::string text, float y, float size, engine::Color color) {
  engine::DrawCommand c;
  c.kind = engine::DrawCommand::Kind::Text;
  c.text = std::move(text);
  c.x = 640;
  c.y = y;
  c.w = 1260;
  c.h = size + 8;
  c.fontSize = size;
  c.align = engine::DrawCommand::Align::Left;
  c.outline = true;
  c.color = color;
  return c;
}

}  // namespace

EditSession::EditSession(std::string sceneFile, std::string saveTo)
    : sceneFile_(std::move(sceneFile)), saveTo_(std::move(saveTo)) {}

void EditSession::Begin() {
  // A time scale of zero stops scaled game time, so the scene holds still while it is edited.
  engine::Time::timeScale = 0;
  tracks_.clear();
  for (game::Track* track : engine::FindObjectsOfType<game::Track>()) {
    ShowTrack(*track);
    EditedTrack edited;
    edited.track = engine::Ref<game::Track>(track);
    edited.objectPath = ObjectPath(*track->gameObject());
    tracks_.push_back(std::move(edited));
  }
  // The first track is the fallback; the loop below prefers the first one that has a path, since
  // that can be edited at once.
  if (!tracks_.empty()) selected_ = 0;
  for (std::size_t i = 0; i < tracks_.size(); ++i)
    if (CreatorOf(tracks_[i])) {
      selected_ = static_cast<int>(i);
      break;
    }
  Say(tracks_.empty() ? "this scene has no tracks to edit"
                      : std::to_string(tracks_.size()) + " tracks; selected " + tracks_[selected_].objectPath);
}

// Looked up on each call and not stored, because GivePath can add the component later. Null means
// that the track is gone or has no path yet.
game::PathCreator* EditSession::CreatorOf(const EditedTrack& edited) const {
  return edited.track ? edited.track->GetComponent<game::PathCreator>() : nullptr;
}

// Null when nothing is selected or the selected track no longer exists, so callers need a single
// check.
EditSession::EditedTrack* EditSession::Selected() {
  if (selected_ < 0 || selected_ >= static_cast<int>(tracks_.size()) || !tracks_[selected_].track) return nullptr;
  return &tracks_[selected_];
}

// Goes from screen to world to the track's own space, with z set to 0 on the way because paths are
// flat. Without a camera or a track the point comes back unchanged.
Vec2 EditSession::ToLocal(const EditedTrack& edited, Vec2 screen) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera || !edited.track) return screen;
  const engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  const engine::Vec3 local = edited.track->transform().InverseTransformPoint({world.x, world.y, 0});
  return {local.x, local.y};
}

Vec2 EditSession::ToScreen(const EditedTrack& edited, Vec2 local) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera || !edited.track) return local;
  const engine::Vec3 world = edited.track->transform().TransformPoint({local.x, local.y, 0});
  const engine::Vec3 screen = camera->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

// Turns a reach in pixels into world units, so a handle is equally easy to hit at any zoom. A
// reach of 10 pixels at 100 pixels a unit would be 0.1 units.
float EditSession::PickRadius() const {
  const engine::Camera* camera = engine::Camera::main();
  return camera ? kPickPixels / camera->PixelsPerUnit() : kPickPixels;
}

// Returns the index of the track hit, or -1. `handle` receives the point's index, or stays -1 when
// the hit was on the line between points.
int EditSession::TrackAt(Vec2 screen, int* handle) const {
  const float radius = PickRadius();
  *handle = -1;
  // The selected track first, so that its handles win where tracks meet at a station.
  std::vector<int> order;
  if (selected_ >= 0) order.push_back(selected_);
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i)
    if (i != selected_) order.push_back(i);
  for (int i : order)
    if (const auto* creator = CreatorOf(tracks_[i])) {
      const int picked = PickHandle(creator->path, ToLocal(tracks_[i], screen), radius, creator->displayControlPoints);
      if (picked >= 0) {
        *handle = picked;
        return i;
      }
    }
  // Reached when no track had a handle in reach, so a handle of another track beats even the
  // selected track's curve. A track without a path can be hit along its plain line.
  for (int i : order) {
    if (!tracks_[i].track) continue;
    const Vec2 at = ToLocal(tracks_[i], screen);
    if (const auto* creator = CreatorOf(tracks_[i])) {
      if (PickSegment(creator->path, at, radius) >= 0) return i;
    } else if (DistanceToLine(PlainLine(*tracks_[i].track), at) <= radius) {
      return i;
    }
  }
  return -1;
}

void EditSession::Handle(const EditInput& input) {
  switch (input.kind) {
    case EditInput::Kind::Down:
      PointerDown(input);
      break;
    case EditInput::Kind::Move:
      if (dragTrack_ >= 0 && tracks_[dragTrack_].track) {
        // The exchange sets the flag and gives its old value, so the path is stored once, at the
        // first move. The whole drag is then one undo step, and a press without a move adds none.
        if (!std::exchange(dragRemembered_, true)) Remember(dragTrack_);
        EditedTrack& edited = tracks_[dragTrack_];
        CreatorOf(edited)->path.MovePoint(dragPoint_, ToLocal(edited, input.screen));
        Regenerate(edited);
      }
      break;
    case EditInput::Kind::Up:
      // The point was placed by the last move; the release reports where it is and ends the drag,
      // without using its own position.
      if (dragTrack_ >= 0 && tracks_[dragTrack_].track) {
        const auto* creator = CreatorOf(tracks_[dragTrack_]);
        const Vec2 p = creator->path[dragPoint_];
        Say(ShortName(tracks_[dragTrack_].objectPath) + ": point " + std::to_string(dragPoint_) + " now at " +
            Coordinates(p));
      }
      dragTrack_ = dragPoint_ = -1;
      break;
    case EditInput::Kind::Key:
      Key(input);
      break;
  }
}

void EditSession::PointerDown(const EditInput& input) {
  // A press never continues an earlier drag: its point may have moved to another index.
  dragTrack_ = dragPoint_ = -1;
  dragRemembered_ = false;
  int handle = -1;
  const int hit = TrackAt(input.screen, &handle);
  // Deleting is tested before adding, so Ctrl+Shift deletes. It works on whichever track was hit,
  // and a press that misses every anchor changes nothing, the selection included.
  if (input.ctrl || input.secondary) {
    if (hit < 0 || handle < 0 || handle % 3 != 0) return;
    selected_ = hit;
    EditedTrack& edited = tracks_[hit];
    auto& path = CreatorOf(edited)->path;
    // Copied by hand and not through Remember, because DeleteSegment may refuse and a refused
    // deletion must not leave an undo step.
    const game::PathT before = path;
    if (!path.DeleteSegment(handle)) {
      Say(ShortName(edited.objectPath) + ": a path keeps at least one segment (two when closed)");
      return;
    }
    undo_.push_back({hit, before});
    Regenerate(edited);
    Say(ShortName(edited.objectPath) + ": anchor " + std::to_string(handle) + " deleted");
    return;
  }
  if (input.shift) {
    // Adding works on the selected track, whatever lies under the pointer, so a new segment can
    // end on top of another track.
    EditedTrack* edited = Selected();
    game::PathCreator* creator = edited ? CreatorOf(*edited) : nullptr;
    if (!creator) {
      Say("select a track with a path first (P gives a plain track one)");
      return;
    }
    Remember(selected_);
    const Vec2 at = ToLocal(*edited, input.screen);
    // A press on the selected curve splits the segment there; anywhere else the path gets a new
    // segment to that point.
    const int segment = PickSegment(creator->path, at, PickRadius());
    if (segment >= 0) {
      creator->path.SplitSegment(at, segment);
      Say(ShortName(edited->objectPath) + ": segment " + std::to_string(segment) + " split");
    } else {
      creator->path.AddSegment(at);
      Say(ShortName(edited->objectPath) + ": segment added, " + std::to_string(creator->path.NumSegments()) +
          " segments");
    }
    Regenerate(*edited);
    return;
  }
  if (hit < 0) return;
  // Choosing another track and grabbing its handle can happen in one press, as the drag below
  // starts either way.
  if (hit != selected_) {
    selected_ = hit;
    Say("selected " + tracks_[hit].objectPath + (CreatorOf(tracks_[hit]) ? "" : " (no path: P gives it one)"));
  }
  if (handle >= 0) {
    dragTrack_ = hit;
    dragPoint_ = handle;
  }
}

// Save, escape, undo and tab come first because they work without a selected track; the keys after
// them need one.
void EditSession::Key(const EditInput& input) {
  if (input.key == "s" && input.ctrl) {
    Save();
    return;
  }
  if (input.key == "escape") {
    // Escape changes no state here; it just puts up the warning.
    Say("edits not saved: Ctrl+S saves them, Escape again leaves without saving");
    return;
  }
  if (input.key == "z" && input.ctrl) {
    Undo();
    return;
  }
  if (input.key == "tab") {
    if (tracks_.empty()) return;
    // Wraps around: with 3 tracks, 2 is followed by 0. A selection of -1 moves to 0.
    selected_ = (selected_ + 1) % static_cast<int>(tracks_.size());
    Say("selected " + tracks_[selected_].objectPath);
    return;
  }
  EditedTrack* edited = Selected();
  if (!edited) return;
  game::PathCreator* creator = CreatorOf(*edited);
  const std::string name = ShortName(edited->objectPath);
  if (input.key == "p") {
    if (creator) {
      Say(name + " has a path already");
      return;
    }
    GivePath(*edited);
    return;
  }
  if (!creator) {
    if (input.key == "c" || input.key == "a") Say(name + " has no path (P gives it one)");
    return;
  }
  // Stored before the switch, because turning on closing or automatic control points can change
  // points as well as the flag.
  if (input.key == "c" || input.key == "a") Remember(selected_);
  if (input.key == "c") {
    creator->path.SetIsClosed(!creator->path.isClosed);
    Regenerate(*edited);
    Say(name + (creator->path.isClosed ? ": closed" : ": open"));
  } else if (input.key == "a") {
    creator->path.SetAutoSetControlPoints(!creator->path.autoSetControlPoints);
    Regenerate(*edited);
    Say(name + (creator->path.autoSetControlPoints ? ": control points placed automatically"
                                                   : ": control points free to drag"));
  }
}

// Keeps a full copy of the path with its flags, so undoing is a plain assignment. It must run
// before the change. A track without a path adds no step.
void EditSession::Remember(int track) {
  if (const auto* creator = CreatorOf(tracks_[track])) undo_.push_back({track, creator->path});
}

void EditSession::Undo() {
  // The restored path may have fewer points, so a drag that is still going on must not keep its
  // index.
  dragTrack_ = dragPoint_ = -1;
  while (!undo_.empty()) {
    Before before = std::move(undo_.back());
    undo_.pop_back();
    EditedTrack& edited = tracks_[before.track];
    game::PathCreator* creator = CreatorOf(edited);
    // A step whose track or path is gone is dropped, and the next older one is tried, so one key
    // press still undoes something if it can.
    if (!creator) continue;
    creator->path = std::move(before.path);
    selected_ = before.track;
    Regenerate(edited);
    Say(ShortName(edited.objectPath) + ": undone");
    return;
  }
  Say("nothing to undo");
}

void EditSession::GivePath(EditedTrack& edited) {
  game::Track& track = *edited.track;
  game::PathT path;
  try {
    // PathThrough throws for fewer than two points. Nothing has been added to the object by then,
    // so a failure leaves the track as it was.
    path = PathThrough(PlainLine(track));
  } catch (const std::invalid_argument& e) {
    Say(ShortName(edited.objectPath) + ": cannot make a path: " + e.what());
    return;
  }
  engine::GameObject& object = *track.gameObject();
  // Read before the rail creator wakes and rebuilds the mesh at its default width.
  const float width = track.trackSprite ? track.trackSprite->mesh.width : 0.3f;
  // The path is set before the RailCreator is added, since that one builds its mesh when it wakes.
  // GivePath stores no undo step: undo restores earlier paths but does not take the components
  // away.
  object.AddComponent<game::PathCreator>()->path = path;
  auto* rails = object.AddComponent<game::RailCreator>();
  rails->spacing = 0.25f;
  rails->roadWidth = width;
  // Tells the save that the file's entry has no such components yet and must gain them.
  edited.newPath = true;
  Regenerate(edited);
  Say(ShortName(edited.objectPath) + ": now drawn as a path of " + std::to_string(path.NumPoints()) + " points");
}

// Has to follow every change of a path, as it brings the drawn rails, the pieces and the way
// points back in line with it. Callers make sure that the track has a PathCreator, and Save relies
// on this for each track marked dirty.
void EditSession::Regenerate(EditedTrack& edited) {
  game::Track& track = *edited.track;
  if (auto* rails = track.GetComponent<game::RailCreator>()) rails->UpdateRoad();
  // Pieces the file placed by hand give way to pieces laid along the path; the save drops them.
  for (const auto& piece : track.objectsAppearWithTrack) {
    if (!piece) continue;
    const std::string& name = piece->gameObject()->name();
    // The save drops pieces from the entry's own children by name, so just the track's direct
    // children are noted, each name once. A piece that sits elsewhere is destroyed in the scene
    // but not listed.
    if (piece->transform().parent() == &track.transform() &&
        std::find(edited.removedChildren.begin(), edited.removedChildren.end(), name) == edited.removedChildren.end())
      edited.removedChildren.push_back(name);
    engine::Destroy(piece->gameObject());
  }
  // Both lists must be empty before Awake runs, or the old pieces and way points would stand in
  // for those of the new path.
  track.objectsAppearWithTrack.clear();
  track.trackSteps.clear();
  // The track's own set-up samples its way points and lays its pieces from the path.
  track.Awake();
  // Needed after Awake, so that the newly laid pieces are shown in full too.
  ShowTrack(track);
  // `dirty` picks the tracks to write; `pending_` answers for the session as a whole whether
  // anything is unsaved.
  edited.dirty = true;
  pending_ = true;
}

// Gathers the dirty tracks, reads the scene file afresh, patches its text and writes it to
// saveTo_. A failure at any stage returns before the marks are cleared, so the same edits can be
// saved again.
bool EditSession::Save() {
  std::vector<TrackEdit> edits;
  for (const EditedTrack& edited : tracks_) {
    if (!edited.dirty || !edited.track) continue;
    TrackEdit edit;
    edit.objectPath = edited.objectPath;
    edit.path = CreatorOf(edited)->path;
    edit.newPath = edited.newPath;
    // The type as the track itself reports it, because the entry's fields are filed under that
    // name.
    edit.trackType = std::string(edited.track->TypeName());
    if (const auto* rails = edited.track->GetComponent<game::RailCreator>()) {
      edit.spacing = rails->spacing;
      edit.roadWidth = rails->roadWidth;
    }
    edit.removedChildren = edited.removedChildren;
    edits.push_back(std::move(edit));
  }
  // Each failure is counted and its reason kept, apart from the message, which TakeMessages may
  // already have handed on.
  auto fail = [this](const std::string& why) {
    ++failedSaves_;
    lastSaveError_ = "not saved: " + why;
    Say(lastSaveError_);
    return false;
  };
  const auto text = engine::Files::ReadText(sceneFile_);
  if (!text) return fail(sceneFile_ + ": cannot be read");
  std::string error;
  const auto patched = PatchSceneText(*text, edits, &error);
  if (!patched) return fail(sceneFile_ + ": " + error);
  // Cleared so that an error left over from an earlier call is not reported as the reason for this
  // one.
  errno = 0;
  if (!engine::Files::WriteAtomic(saveTo_, *patched))
    return fail(saveTo_ + ": cannot be written: " + (errno ? std::strerror(errno) : "the write failed"));
  // Once the scene file itself holds the paths, the next save starts from them.
  std::error_code ignored;
  // When saving to another file the marks stay: the scene file is still unedited, so the next save
  // has to write every edit again. If the two paths cannot be compared, the call gives false and
  // the marks stay too.
  if (std::filesystem::equivalent(sceneFile_, saveTo_, ignored))
    for (EditedTrack& edited : tracks_) edited.dirty = edited.newPath = false, edited.removedChildren.clear();
  // Either way the edits are now on disk, so nothing counts as unsaved.
  pending_ = false;
  Say("saved " + std::to_string(edits.size()) + (edits.size() == 1 ? " track" : " tracks") + " to " + saveTo_);
  return true;
}

// Lets a caller aim at a path point by track and index. It gives nothing for an unknown track, a
// track without a path or an index outside the path.
std::optional<Vec2> EditSession::HandleScreenPoint(const std::string& objectPath, int index) const {
  for (const EditedTrack& edited : tracks_) {
    if (edited.objectPath != objectPath) continue;
    const auto* creator = CreatorOf(edited);
    if (!creator || index < 0 || index >= creator->path.NumPoints()) return std::nullopt;
    return ToScreen(edited, creator->path[index]);
  }
  return std::nullopt;
}

bool EditSession::unsaved() const { return pending_; }

// The status line shows the latest message, while the queue keeps all of them until they are
// taken.
void EditSession::Say(std::string line) {
  status_ = line;
  messages_.push_back(std::move(line));
}

// Hands over the queued messages and leaves an empty list, so each is delivered once.
std::vector<std::string> EditSession::TakeMessages() { return std::exchange(messages_, {}); }

void EditSession::DrawOverlay(engine::DisplayList& list) const {
  const engine::Camera* camera = engine::Camera::main();
  const float ppu = camera ? camera->PixelsPerUnit() : 1;
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
    const EditedTrack& edited = tracks_[i];
    if (!edited.track) continue;
    const bool selected = i == selected_;
    const auto* creator = CreatorOf(edited);
    if (!creator) {
      std::vector<Vec2> line;
      for (const Vec2 p : PlainLine(*edited.track)) line.push_back(ToScreen(edited, p));
      list.commands.push_back(Line(std::move(line), selected ? 3.f : 2.f,
                                   selected ? engine::Color{1, 1, 0, 0.9f} : engine::Color{1, 1, 1, 0.5f}));
      continue;
    }
    const game::PathT& path = creator->path;
    // Such a path cannot be walked segment by segment, so neither its curve nor its handles are
    // drawn.
    if (!path.Problem().empty()) continue;
    for (int s = 0; s < path.NumSegments(); ++s) {
      const auto p = path.GetPointsInSegment(s);
      std::vector<Vec2> curve;
      // 25 points make 24 chords; k runs to 24 so that the curve reaches its end anchor.
      for (int k = 0; k <= 24; ++k)
        curve.push_back(ToScreen(edited, game::Bezier::EvaluateCubic(p[0], p[1], p[2], p[3], k / 24.f)));
      list.commands.push_back(
          Line(std::move(curve), selected ? 3.f : 2.f, selected ? creator->selectedSegmentCol : creator->segmentCol));
    }
    // Handles are drawn for the selected track alone, which keeps a scene with many tracks
    // readable.
    if (!selected) continue;
    const float controlAlpha = path.autoSetControlPoints ? 0.45f : 1.f;
    if (creator->displayControlPoints) {
      for (int i2 = 0; i2 < path.NumPoints(); ++i2) {
        if (i2 % 3 == 0) continue;
        // Control 1 belongs to anchor 0, and control 2 to anchor 3. On a closed path the last
        // control's anchor would lie past the end of the list, so LoopIndex brings it round to the
        // first.
        const int anchor = (i2 % 3 == 1) ? i2 - 1 : path.LoopIndex(i2 + 1);
        engine::Color color = creator->controlCol;
        color.a *= controlAlpha;
        list.commands.push_back(Line({ToScreen(edited, path[anchor]), ToScreen(edited, path[i2])}, 1.5f, color));
        // Diameters are in world units and scaled to pixels, with a lower limit so they stay
        // visible when zoomed out: 0.05 units at 100 pixels a unit would be 5, so 9 is used.
        list.commands.push_back(
            Square(ToScreen(edited, path[i2]), std::max(creator->controlDiameter * ppu, 9.f), color));
      }
    }
    // Anchors are added after the controls, and a step of 3 visits no other points.
    for (int a = 0; a < path.NumPoints(); a += 3)
      list.commands.push_back(
          Square(ToScreen(edited, path[a]), std::max(creator->anchorDiameter * ppu, 13.f), creator->anchorCol));
  }
  // The size of 0 is a placeholder, since the band is not square and gets its width and height
  // below. It goes in ahead of the text that it backs.
  engine::DrawCommand band = Square({640, 681}, 0, {0.1f, 0.1f, 0.15f, 0.75f});
  band.w = 1280;
  band.h = 78;
  list.commands.push_back(band);
  list.commands.push_back(TextLine(status_, 656, 18, {1, 1, 0.6f, 1}));
  list.commands.push_back(TextLine(kHelp[0], 683, 15, {1, 1, 1, 1}));
  list.commands.push_back(TextLine(kHelp[1], 704, 15, {1, 1, 1, 1}));
}

}  // namespace app
