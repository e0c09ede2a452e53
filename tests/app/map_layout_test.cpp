#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/game_setup.h"
#include "app/lib/sim_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

namespace app {
namespace {

struct ScreenBox {
  float left, bottom, right, top;
  bool Overlaps(const ScreenBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// The box an element covers on the screen, when it is shown.
std::optional<ScreenBox> BoxOf(const std::string& path) {
  engine::GameObject* object = GameObjectLookup::ByPath(path);
  if (!object || !object->activeInHierarchy()) return std::nullopt;
  auto* rect = object->GetComponent<engine::RectTransform>();
  auto corners = rect ? rect->GetScreenCorners() : std::nullopt;
  if (!corners) return std::nullopt;
  ScreenBox box{(*corners)[0].x, (*corners)[0].y, (*corners)[0].x, (*corners)[0].y};
  for (const auto& c : *corners) {
    box.left = std::min(box.left, c.x);
    box.right = std::max(box.right, c.x);
    box.bottom = std::min(box.bottom, c.y);
    box.top = std::max(box.top, c.y);
  }
  return box;
}

// A child's first arrival on the map: the welcome banner, the privacy card, the first level and
// the buttons around the edges must all be there and none may cover another.
TEST(MapLayoutTest, OnTheFirstVisitNothingCoversTheBannerThePrivacyCardOrTheFirstLevel) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  SimSettings settings;
  settings.scene = "Logo";
  settings.seconds = 6;  // the logo, then the map settles
  std::string error;
  const std::vector<std::string> shown = {
      "Intro/Banner",         "PrivacyPolicyPanel/Card",   "Map/Levels/Level1/Canvas/Button",
      "Hud/Stars",            "GemHud/Gems",               "PrivacyPolicyButton/Button",
      "MapButtons/ItemsButton", "MapButtons/WheelButton", "MapButtons/ShopButton",
  };
  const bool ran = SimRunner(settings, ResolveDataFolders("")).RunAndThen(
      [&](std::string*) {
        std::vector<ScreenBox> boxes;
        for (const auto& path : shown) {
          auto box = BoxOf(path);
          EXPECT_TRUE(box) << path << " is not on show";
          boxes.push_back(box.value_or(ScreenBox{-1, -1, -1, -1}));
        }
        for (std::size_t i = 0; i < boxes.size(); ++i)
          for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << shown[i] << " covers " << shown[j];
        return true;
      },
      &error);
  engine::Log::ResetSink();
  ASSERT_TRUE(ran) << error;
}

}  // namespace
}  // namespace app
