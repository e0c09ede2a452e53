#pragma once

#include <string_view>

namespace engine {

// The drawing layers, back to front. A renderer names its layer; the name is looked up every
// frame, so the table stays tiny and is scanned rather than hashed.
class SortingLayer {
 public:
  static constexpr std::string_view kDefault = "Default";
  static constexpr std::string_view kUI = "UI";

  // The layer's place in the drawing order (0 is drawn first). An unknown name sorts as
  // "Default" and is reported once.
  // Inline for the usual layer, asked of every renderer every frame.
  static int Rank(std::string_view name) { return name == kDefault ? 0 : RankOther(name); }

 private:
  static int RankOther(std::string_view name);
};

}  // namespace engine
