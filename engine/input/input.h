#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/runtime.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;        // screen pixels, origin top-left
  Vec2 deltaPosition;   // movement since the previous frame
  float deltaTime = 0;  // real seconds since this touch last moved
  TouchPhase phase = TouchPhase::Began;
};

// The keys text editing and the debug tools need; the front end maps its own codes onto these.
enum class KeyCode {
  Backspace,
  Delete,
  Tab,
  Return,
  Escape,
  Space,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Home,
  End,
  BackQuote
};
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::BackQuote) + 1;

// The input of one runtime. Samples fed between frames are queued and applied at the start of the
// next frame, so every read inside a frame sees the same state. A frame takes queued samples in
// order until one would press or release a button, key or finger that already changed this frame;
// the rest waits for the next frame, so a press and its release are never seen in the same frame.
class InputState : public RuntimeSystem {
 public:
  static constexpr int kMouseButtons = 3;

  void FeedPointer(Vec2 position, bool down);
  void FeedMouseMove(Vec2 position);
  void FeedMouseButton(int button, bool down);
  void FeedTouch(int fingerId, Vec2 position, TouchPhase phase);
  void FeedScroll(Vec2 delta);
  void FeedText(std::string_view utf8);
  void FeedKey(KeyCode key, bool down);
  // Drops every queued sample and releases everything (a focus loss, a test's clean start).
  void Reset();

  void BeginFrame() override;

  // The pointer: the first touch while fingers are down, else the mouse with its primary button.
  Vec2 pointerPosition() const { return pointerPosition_; }
  Vec2 pointerDelta() const { return pointerDelta_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerDown() const { return pointerHeld_ && !pointerHeldBefore_; }
  bool pointerUp() const { return !pointerHeld_ && pointerHeldBefore_; }
  // True when the pointer comes from a finger: it stops hovering once the finger lifts.
  bool pointerIsTouch() const { return pointerIsTouch_; }
  // A mouse has been seen or a finger is on the screen; otherwise the pointer is nowhere.
  bool pointerPresent() const { return pointerIsTouch_ || mouseSeen_; }

  bool mouseButton(int button) const;
  bool mouseButtonDown(int button) const;
  bool mouseButtonUp(int button) const;
  Vec2 mousePosition() const { return mousePosition_; }
  Vec2 scrollDelta() const { return scroll_; }
  const std::vector<Touch>& touches() const { return touches_; }
  // Change of the distance between the first two fingers since the previous frame; 0 without two.
  float pinchDelta() const;
  const std::string& text() const { return text_; }
  bool key(KeyCode k) const { return keys_[Index(k)]; }
  bool keyDown(KeyCode k) const { return keys_[Index(k)] && !keysBefore_[Index(k)]; }
  bool keyUp(KeyCode k) const { return !keys_[Index(k)] && keysBefore_[Index(k)]; }

 private:
  struct Sample {
    enum class Kind { MouseMove, MouseButton, Touch, Scroll, Text, Key } kind = Kind::MouseMove;
    Vec2 position;
    int code = 0;  // button, finger or key
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    std::string text;
  };
  static int Index(KeyCode k) { return static_cast<int>(k); }
  // Applies the sample unless it would change something a second time this frame.
  bool TryApply(const Sample& s);
  void Queue(Sample::Kind kind, Vec2 position, int code = 0, bool down = false, TouchPhase phase = TouchPhase::Began,
             std::string text = {});
  bool ApplyTouch(const Sample& s);
  Touch* FindTouch(int fingerId);
  void UpdatePointer();

  std::deque<Sample> queue_;
  Vec2 mousePosition_;
  std::array<bool, kMouseButtons> buttons_{}, buttonsBefore_{}, buttonChanged_{};
  std::vector<Touch> touches_;
  std::vector<double> touchLastMove_;  // parallel to touches_
  std::vector<int> fingersChanged_;
  Vec2 scroll_;
  std::string text_;
  std::array<bool, kKeyCodeCount> keys_{}, keysBefore_{}, keyChanged_{};
  Vec2 pointerPosition_, pointerDelta_;
  bool pointerHeld_ = false, pointerHeldBefore_ = false, pointerIsTouch_ = false, mouseSeen_ = false;
};

// Static-style access to the current runtime's input, for game code and scripts.
class Input {
 public:
  static InputState& state();

  static void FeedPointer(Vec2 position, bool down) { state().FeedPointer(position, down); }
  static void FeedMouseButton(int button, bool down) { state().FeedMouseButton(button, down); }
  static void FeedTouch(int fingerId, Vec2 position, TouchPhase phase) { state().FeedTouch(fingerId, position, phase); }
  static void FeedScroll(Vec2 delta) { state().FeedScroll(delta); }
  static void FeedText(std::string_view utf8) { state().FeedText(utf8); }
  static void FeedKey(KeyCode key, bool down) { state().FeedKey(key, down); }

  // Button 0 is the pointer (mouse button or first touch); 1 and 2 are the other mouse buttons.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // The pointer in screen pixels, z = 0 (ready for Camera::ScreenToWorldPoint).
  static Vec3 mousePosition();
  static Vec2 mouseScrollDelta() { return state().scrollDelta(); }
  static int touchCount() { return static_cast<int>(state().touches().size()); }
  // The i-th finger in the order the fingers went down; a default Touch when out of range.
  static Touch GetTouch(int index);
  static float pinchDelta() { return state().pinchDelta(); }
  // Characters typed this frame (UTF-8).
  static const std::string& inputString() { return state().text(); }
  static bool GetKey(KeyCode key) { return state().key(key); }
  static bool GetKeyDown(KeyCode key) { return state().keyDown(key); }
  static bool GetKeyUp(KeyCode key) { return state().keyUp(key); }
};

}  // namespace engine
