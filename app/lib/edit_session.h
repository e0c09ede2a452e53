#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/display_list.h"
#include "game/projects/path.h"

namespace game {
class PathCreator;
class Track;
}  // namespace game

namespace app {

// One input to the track editor, from the window or from a script.
struct EditInput {
  enum class Kind { Down, Move, Up, Key };
  Kind kind = Kind::Move;
  engine::Vec2 screen;     // the pointer, in display pixels (1280 x 720, origin top-left)
  bool secondary = false;  // the right button
  bool shift = false, ctrl = false;
  std::string key;  // Key: a letter ("c", "a", "p", "s", "z") or "tab"
};

// Edits the tracks of a loaded level: drags the points of their paths, adds, splits and deletes
// segments, closes and opens paths, switches automatic control points, gives a plain track a
// path, and writes the edited paths back into the scene file. The level stands still meanwhile.
class EditSession {
 public:
  // `sceneFile` is the file the level was loaded from; saves are written to `saveTo`.
  EditSession(std::string sceneFile, std::string saveTo);

  // After the level's first frame: finds its tracks, shows every rail and stops the level's clock.
  void Begin();
  void Handle(const EditInput& input);
  // Handles, the selected track and the help and status lines, over the level's own picture.
  void DrawOverlay(engine::DisplayList& list) const;

  // Where point `index` of the named track's path is on screen; nothing when there is none.
  std::optional<engine::Vec2> HandleScreenPoint(const std::string& objectPath, int index) const;
  // Edits not written to the scene file yet.
  bool unsaved() const;

  // Writes the edited tracks into the scene file's text; false with the reason in status().
  bool Save();
  const std::string& status() const { return status_; }
  // Every status line since the last call, for a headless run to print.
  std::vector<std::string> TakeMessages();
  int failedSaves() const { return failedSaves_; }
  const std::string& lastSaveError() const { return lastSaveError_; }

  // The screen's pick radius for handles and curves, in pixels.
  static constexpr float kPickPixels = 12;

 private:
  struct EditedTrack {
    engine::Ref<game::Track> track;
    std::string objectPath;
    bool dirty = false;
    bool newPath = false;  // the file has no path for it yet
    std::vector<std::string> removedChildren;
  };

  EditedTrack* Selected();
  game::PathCreator* CreatorOf(const EditedTrack& edited) const;
  engine::Vec2 ToLocal(const EditedTrack& edited, engine::Vec2 screen) const;
  engine::Vec2 ToScreen(const EditedTrack& edited, engine::Vec2 local) const;
  float PickRadius() const;
  // The track under the pointer: a handle first, else a curve or line.
  int TrackAt(engine::Vec2 screen, int* handle) const;
  void PointerDown(const EditInput& input);
  void Key(const EditInput& input);
  void GivePath(EditedTrack& edited);
  // The rails, way points and pieces follow the path again.
  void Regenerate(EditedTrack& edited);
  void Say(std::string line);
  // Keeps the track's path as it is now for Ctrl+Z.
  void Remember(int track);
  void Undo();

  std::string sceneFile_, saveTo_;
  std::vector<EditedTrack> tracks_;
  int selected_ = -1;
  int dragTrack_ = -1, dragPoint_ = -1;
  bool dragRemembered_ = false;
  struct Before {
    int track;
    game::PathT path;
  };
  std::vector<Before> undo_;
  std::string status_;
  std::vector<std::string> messages_;
  int failedSaves_ = 0;
  std::string lastSaveError_;
  bool pending_ = false;
};

}  // namespace app
