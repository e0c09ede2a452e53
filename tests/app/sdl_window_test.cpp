/*
 * Feeds made-up SDL events to a real window object and checks what PollInput makes of them.
 * Helpers push events in window coordinates onto SDL's queue, and the next poll turns them into
 * one frame of input: pointer and finger state in list pixels, plus samples in order of arrival.
 * Things that happen, such as a press, a lift or a quit, show in one poll only, while held buttons
 * and resting fingers carry over. The events pushed between two polls thus make up one frame.
 */
#include "app/lib/sdl_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// A 640x720 window showing a 1280x720 list: half size, with 180-pixel bars above and below.
// SDL's "dummy" video driver gives a real window object without any display.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads this hint when its video part starts, so it has to be set before the window is
    // opened.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    app::WindowOptions options;
    options.width = 640;
    options.height = 720;
    std::string error;
    window = app::SdlWindow::Open(options, &error);
    // A fatal failure in SetUp keeps the test body from running, so the tests may use window
    // without checking it.
    ASSERT_TRUE(window) << error;
    // The positions expected in the tests rest on this empty list having its default size of
    // 1280x720.
    window->Present(engine::DisplayList{});
    window->PollInput();  // whatever the driver queued on opening
  }

  // SDL_PushEvent returns 1 on success, 0 when a filter drops the event and a negative number on
  // error. The assertion leaves only this helper; the calling test goes on.
  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  // x and y are window pixels. A mouse of SDL_TOUCH_MOUSEID marks the event as SDL's copy of a
  // touch.
  static void Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 mouse = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = mouse;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    Push(event);
  }

  static void Touch(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;  // share of the window's width
    event.tfinger.y = y;
    Push(event);
  }

  static void Motion(int x, int y, Uint32 mouse = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = mouse;
    event.motion.x = x;
    event.motion.y = y;
    Push(event);
  }

  static void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    Push(event);
  }

  // The slack absorbs float rounding, since positions are scaled from window to list.
  static void ExpectAt(engine::Vec2 point, float x, float y) {
    EXPECT_NEAR(point.x, x, 0.01);
    EXPECT_NEAR(point.y, y, 0.01);
  }

  std::unique_ptr<app::SdlWindow> window;
};

TEST_F(SdlWindowTest, PointerIsReportedInListPixelsWithDownHeldAndUp) {
  Button(SDL_MOUSEBUTTONDOWN, 160, 270);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 2;
  Push(wheel);
  auto input = window->PollInput();
  EXPECT_TRUE(input.pointerDown);
  EXPECT_TRUE(input.pointerHeld);
  EXPECT_FALSE(input.pointerUp);
  // The window shows the list at half size below a 180-pixel bar: x is 160 * 2 = 320 and y is (270
  // - 180) * 2 = 180.
  ExpectAt(input.pointer, 320, 180);
  EXPECT_FLOAT_EQ(input.wheel.y, 2);

  // Nothing was pushed since the last poll, so the press and the wheel are cleared while the held
  // state stays.
  input = window->PollInput();
  EXPECT_FALSE(input.pointerDown);
  EXPECT_TRUE(input.pointerHeld);
  EXPECT_FLOAT_EQ(input.wheel.y, 0);

  Button(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT);  // only the left button is the pointer
  Button(SDL_MOUSEBUTTONUP, 480, 450);
  input = window->PollInput();
  EXPECT_FALSE(input.pointerDown);
  EXPECT_TRUE(input.pointerUp);
  EXPECT_FALSE(input.pointerHeld);
  ExpectAt(input.pointer, 960, 540);
}

TEST_F(SdlWindowTest, QuickClickWithinOneFrameIsBothDownAndUp) {
  Button(SDL_MOUSEBUTTONDOWN, 320, 360);
  Button(SDL_MOUSEBUTTONUP, 320, 360);
  const auto& input = window->PollInput();
  EXPECT_TRUE(input.pointerDown);
  EXPECT_TRUE(input.pointerUp);
  // Held is the state at the end of the frame, so it is already false although the press is still
  // reported.
  EXPECT_FALSE(input.pointerHeld);
}

TEST_F(SdlWindowTest, FingersAreTrackedFromTouchToLiftByTheirIds) {
  Touch(SDL_FINGERDOWN, 7, 0.25f, 0.375f);
  auto input = window->PollInput();
  ASSERT_EQ(input.fingers.size(), 1u);
  // SDL's id 7 is replaced by the smallest free number, here 0.
  EXPECT_EQ(input.fingers[0].id, 0);
  EXPECT_TRUE(input.fingers[0].down);
  // Shares are first scaled to the window: 0.25 * 640 = 160 and 0.375 * 720 = 270, which is list
  // position 320, 180.
  ExpectAt(input.fingers[0].position, 320, 180);

  Touch(SDL_FINGERMOTION, 7, 0.75f, 0.625f);
  Touch(SDL_FINGERDOWN, 9, 0.5f, 0.5f);
  input = window->PollInput();
  ASSERT_EQ(input.fingers.size(), 2u);
  EXPECT_FALSE(input.fingers[0].down);
  ExpectAt(input.fingers[0].position, 960, 540);
  EXPECT_TRUE(input.fingers[1].down);

  Touch(SDL_FINGERUP, 7, 0.75f, 0.625f);
  input = window->PollInput();
  // A lifted finger stays in the list for the one frame that reports its lift, and is gone at the
  // next poll.
  ASSERT_EQ(input.fingers.size(), 2u);
  EXPECT_TRUE(input.fingers[0].up);

  input = window->PollInput();
  ASSERT_EQ(input.fingers.size(), 1u);
  EXPECT_EQ(input.fingers[0].id, 1);

  // Like phone touches, ids are small and a lifted finger's id is given to the next one.
  Touch(SDL_FINGERDOWN, 123456789, 0.5f, 0.5f);
  input = window->PollInput();
  ASSERT_EQ(input.fingers.size(), 2u);
  // The list follows the order of touching, not the ids: finger 1 has been down longer and stays
  // first, while the new finger takes the freed id 0.
  EXPECT_EQ(input.fingers[1].id, 0);
  // Samples cover one poll only, so the earlier touches are no longer among them.
  ASSERT_EQ(input.samples.size(), 1u);
  EXPECT_EQ(input.samples[0].kind, app::InputSample::Kind::Touch);
  EXPECT_EQ(input.samples[0].phase, engine::TouchPhase::Began);
  EXPECT_EQ(input.samples[0].code, 0);
}

TEST_F(SdlWindowTest, SamplesKeepTheOrderOfEventsForTheEngine) {
  using Kind = app::InputSample::Kind;
  Motion(100, 270);
  Button(SDL_MOUSEBUTTONDOWN, 160, 270);
  Button(SDL_MOUSEBUTTONUP, 160, 270, SDL_BUTTON_RIGHT);
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  Key(SDL_KEYDOWN, SDLK_BACKSPACE, /*repeat=*/true);
  Key(SDL_KEYDOWN, SDLK_a);  // letters arrive as text
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // Two bytes that form a single UTF-8 character, which must arrive whole in one sample.
  SDL_strlcpy(text.text.text, "\xc3\xa9", sizeof text.text.text);
  Push(text);
  const auto& samples = window->PollInput().samples;

  // The motion gives 1, each button event a move and a button (4), the first Backspace 1, its
  // repeat a release and a press (2), the letter key none and the text 1: 9 in all.
  ASSERT_EQ(samples.size(), 9u);
  const Kind kinds[] = {Kind::MouseMove, Kind::MouseMove, Kind::MouseButton, Kind::MouseMove, Kind::MouseButton,
                        Kind::Key,       Kind::Key,       Kind::Key,         Kind::Text};
  for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(samples[i].kind, kinds[i]) << i;
  ExpectAt(samples[0].position, 200, 180);
  // Codes are 0 for left and 1 for right, unlike SDL's own button numbers, which start at 1.
  EXPECT_EQ(samples[2].code, 0);
  EXPECT_TRUE(samples[2].down);
  EXPECT_EQ(samples[4].code, 1);
  EXPECT_FALSE(samples[4].down);
  EXPECT_EQ(samples[5].key, engine::KeyCode::Backspace);
  EXPECT_TRUE(samples[5].down);
  EXPECT_FALSE(samples[6].down);  // the repeat releases and presses again
  EXPECT_TRUE(samples[7].down);
  EXPECT_EQ(samples[8].text, "\xc3\xa9");
}

TEST_F(SdlWindowTest, MouseCopiesOfTouchesMoveThePointerButAreNotSamples) {
  // SDL also reports touches as mouse events under this id. Fingers have samples of their own, so
  // sampling the copies too would hand the engine each touch twice.
  Motion(160, 270, SDL_TOUCH_MOUSEID);
  Button(SDL_MOUSEBUTTONDOWN, 160, 270, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  const auto& input = window->PollInput();
  EXPECT_TRUE(input.pointerDown);
  ExpectAt(input.pointer, 320, 180);
  EXPECT_TRUE(input.samples.empty());
}

TEST_F(SdlWindowTest, QuitIsReportedForOneFrame) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(window->PollInput().quitRequested);
  EXPECT_FALSE(window->PollInput().quitRequested);
}

TEST_F(SdlWindowTest, CtrlQQuitsAndEscapeAsksForBack) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    bool quit, back;
  };
  // The cases share one window, so each also shows that the flags of the case before it were
  // cleared.
  for (const Case& c : {Case{SDLK_q, KMOD_LCTRL, true, false}, Case{SDLK_q, KMOD_NONE, false, false},
                        Case{SDLK_ESCAPE, KMOD_NONE, false, true}}) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = c.key;
    event.key.keysym.mod = c.mod;
    Push(event);
    const app::WindowInput& input = window->PollInput();
    EXPECT_EQ(input.quitRequested, c.quit) << c.key;
    EXPECT_EQ(input.backRequested, c.back) << c.key;
  }
  EXPECT_FALSE(window->PollInput().backRequested);  // one frame only
}

TEST(SdlWindowDisplayTest, NoDisplayIsNamedSoNoWindowIsAvailable) {
  // Copies the value, because the pointer from getenv may not survive the unsetenv below. An unset
  // variable gives nullopt, which keeps it apart from one set to an empty string.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto display = saved("DISPLAY"), wayland = saved("WAYLAND_DISPLAY");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // EXPECT rather than ASSERT matters here: a failed ASSERT would return before the variables are
  // put back, and the environment is shared by the whole process.
  EXPECT_FALSE(app::SdlWindow::DisplayAvailable());
  if (display) setenv("DISPLAY", display->c_str(), 1);
  if (wayland) setenv("WAYLAND_DISPLAY", wayland->c_str(), 1);
}

}  // namespace
