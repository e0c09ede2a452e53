#pragma once

#include <map>
#include <string>
#include <utility>

#include "app/lib/sdl_handles.h"

namespace app {

// The font the game's text uses unless told otherwise: $RB_FONT when set, else Debian's bold sans.
std::string DefaultFontPath();

// One font file opened at the pixel sizes and outline widths asked for. When the file cannot be
// opened, a couple of other Debian faces are tried; with none, text is skipped (logged once).
class FontLibrary {
 public:
  explicit FontLibrary(const std::string& preferredPath);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool Available() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

  // The face with an em size of `pixels`, stroked `outline` pixels wide when outline > 0; null when
  // no font is available.
  TTF_Font* Get(int pixels, int outline);

 private:
  bool ttfReady_ = false;
  std::string path_;
  std::map<std::pair<int, int>, FontPtr> fonts_;
};

}  // namespace app
