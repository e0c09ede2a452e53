#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Plumkin {

// The hidden hot-spot's count: a press inside raises it, a press anywhere else starts again.
class TapCounter {
 public:
  static constexpr std::int32_t TAPS_TO_UNLOCK = 7;

  void PointerDown(bool insideHotSpot) { count_ = insideHotSpot ? count_ + 1 : 0; }
  void Reset() { count_ = 0; }
  std::int32_t count() const { return count_; }
  bool Reached() const { return count_ >= TAPS_TO_UNLOCK; }

 private:
  std::int32_t count_ = 0;
};

// How long the unlock field stays up after the seventh tap.
class UnlockFieldTimer {
 public:
  static constexpr double FIELD_SECONDS = 15.0;

  void Show() {
    shown_ = true;
    left_ = FIELD_SECONDS;
  }
  void Hide() {
    shown_ = false;
    left_ = 0;
  }
  // True on the frame the time runs out (the caller closes the field).
  bool Tick(double frameTime) {
    if (!shown_) return false;
    left_ -= frameTime;
    return left_ <= 0;
  }
  bool shown() const { return shown_; }
  double left() const { return left_; }

 private:
  bool shown_ = false;
  double left_ = 0;
};

// The unlock phrase is never kept in the app, only its SHA-512 digest.
class UnlockCheck {
 public:
  // SHA-512 of the text's bytes (UTF-8), as 128 lowercase hexadecimal characters.
  static std::string computeHash(std::string_view data);
  // 128 lowercase hexadecimal characters.
  static bool IsDigest(std::string_view text);

  // A digest that is not well formed unlocks nothing.
  explicit UnlockCheck(std::string digest);
  bool Matches(std::string_view phrase) const;
  bool usable() const { return usable_; }

 private:
  std::string digest_;
  bool usable_ = false;
};

// Whether the saved "console unlocked" flag opens the console at start. Only a development
// build trusts it; a release build asks for the phrase on every run.
constexpr bool ReopensAtStart(bool developmentBuild, std::int32_t savedFlag) {
  return developmentBuild && savedFlag > 0;
}

}  // namespace Plumkin
