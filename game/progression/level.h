#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

// One level button on the level map: open or closed by its saved key, its best star result
// shown under it and added to the map's star total.
class Level : public engine::Component {
  RB_COMPONENT(Level)

 public:
  static constexpr engine::Color kOpenNumber{1, 1, 1, 1};
  static constexpr engine::Color kClosedNumber{0.5f, 0.5f, 0.5f, 0.5f};

  bool alwaysUnlocked = false;
  std::string levelName;
  engine::Ref<engine::Button> levelButton;
  // Mark 0 shows for every won level, marks 1..3 for the stars earned.
  std::vector<engine::Ref<engine::GameObject>> starImages;
  engine::Ref<engine::Text> levelNumber;
  std::vector<engine::Ref<engine::GameObject>> objectsAppearsWhenUnlocked;
  engine::Ref<engine::GameObject> lockImage;
  std::int32_t currentStars = -1;
  bool unlocked = false;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  // "PlayLevel": the level button's click.
  void OnMessage(std::string_view method, std::string_view argument) override;

  // Shows the level open now; the caller writes the saved key.
  void Unlock();
  void SetupStars();
  void PlayLevel();
  // Open already, or recorded as open: right also before the first frame has set the level up.
  bool IsOpen() const;

 private:
  bool SavedOpen() const;
  void ShowOpen(bool open);
};

}  // namespace game
