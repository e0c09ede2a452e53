/*
 * Collects raw input samples in a queue and turns them into one steady state per frame. The Feed
 * functions only queue; BeginFrame saves the old state, clears the per-frame values, then applies
 * samples until TryApply refuses one. Down and up queries compare the saved state with the new
 * one. Mouse and touch are finally merged into a single pointer, which also stands for button 0.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {

void InputState::FeedPointer(Vec2 position, bool down) {
  // The move is queued first so that the press happens at the new position.
  FeedMouseMove(position);
  FeedMouseButton(0, down);
}

void InputState::Queue(Sample::Kind kind, Vec2 position, int code, bool down, TouchPhase phase, std::string text) {
  Sample s;
  s.kind = kind;
  s.position = position;
  s.code = code;
  s.down = down;
  s.phase = phase;
  s.text = std::move(text);
  queue_.push_back(std::move(s));
}

void InputState::FeedMouseMove(Vec2 position) { Queue(Sample::Kind::MouseMove, position); }

void InputState::FeedMouseButton(int button, bool down) {
  // Checked here because TryApply uses the number as an array index without a further check.
  if (button < 0 || button >= kMouseButtons) return;
  Queue(Sample::Kind::MouseButton, {}, button, down);
}

void InputState::FeedTouch(int fingerId, Vec2 position, TouchPhase phase) {
  Queue(Sample::Kind::Touch, position, fingerId, false, phase);
}

void InputState::FeedScroll(Vec2 delta) { Queue(Sample::Kind::Scroll, delta); }

void InputState::FeedText(std::string_view utf8) {
  // The text is copied, since the sample may wait in the queue longer than the caller's view
  // lasts.
  Queue(Sample::Kind::Text, {}, 0, false, TouchPhase::Began, std::string(utf8));
}

void InputState::FeedKey(KeyCode key, bool down) { Queue(Sample::Kind::Key, {}, Index(key), down); }

void InputState::Reset() {
  queue_.clear();
  buttons_.fill(false);
  // The earlier state is cleared too, so a reset produces no up events. The mouse position is
  // kept.
  buttonsBefore_.fill(false);
  keys_.fill(false);
  keysBefore_.fill(false);
  touches_.clear();
  touchLastMove_.clear();
  scroll_ = {};
  text_.clear();
  pointerDelta_ = {};
  pointerHeld_ = pointerHeldBefore_ = pointerIsTouch_ = mouseSeen_ = false;
}

void InputState::BeginFrame() {
  // These copies must be made before any sample is applied, or down and up would never be seen.
  buttonsBefore_ = buttons_;
  keysBefore_ = keys_;
  pointerHeldBefore_ = pointerHeld_;
  buttonChanged_.fill(false);
  keyChanged_.fill(false);
  fingersChanged_.clear();
  scroll_ = {};
  text_.clear();
  // Touches that ended last frame were readable for that whole frame and are dropped now. Going
  // backwards keeps the remaining indices valid after an erase, and both lists must lose the same
  // entry.
  for (std::size_t i = touches_.size(); i-- > 0;) {
    if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      touchLastMove_.erase(touchLastMove_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    touches_[i].phase = TouchPhase::Stationary;
    touches_[i].deltaPosition = {};
  }
  // The mouse delta spans all the moves applied in this frame, not just the last one.
  const Vec2 mouseBefore = mousePosition_;
  while (!queue_.empty() && TryApply(queue_.front())) queue_.pop_front();
  // A finger lifted this frame is still in the list, so the pointer stays at its position while
  // the up event is delivered.
  if (!touches_.empty()) {
    pointerIsTouch_ = true;
    pointerPosition_ = touches_.front().position;
    pointerDelta_ = touches_.front().deltaPosition;
  } else {
    pointerIsTouch_ = false;
    pointerPosition_ = mousePosition_;
    pointerDelta_ = mousePosition_ - mouseBefore;
  }
  const bool fingerDown = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
  });
  // The pointer stays held until the primary button and every finger are up, so lifting one of two
  // fingers gives no up event.
  pointerHeld_ = buttons_[0] || fingerDown;
}

bool InputState::TryApply(const Sample& s) {
  switch (s.kind) {
    case Sample::Kind::MouseMove:
      mousePosition_ = s.position;
      mouseSeen_ = true;
      return true;
    case Sample::Kind::MouseButton: {
      mouseSeen_ = true;
      const auto b = static_cast<std::size_t>(s.code);
      // A sample that repeats the current state is used up without counting as a change.
      if (buttons_[b] == s.down) return true;
      // Refusing leaves the sample at the head of the queue. With press and release queued
      // together, this frame takes the press and the next one the release.
      if (buttonChanged_[b]) return false;
      buttons_[b] = s.down;
      buttonChanged_[b] = true;
      return true;
    }
    case Sample::Kind::Touch:
      return ApplyTouch(s);
    case Sample::Kind::Scroll:
      // Several scroll samples in one frame add up.
      scroll_ = scroll_ + s.position;
      return true;
    case Sample::Kind::Text:
      text_ += s.text;
      return true;
    case Sample::Kind::Key: {
      const auto k = static_cast<std::size_t>(s.code);
      if (keys_[k] == s.down) return true;
      if (keyChanged_[k]) return false;
      keys_[k] = s.down;
      keyChanged_[k] = true;
      return true;
    }
  }
  return true;
}

Touch* InputState::FindTouch(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool InputState::ApplyTouch(const Sample& s) {
  const bool changedBefore = std::find(fingersChanged_.begin(), fingersChanged_.end(), s.code) != fingersChanged_.end();
  Touch* t = FindTouch(s.code);
  const bool ended = t && (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled);
  const bool lifting = s.phase == TouchPhase::Ended || s.phase == TouchPhase::Canceled;
  if (!t || ended) {
    // A finger we do not know yet goes down, whatever phase it was reported with.
    if (lifting) return true;
    // A finger number lifted this frame cannot go down again until the next, so its end is seen
    // first.
    if (changedBefore) return false;
    if (ended) {
      const auto i = static_cast<std::size_t>(t - touches_.data());
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      touchLastMove_.erase(touchLastMove_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Touch added;
    added.fingerId = s.code;
    added.position = s.position;
    touches_.push_back(added);
    // Added together with the touch so that both lists keep matching indices.
    touchLastMove_.push_back(Time::unscaledTime);
    fingersChanged_.push_back(s.code);
    return true;
  }
  // A finger that went down this frame lifts in the next one; plain moves are still accepted.
  if (lifting && changedBefore) return false;
  const auto i = static_cast<std::size_t>(t - touches_.data());
  if (!(s.position == t->position)) {
    // Moves within a frame add up: 3 pixels and then 4 give a delta of 7.
    t->deltaPosition = t->deltaPosition + (s.position - t->position);
    t->position = s.position;
    t->deltaTime = static_cast<float>(Time::unscaledTime - touchLastMove_[i]);
    touchLastMove_[i] = Time::unscaledTime;
    // A touch that began this frame keeps Began even if it has already moved.
    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
  }
  if (lifting) {
    t->phase = s.phase;
    fingersChanged_.push_back(s.code);
  }
  return true;
}

bool InputState::mouseButton(int button) const {
  // Button 0 includes fingers, unlike the others, which read the mouse alone. Numbers outside the
  // range give false.
  if (button == 0) return pointerHeld_;
  return button > 0 && button < kMouseButtons && buttons_[static_cast<std::size_t>(button)];
}

bool InputState::mouseButtonDown(int button) const {
  if (button == 0) return pointerDown();
  return button > 0 && button < kMouseButtons && buttons_[static_cast<std::size_t>(button)] &&
         !buttonsBefore_[static_cast<std::size_t>(button)];
}

bool InputState::mouseButtonUp(int button) const {
  if (button == 0) return pointerUp();
  return button > 0 && button < kMouseButtons && !buttons_[static_cast<std::size_t>(button)] &&
         buttonsBefore_[static_cast<std::size_t>(button)];
}

float InputState::pinchDelta() const {
  if (touches_.size() < 2) return 0;
  const Touch& a = touches_[0];
  const Touch& b = touches_[1];
  // A finger that has just landed has no position in the previous frame to compare with.
  if (a.phase == TouchPhase::Began || b.phase == TouchPhase::Began) return 0;
  // Subtracting each delta restores the earlier positions: fingers moving from x = 0 and 100 to
  // -10 and 110 go from 100 apart to 120, giving 20. A negative result means they moved closer.
  const Vec2 before = (a.position - a.deltaPosition) - (b.position - b.deltaPosition);
  return (a.position - b.position).Length() - before.Length();
}

InputState& Input::state() { return Runtime::Current().System<InputState>(); }

bool Input::GetMouseButtonDown(int button) { return state().mouseButtonDown(button); }
bool Input::GetMouseButton(int button) { return state().mouseButton(button); }
bool Input::GetMouseButtonUp(int button) { return state().mouseButtonUp(button); }

Vec3 Input::mousePosition() {
  const Vec2 p = state().pointerPosition();
  return {p.x, p.y, 0};
}

Touch Input::GetTouch(int index) {
  const auto& touches = state().touches();
  if (index < 0 || index >= static_cast<int>(touches.size())) return {};
  return touches[static_cast<std::size_t>(index)];
}

}  // namespace engine
