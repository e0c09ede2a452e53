/*
 * Settles on one usable font file at construction, then opens it on demand for each pair of pixel
 * size and outline width. An empty path_ is the sign that text is unavailable, and Get then
 * returns null.
 */
#include "app/lib/sdl_font_library.h"

#include <cstdlib>

#include "engine/core/log.h"

namespace app {
namespace {

constexpr const char* kDebianBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kFallbacks[] = {kDebianBold, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
// Sizes and outlines in use at once are few; beyond this, a zoom is sweeping through sizes.
constexpr std::size_t kMaxFonts = 24;

// The trial font is a temporary, closed again at the end of the expression.
bool Opens(const std::string& path) { return !path.empty() && FontPtr(TTF_OpenFont(path.c_str(), 16)) != nullptr; }

}  // namespace

// A variable that is set but empty counts as unset.
std::string DefaultFontPath() {
  const char* fromEnvironment = std::getenv("RB_FONT");
  return fromEnvironment && *fromEnvironment ? fromEnvironment : kDebianBold;
}

FontLibrary::FontLibrary(const std::string& preferredPath) {
  if (TTF_Init() != 0) {
    engine::Log::Warning(std::string("text disabled: cannot start the font library: ") + TTF_GetError());
    return;
  }
  ttfReady_ = true;
  if (Opens(preferredPath)) {
    path_ = preferredPath;
    return;
  }
  for (const char* candidate : kFallbacks) {
    if (Opens(candidate)) {
      path_ = candidate;
      engine::Log::Warning("font " + preferredPath + " cannot be opened; using " + path_);
      return;
    }
  }
  engine::Log::Warning("text disabled: font " + preferredPath + " cannot be opened");
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed before TTF_Quit; left to the member's own destructor, they would go
  // after it.
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

TTF_Font* FontLibrary::Get(int pixels, int outline) {
  if (!Available() || pixels <= 0) return nullptr;
  const auto key = std::make_pair(pixels, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  // Emptying the map closes every font, so a pointer from an earlier Get must not be kept across
  // calls.
  if (fonts_.size() >= kMaxFonts) fonts_.clear();  // rendered text keeps its own textures
  FontPtr font(TTF_OpenFont(path_.c_str(), pixels));
  if (!font) return nullptr;
  TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  // The outline is a setting of the font object itself, hence its place in the key.
  if (outline > 0) TTF_SetFontOutline(font.get(), outline);
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

}  // namespace app
