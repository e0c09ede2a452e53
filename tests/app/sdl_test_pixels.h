/*
 * Turns a surface or an image file into RGBA bytes so that tests can ask where a given colour was
 * drawn. Both ways in convert to one byte order, after which single pixels can be read or the
 * whole picture searched with a predicate such as NearTo builds. A failed load or conversion
 * leaves an empty picture, so ok() has to be checked before the size or the pixels are used.
 */
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/lib/sdl_handles.h"
#include "engine/core/math.h"

namespace app_test {

// A picture read back as RGBA bytes, for checking where things were drawn.
class Pixels {
 public:
  explicit Pixels(app::SurfacePtr surface) : surface_(std::move(surface)) {}

  static Pixels Load(const std::string& path) {
    app::SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) return Pixels(nullptr);
    return Pixels(app::SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0)));
  }
  static Pixels Of(SDL_Surface* surface) {
    return Pixels(app::SurfacePtr(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)));
  }

  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }

  // Rows are stepped by pitch, not by width * 4, because SDL may pad them. The caller keeps x and
  // y inside the picture.
  engine::Color32 At(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

  struct Region {
    int count = 0;
    // With no match the minimums stay at 1 << 30 and the maximums at -1, so check count before
    // trusting an edge. Both edges are inclusive.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
  };
  // Where the pixels matching `match` are.
  Region Find(const std::function<bool(engine::Color32)>& match) const {
    Region region;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (match(At(x, y))) {
          ++region.count;
          region.minX = std::min(region.minX, x);
          region.minY = std::min(region.minY, y);
          region.maxX = std::max(region.maxX, x);
          region.maxY = std::max(region.maxY, y);
        }
    return region;
  }

 private:
  app::SurfacePtr surface_;
};

// Alpha is ignored and the tolerance is inclusive for each channel: with 8, a 247 matches 255 but
// a 246 does not.
inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 8) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Captures by value, so the predicate may outlive the arguments.
inline std::function<bool(engine::Color32)> NearTo(engine::Color32 color, int tolerance = 8) {
  return [=](engine::Color32 c) { return Near(c, color, tolerance); };
}

}  // namespace app_test
