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
#include "engine/core/runtime.h"
#include "engine/core/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/progression/lucky_wheel.h"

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

// A spin the gems do not cover: the counter says how many are missing, on the screen and clear of
// the wheel's close button.
TEST(MapLayoutTest, TheMissingGemsNoteStaysOnScreenAndClearOfTheWheelsCloseButton) {
  engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
  SimSettings settings;
  settings.scene = "LevelSelection";
  settings.seconds = 0.5f;
  settings.saved = {{"StartingBonus", 1}, {"PCAmount", 0}, {"agreed_to_policy", 1}};
  std::string error;
  const bool ran = SimRunner(settings, ResolveDataFolders("")).RunAndThen(
      [&](std::string*) {
        engine::GameObject* wheelObject = GameObjectLookup::ByPath("Wheel");
        auto* wheel = wheelObject ? wheelObject->GetComponent<game::LuckyWheel>() : nullptr;
        EXPECT_NE(wheel, nullptr);
        if (!wheel) return true;
        wheel->OnMessage("Open", "");
        engine::Runtime::Current().Tick(1.0f / 60);  // the wheel sets its price as it starts
        wheel->PressedSpinButton();
        for (int i = 0; i < 10; ++i) engine::Runtime::Current().Tick(1.0f / 60);
        const auto note = BoxOf("GemHud/Gems/Note");
        const auto close = BoxOf("Wheel/Panel/Close");
        EXPECT_TRUE(note) << "the note is on show";
        EXPECT_TRUE(close) << "the close button is on show";
        if (!note || !close) return true;
        EXPECT_FALSE(note->Overlaps(*close));
        EXPECT_GE(note->left, 0);
        EXPECT_LE(note->right, static_cast<float>(engine::Screen::width));
        EXPECT_TRUE(BoxOf("GemHud/Gems/Note/Icon")) << "the note shows a gem, so it says what is missing";
        return true;
      },
      &error);
  engine::Log::ResetSink();
  ASSERT_TRUE(ran) << error;
}

}  // namespace
}  // namespace app
