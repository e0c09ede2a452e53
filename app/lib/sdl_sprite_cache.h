#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "app/lib/sdl_handles.h"
#include "app/lib/sdl_texture_cache.h"

namespace app {

// Sprite art by name for one renderer: "stations/basic" is <artDir>/stations/basic.svg (or .png).
// SVG art is rasterised near the size it is drawn at, rounded up to a few size steps so that a
// zoom does not rasterise again every frame.
class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, std::filesystem::path artDir);

  // A texture covering at least width x height output pixels when stretched over the quad; null
  // when the art is missing or unreadable (logged once per name).
  SDL_Texture* Get(const std::string& name, float width, float height);

 private:
  struct Source {
    bool missing = true;
    std::string svg;    // file contents, kept so another size needs no disk read
    float aspect = 1;   // height / width of the SVG art
    TexturePtr bitmap;  // PNG art, used at its own size
  };

  Source& Load(const std::string& name);
  bool LoadSvg(const std::string& name, const std::filesystem::path& path, Source& source);
  bool LoadPng(const std::string& name, const std::filesystem::path& path, Source& source);
  SDL_Texture* Rasterise(const std::string& name, const Source& source, float width, float height);

  SDL_Renderer* renderer_;
  std::filesystem::path artDir_;
  int maxTextureSide_;
  std::unordered_map<std::string, Source> sources_;
  TextureCache rasters_;
};

}  // namespace app
