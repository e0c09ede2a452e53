/*
 * Owns the SDL window, its renderer and canvas, and turns SDL events into one WindowInput per
 * poll. PollInput clears the per-frame flags, drains the queue and hands mouse, finger and key
 * events to their handlers, which update summary flags and append samples in order of arrival.
 * Present draws a list and remembers its logical size, which WindowToLogical then uses to map
 * later positions. Held buttons and fingers are kept outside the per-frame state, so they last
 * from one poll to the next.
 */
#include "app/lib/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/error.h"

namespace app {
namespace {

// One mask for starting and stopping: SDL counts starts per subsystem, so each successful init
// needs a matching quit.
constexpr std::uint32_t kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// A variable that is set but empty counts as not named.
bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Drivers that open a "window" nobody can see. SDL falls back to them when no display is
// reachable; unless someone asked for one by name, a player would wait in front of nothing.
bool DrawsNowhere(const char* driver) {
  const std::string name = driver ? driver : "";
  return name == "offscreen" || name == "dummy";
}

// SDL_GetHint also looks at the environment variable of that name, so a driver chosen in either
// way counts as asked for.
bool DriverRequested() {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return hint && *hint;
}

// SDL numbers the middle button before the right one; the samples put the right one at 1 and the
// middle at 2. Other buttons give nothing and are ignored.
std::optional<int> ButtonIndex(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return std::nullopt;
  }
}

// Maps just the keys listed here; both Enter keys become Return. Letters yield nothing, and typed
// characters arrive as Text samples instead.
std::optional<engine::KeyCode> KeyOf(SDL_Keycode key) {
  using engine::KeyCode;
  switch (key) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Starts the video system as a trial and stops it again at once. The counted init means that a
// window already open keeps its own hold on the subsystems.
bool SdlWindow::DisplayAvailable() {
  if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) return false;
  if (SDL_InitSubSystem(kSubsystems) != 0) return false;
  SDL_QuitSubSystem(kSubsystems);
  return true;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string* error) {
  // Reads SDL_GetError right away, before clean-up calls into SDL can replace the message.
  auto fail = [error](const std::string& what) {
    engine::SetError(error, what + ": " + SDL_GetError());
    return nullptr;
  };
  if (SDL_InitSubSystem(kSubsystems) != 0) return fail("cannot start the video system");
  if (DrawsNowhere(SDL_GetCurrentVideoDriver()) && !DriverRequested()) {
    // The message names the driver, so it has to be built before the subsystems are stopped.
    engine::SetError(error,
                     std::string("no display found (DISPLAY and WAYLAND_DISPLAY reach no screen); SDL chose its '") +
                         SDL_GetCurrentVideoDriver() + "' driver, which shows nothing)");
    SDL_QuitSubSystem(kSubsystems);
    return nullptr;
  }
  // From here the destructor gives the subsystems back.
  std::unique_ptr<SdlWindow> self(new SdlWindow());
  self->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  // On this and the later failures the message is made first; then self is destroyed and releases
  // whatever was already created.
  if (!self->window_) return fail("cannot open a window");
  self->renderer_.reset(
      SDL_CreateRenderer(self->window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  // Without an accelerated renderer the window still works with the software one.
  if (!self->renderer_) self->renderer_.reset(SDL_CreateRenderer(self->window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!self->renderer_) return fail("cannot make a renderer");
  self->canvas_ = std::make_unique<SdlCanvas>(self->renderer_.get(), options.canvas);
  return self;
}

// Takes things down in reverse order of creation: the canvas uses the renderer, and the renderer
// belongs to the window. The explicit resets matter because members would otherwise be destroyed
// after this body, when the video system has already been stopped.
SdlWindow::~SdlWindow() {
  canvas_.reset();
  renderer_.reset();
  window_.reset();
  SDL_QuitSubSystem(kSubsystems);
}

// Scales window coordinates to renderer pixels, then undoes the letterbox. A 1280-wide window with
// 2560 pixels of output has a density of 2, so x = 100 becomes 200 before the letterbox step. A
// window of size 0 uses a density of 1 instead of dividing by zero.
engine::Vec2 SdlWindow::WindowToLogical(float x, float y) const {
  // Window coordinates differ from renderer pixels on high-density screens.
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  const float densityX = windowWidth > 0 ? static_cast<float>(outputWidth) / windowWidth : 1;
  const float densityY = windowHeight > 0 ? static_cast<float>(outputHeight) / windowHeight : 1;
  const Letterbox box = Letterbox::Fit(logicalWidth_, logicalHeight_, outputWidth, outputHeight);
  return box.ToLogical({x * densityX, y * densityY});
}

void SdlWindow::OnMouseButton(const SDL_MouseButtonEvent& event) {
  const auto button = ButtonIndex(event.button);
  if (!button) return;
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  const engine::Vec2 position = WindowToLogical(static_cast<float>(event.x), static_cast<float>(event.y));
  // Just the primary button drives the pointer summary. A click that starts and ends within one
  // poll leaves both pointerDown and pointerUp set.
  if (*button == 0) {
    input_.pointer = position;
    buttonHeld_ = down;
    (down ? input_.pointerDown : input_.pointerUp) = true;
  }
  // Touch copies stop here: they have updated the summary, but the samples already get the touch
  // itself from OnFinger.
  if (event.which == SDL_TOUCH_MOUSEID) return;
  InputSample move;
  move.kind = InputSample::Kind::MouseMove;
  move.position = position;
  Add(move);
  InputSample press;
  press.kind = InputSample::Kind::MouseButton;
  press.position = position;
  press.code = *button;
  press.down = down;
  Add(press);
}

// Gives each touch a small id for as long as it is held, then updates its entry in the finger list
// and adds a Touch sample.
void SdlWindow::OnFinger(const SDL_TouchFingerEvent& event) {
  auto held = std::find_if(held_.begin(), held_.end(),
                           [&](const HeldFinger& f) { return f.touch == event.touchId && f.finger == event.fingerId; });
  if (held == held_.end()) {
    if (event.type != SDL_FINGERDOWN) return;  // a touch that began before the window saw it
    // The lowest free number: with 0 and 1 held, lifting 0 lets the next finger take 0 while the
    // other stays 1.
    int id = 0;
    while (std::any_of(held_.begin(), held_.end(), [&](const HeldFinger& f) { return f.id == id; })) ++id;
    held = held_.insert(held_.end(), HeldFinger{event.touchId, event.fingerId, id});
  }
  // Copied out first, since erasing the element makes the iterator invalid.
  const int id = held->id;
  if (event.type == SDL_FINGERUP) held_.erase(held);

  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
  // SDL gives finger positions as fractions of the window, so 0.5 in a 1280-wide window is 640.
  const engine::Vec2 position = WindowToLogical(event.x * windowWidth, event.y * windowHeight);

  // Entries already lifted are passed over. A tap, lift and second tap within one poll therefore
  // give two entries with the same id, and the first keeps its up flag.
  auto finger =
      std::find_if(input_.fingers.begin(), input_.fingers.end(), [&](const Finger& f) { return f.id == id && !f.up; });
  if (finger == input_.fingers.end()) {
    Finger added;
    added.id = id;
    finger = input_.fingers.insert(input_.fingers.end(), added);
  }
  finger->position = position;
  // Stays set when a motion follows the touch in the same poll.
  finger->down = finger->down || event.type == SDL_FINGERDOWN;
  finger->up = event.type == SDL_FINGERUP;

  InputSample sample;
  sample.kind = InputSample::Kind::Touch;
  sample.position = position;
  sample.code = id;
  sample.phase = event.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                 : event.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                              : engine::TouchPhase::Moved;
  Add(sample);
}

// The shortcut flags and keyPresses take fresh presses of any key; the Key samples take just those
// that KeyOf knows, including releases and repeats.
void SdlWindow::OnKey(const SDL_KeyboardEvent& event) {
  if (event.type == SDL_KEYDOWN && !event.repeat) {
    if (event.keysym.sym == SDLK_ESCAPE) input_.backRequested = true;
    if (event.keysym.sym == SDLK_q && (event.keysym.mod & KMOD_CTRL)) input_.quitRequested = true;
    input_.keyPresses.push_back(
        {event.keysym.sym, (event.keysym.mod & KMOD_CTRL) != 0, (event.keysym.mod & KMOD_SHIFT) != 0});
  }
  const auto key = KeyOf(event.keysym.sym);
  if (!key) return;
  InputSample sample;
  sample.kind = InputSample::Kind::Key;
  sample.key = *key;
  // A held key's repeats become release-and-press, so a held Backspace keeps deleting.
  if (event.repeat) {
    sample.down = false;
    Add(sample);
  }
  sample.down = event.type == SDL_KEYDOWN;
  Add(sample);
}

// Returns a reference to the window's own state, which the next poll overwrites. The pointer
// position is not reset, so it keeps its last value when the mouse is still.
const WindowInput& SdlWindow::PollInput() {
  // Fingers lifted last frame go; the rest carry over with fresh flags.
  std::erase_if(input_.fingers, [](const Finger& f) { return f.up; });
  for (Finger& finger : input_.fingers) finger.down = false;
  input_.quitRequested = input_.backRequested = input_.resized = input_.focusLost = input_.focusGained = false;
  input_.minimized = input_.restored = false;
  input_.pointerDown = input_.pointerUp = false;
  input_.wheel = {};
  input_.samples.clear();
  input_.keyPresses.clear();

  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        input_.quitRequested = true;
        break;
      case SDL_WINDOWEVENT:
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            input_.resized = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input_.focusLost = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            input_.focusGained = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            input_.minimized = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            input_.restored = true;
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEMOTION: {
        input_.pointer = WindowToLogical(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        InputSample move;
        move.kind = InputSample::Kind::MouseMove;
        move.position = input_.pointer;
        Add(move);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        OnMouseButton(event.button);
        break;
      case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Flipped scrolling reports reversed signs; turning them back gives deltas one meaning on
        // every setup.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        const engine::Vec2 delta{event.wheel.preciseX * flip, event.wheel.preciseY * flip};
        // The summary adds up the whole poll, so steps of 1 and 0.5 give 1.5, while the samples
        // keep each step.
        input_.wheel = input_.wheel + delta;
        InputSample scroll;
        scroll.kind = InputSample::Kind::Scroll;
        scroll.position = delta;
        Add(scroll);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        OnFinger(event.tfinger);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        OnKey(event.key);
        break;
      case SDL_TEXTINPUT: {
        InputSample text;
        text.kind = InputSample::Kind::Text;
        // Copies the characters, as the next event reuses the buffer.
        text.text = event.text.text;
        Add(text);
        break;
      }
      default:
        break;
    }
  }
  // Read after the queue is empty: a click completed within this poll reports down and up but not
  // held.
  input_.pointerHeld = buttonHeld_;
  const SDL_Keymod mods = SDL_GetModState();
  input_.shiftHeld = (mods & KMOD_SHIFT) != 0;
  input_.ctrlHeld = (mods & KMOD_CTRL) != 0;
  return input_;
}

// The size is stored before drawing so that the next poll maps positions to the list now on
// screen.
void SdlWindow::Present(const engine::DisplayList& list) {
  logicalWidth_ = list.width;
  logicalHeight_ = list.height;
  canvas_->Draw(list);
  SDL_RenderPresent(renderer_.get());
}

}  // namespace app
