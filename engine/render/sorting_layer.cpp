#include "engine/render/sorting_layer.h"

#include <array>
#include <set>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// The index is the rank, so reordering the entries changes what is drawn on top.
constexpr std::array<std::string_view, 2> kLayers = {SortingLayer::kDefault, SortingLayer::kUI};

void WarnUnknownOnce(std::string_view name) {
  // Static, so a name looked up every frame is logged once.
  static std::set<std::string, std::less<>> reported;
  if (reported.find(name) != reported.end()) return;
  reported.emplace(name);
  Log::Warning("unknown sorting layer '" + std::string(name) + "' is drawn as \"Default\"");
}

}  // namespace

int SortingLayer::RankOther(std::string_view name) {
  for (std::size_t i = 0; i < kLayers.size(); ++i)
    if (kLayers[i] == name) return static_cast<int>(i);
  WarnUnknownOnce(name);
  return 0;
}

}  // namespace engine
