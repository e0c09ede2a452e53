/*
 * Opens a scene for editing its tracks, from a script or in a window, and turns the outcome into
 * an exit code. RunEdit checks the scene argument and the script first, runs one frame through
 * SimRunner, and then hands an EditSession to RunScript or RunWindow. Both feed it EditInput
 * values, hold timeScale at 0 while they tick the runtime, and print its messages after each
 * round.
 */
#include "app/lib/edit_command.h"

#include <algorithm>
#include <chrono>
#include <iostream>

#include "app/lib/edit_script.h"
#include "app/lib/edit_session.h"
#include "app/lib/game_setup.h"
#include "app/lib/sdl_window.h"
#include "app/lib/sim_runner.h"
#include "engine/core/error.h"
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace app {
namespace {

constexpr float kFrame = 1.f / 60;

void Print(EditSession& session) {
  for (const std::string& line : session.TakeMessages()) std::cout << "edit: " << line << "\n";
  // Flushed so that the lines show up at once even when stdout is a pipe.
  std::cout << std::flush;
}

// Stops at the first action that cannot be aimed; the actions before it have already been carried
// out.
bool RunScript(EditSession& session, const std::vector<EditAction>& actions, std::string* error) {
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const EditAction& action = actions[i];
    EditInput input = action.input;
    // Keys need no position; for the rest, the action's point is turned into the screen
    // coordinates the session takes.
    if (input.kind != EditInput::Kind::Key) {
      switch (action.space) {
        case EditAction::Space::Screen:
          input.screen = action.point;
          break;
        case EditAction::Space::World: {
          const engine::Camera* camera = engine::Camera::main();
          if (!camera) {
            engine::SetError(error, "action " + std::to_string(i) + ": the scene has no camera to aim through");
            return false;
          }
          const engine::Vec3 p = camera->WorldToScreenPoint({action.point.x, action.point.y, 0});
          input.screen = {p.x, p.y};
          break;
        }
        case EditAction::Space::Handle: {
          // Looked up when the action's turn comes, so the point is found where earlier actions
          // have left it.
          const auto at = session.HandleScreenPoint(action.track, action.handle);
          if (!at) {
            engine::SetError(error, "action " + std::to_string(i) + ": '" + action.track + "' has no path point " +
                                        std::to_string(action.handle));
            return false;
          }
          input.screen = *at;
          break;
        }
      }
    }
    session.Handle(input);
    // A click is the action's own event and then a release at the same point, with no tick between
    // them.
    if (action.click) {
      input.kind = EditInput::Kind::Up;
      session.Handle(input);
    }
    // A frame between actions, as in the window: pieces laid aside are gone before the next.
    engine::Time::timeScale = 0;
    // A fixed step, not the clock, so a script does not depend on the machine's speed.
    engine::Runtime::Current().Tick(kFrame);
    Print(session);
  }
  // A failed save does not stop the actions after it, but it makes the whole script fail.
  if (session.failedSaves() > 0) {
    engine::SetError(error, session.lastSaveError());
    return false;
  }
  return true;
}

// An empty name marks a key that RunWindow skips. Escape is not here because it is handled through
// backRequested.
std::string KeyName(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_c:
      return "c";
    case SDLK_a:
      return "a";
    case SDLK_p:
      return "p";
    case SDLK_s:
      return "s";
    case SDLK_z:
      return "z";
    case SDLK_TAB:
      return "tab";
    default:
      return "";
  }
}

bool RunWindow(EditSession& session, const DataFolders& data, std::string* error) {
  WindowOptions options;
  options.title = "Railbuddies track editor";
  options.canvas.artDir = data.art().string();
  auto window = SdlWindow::Open(options, error);
  if (!window) return false;
  engine::DisplayList list;
  auto last = std::chrono::steady_clock::now();
  bool warnedUnsaved = false;
  for (;;) {
    const WindowInput& input = window->PollInput();
    if (input.quitRequested) break;
    if (input.backRequested) {
      // One Escape with edits not saved only warns; a second leaves.
      if (!session.unsaved() || warnedUnsaved) break;
      warnedUnsaved = true;
      session.Handle({EditInput::Kind::Key, {}, false, false, false, "escape"});
    }
    for (const InputSample& sample : input.samples) {
      EditInput edit;
      edit.screen = sample.position;
      // The modifier state is that of the whole poll, shared by its pointer samples; key presses
      // carry their own.
      edit.shift = input.shiftHeld;
      edit.ctrl = input.ctrlHeld;
      if (sample.kind == InputSample::Kind::MouseMove) {
        edit.kind = EditInput::Kind::Move;
      } else if (sample.kind == InputSample::Kind::MouseButton && sample.code <= 1) {
        edit.kind = sample.down ? EditInput::Kind::Down : EditInput::Kind::Up;
        edit.secondary = sample.code == 1;
      } else {
        continue;
      }
      session.Handle(edit);
    }
    for (const KeyPress& key : input.keyPresses) {
      const std::string name = KeyName(key.sym);
      if (!name.empty()) session.Handle({EditInput::Kind::Key, {}, false, key.shift, key.ctrl, name});
    }
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine::Time::timeScale = 0;  // the level stands still while it is edited
    // A stall counts as at most a quarter of a second: 2 s becomes 0.25.
    engine::Runtime::Current().Tick(std::clamp(dt, 0.f, 0.25f));
    engine::BuildDisplayList(engine::Camera::main(), engine::Screen::width, engine::Screen::height, list);
    // The overlay comes after the level's own list is built, so that it is drawn over the level.
    session.DrawOverlay(list);
    window->Present(list);
    Print(session);
  }
  return true;
}

}  // namespace

int RunEdit(const CliOptions& options) {
  const DataFolders data = ResolveDataFolders(options.dataDir);
  std::string error;
  if (!SceneArgumentExists(options.scene, data, &error)) {
    std::cerr << "edit: " << error << "\n";
    return 2;
  }
  // Unset means no script was given; a script with no actions still counts as one and opens no
  // window.
  std::optional<std::vector<EditAction>> script;
  if (!options.script.empty()) {
    script = LoadEditScript(options.script, &error);
    if (!script) {
      std::cerr << "edit: " << error << "\n";
      return 2;
    }
  } else if (!SdlWindow::DisplayAvailable()) {
    std::cerr << "edit: no display found; give --script FILE to edit without one\n";
    return 2;
  }
  const std::string sceneFile = SceneFilePath(options.scene, data);
  const std::string saveTo = options.out.empty() ? sceneFile : options.out;
  // One frame sets the level up (workers spawned, tracks shown or hidden) as a player first sees
  // it; the editor takes over from there, in the headless run's own saved data and offline.
  SimSettings settings;
  settings.scene = options.scene;
  settings.seconds = kFrame;
  SimRunner runner(settings, data);
  const bool ok = runner.RunAndThen(
      [&](std::string* why) {
        // Made inside the callback, so the session starts once the scene is set up and is gone
        // before RunAndThen returns.
        EditSession session(sceneFile, saveTo);
        session.Begin();
        Print(session);
        return script ? RunScript(session, *script, why) : RunWindow(session, data, why);
      },
      &error);
  if (!ok) {
    std::cerr << "edit: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace app
