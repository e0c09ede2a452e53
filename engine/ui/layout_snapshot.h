#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class GameObject;

// What laying out one root canvas's tree reads (every shown object's activity and transform,
// its rectangle's fields, the canvases, groups and raycast flags below it, the screen's size),
// as it stood after the last layout. When it all reads the same again, a layout would write
// exactly what is already there and a hit test would find what it found before.
//
// Trees holding a layout group, a size fitter or a scroll rect are never taken as unchanged:
// their inputs (texts, preferred sizes, content drags) are not all read here.
class LayoutSnapshot {
 public:
  // The tree is read afresh each time (shape and component classes included), so nothing it
  // held is kept between frames.
  void Take(const Canvas& root);
  bool Unchanged(const Canvas& root) const;
  void Forget() { reusable_ = false; }
  // True when the tree as last taken holds no graphic at all, so it draws nothing while it
  // reads unchanged (the drawing walk visits no more than the layout pass does).
  bool DrawsNothing() const { return reusable_ && !holdsGraphic_; }

 private:
  template <class Sink>
  static bool ReadTree(const Canvas& root, Sink& sink);

  bool reusable_ = false;
  bool holdsGraphic_ = true;
  std::vector<std::uint32_t> values_;  // float and flag bits, in reading order
};

}  // namespace engine
