/*
 * Finds sprites by name in the art folder and hands out textures for them, preferring an SVG over
 * a PNG of the same name. Load looks at the disk once per name and remembers the outcome in
 * sources_, failures included. A PNG becomes one texture that serves every size, while an SVG is
 * kept as text and rasterised by Rasterise at stepped widths, with the results held in the bounded
 * rasters_.
 */
#include "app/lib/sdl_sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>
#include <utility>

#include "engine/core/log.h"

namespace app {
namespace {

// Enough for a dozen sizes of every sprite on screen; an SVG can always be rasterised again.
constexpr std::size_t kMaxRasters = 512;
// 256 MiB.
constexpr std::size_t kMaxRasterBytes = 256u << 20;
constexpr int kLargestSide = 4096;
// Wide enough that the measured aspect ratio is accurate to a fraction of a pixel at drawn sizes.
constexpr int kAspectProbeWidth = 512;

// The raster width a drawn width is rounded up to: 16, 24, 32, 48, 64, 96, ..., at most 50% more.
int SizeStep(float pixels) {
  // Powers of two grow by a half and the steps between them by a third, so 100 pixels climbs
  // through 64 and 96 to 128. Coarse steps let a sprite that changes size gradually reuse a raster
  // instead of making one per pixel of width.
  int step = 16;
  while (step < pixels && step < kLargestSide) step = (step & (step - 1)) == 0 ? step * 3 / 2 : step * 4 / 3;
  return step;
}

// Names are joined to the art folder, and an absolute path would replace that folder while ".."
// would climb out of it. Subfolders such as "ui/coin" are allowed.
bool IsSafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  for (const auto& part : std::filesystem::path(name))
    if (part == "..") return false;
  return true;
}

// SDL_image keeps (leaks) its parse of a document that has no size, so such files stop here.
bool LooksLikeSizedSvg(const std::string& text) {
  const auto tag = text.find("<svg");
  if (tag == std::string::npos) return false;
  const auto end = text.find('>', tag);
  // Only the opening tag is searched, so a width and height on some inner shape do not count as
  // the document's size.
  const std::string_view head = std::string_view(text).substr(tag, end == std::string::npos ? end : end - tag);
  return head.find("viewBox") != std::string_view::npos ||
         (head.find("width") != std::string_view::npos && head.find("height") != std::string_view::npos);
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;  // an unreadable folder is as good as a missing file
  return std::filesystem::is_regular_file(path, error);
}

bool ReadFile(const std::filesystem::path& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A height of 0 lets SDL_image derive it from the width and the document's proportions. The loader
// leaves the stream open, so it is closed here whether or not loading worked.
SurfacePtr RasteriseSvg(const std::string& svg, int width, int height) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SurfacePtr surface(IMG_LoadSizedSVG_RW(rw, width, height));
  SDL_RWclose(rw);
  return surface;
}

TexturePtr UploadTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface));
  if (texture) {
    // Blending lets transparent parts show what is beneath, and linear scaling smooths the step
    // from raster size to drawn size.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  }
  return texture;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir)
    : renderer_(renderer),
      artDir_(std::move(artDir)),
      maxTextureSide_(kLargestSide),
      rasters_(kMaxRasters, kMaxRasterBytes) {
  SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
    // Some renderers report 0, meaning no stated limit, and kLargestSide then stands in for it.
    int limit = std::min(info.max_texture_width > 0 ? info.max_texture_width : kLargestSide,
                         info.max_texture_height > 0 ? info.max_texture_height : kLargestSide);
    maxTextureSide_ = std::min(maxTextureSide_, limit);
  }
}

SpriteCache::Source& SpriteCache::Load(const std::string& name) {
  auto [it, inserted] = sources_.try_emplace(name);
  Source& source = it->second;
  // The name is in the map before any file is tried, so a sprite that failed is neither looked up
  // nor logged again.
  if (!inserted) return source;

  if (!IsSafeName(name)) {
    engine::Log::Warning("sprite \"" + name + "\": not a sprite name");
  } else if (const auto svg = artDir_ / (name + ".svg"); IsFile(svg)) {
    source.missing = !LoadSvg(name, svg, source);
  } else if (const auto png = artDir_ / (name + ".png"); IsFile(png)) {
    source.missing = !LoadPng(name, png, source);
  } else {
    engine::Log::Warning("sprite \"" + name + "\": no " + svg.string() + " or .png");
  }
  return source;
}

// The text stays in source.svg because each new size is rasterised from it. The probe is used just
// to measure: 512 wide and 256 high gives an aspect of 0.5, height over width.
bool SpriteCache::LoadSvg(const std::string& name, const std::filesystem::path& path, Source& source) {
  if (!ReadFile(path, &source.svg) || !LooksLikeSizedSvg(source.svg)) {
    engine::Log::Warning("sprite \"" + name + "\": " + path.string() + " is not an SVG with a size");
    return false;
  }
  SurfacePtr probe = RasteriseSvg(source.svg, kAspectProbeWidth, 0);
  if (!probe || probe->w <= 0 || probe->h <= 0) {
    engine::Log::Warning("sprite \"" + name + "\": cannot read " + path.string() + ": " + SDL_GetError());
    return false;
  }
  source.aspect = static_cast<float>(probe->h) / static_cast<float>(probe->w);
  return true;
}

// The image surface can go once uploaded; the texture alone is kept, and the renderer scales it
// when drawing.
bool SpriteCache::LoadPng(const std::string& name, const std::filesystem::path& path, Source& source) {
  if (SurfacePtr image{IMG_Load(path.string().c_str())}) source.bitmap = UploadTexture(renderer_, image.get());
  if (!source.bitmap) {
    engine::Log::Warning("sprite \"" + name + "\": cannot read " + path.string() + ": " + SDL_GetError());
    return false;
  }
  return true;
}

// The size matters only for an SVG. The texture stays owned by the cache, and a later call may
// push a raster out, so draw with it before asking for another.
SDL_Texture* SpriteCache::Get(const std::string& name, float width, float height) {
  Source& source = Load(name);
  if (source.missing) return nullptr;
  if (source.bitmap) return source.bitmap.get();
  return Rasterise(name, source, width, height);
}

SDL_Texture* SpriteCache::Rasterise(const std::string& name, const Source& source, float width, float height) {
  // The SVG keeps its aspect ratio when rasterised, so pick the width that covers both sides.
  float wanted = std::max({width, height / source.aspect, 1.f});
  // The height must fit the limit as well: with an aspect of 2 and a limit of 4096, the width
  // stops at 2048. A 40x200 sprite of that aspect wants max(40, 100) = 100, which steps up to 128
  // and gives a 128x256 raster.
  const float widest = maxTextureSide_ / std::max(1.f, source.aspect);
  int rasterWidth = std::min(SizeStep(wanted), static_cast<int>(widest));
  // For an extremely tall image the limit can truncate to 0, which would leave no width to
  // rasterise at.
  rasterWidth = std::max(rasterWidth, 1);

  // The stepped width is part of the key, so draws 100 and 120 wide share the entry ending in
  // "@128".
  const std::string key = name + "@" + std::to_string(rasterWidth);
  if (const auto* cached = rasters_.Find(key)) return cached->texture.get();

  TextureCache::Entry entry;
  if (SurfacePtr surface = RasteriseSvg(source.svg, rasterWidth, 0)) {
    entry.width = surface->w;
    entry.height = surface->h;
    entry.texture = UploadTexture(renderer_, surface.get());
  }
  // An entry without a texture makes this and later lookups return null, and the canvas then draws
  // its missing-sprite box.
  if (!entry.texture) engine::Log::Warning("sprite \"" + name + "\": cannot rasterise: " + SDL_GetError());
  // A failed raster is remembered too, so it is not retried (and logged) every frame.
  return rasters_.Insert(key, std::move(entry))->texture.get();
}

}  // namespace app
