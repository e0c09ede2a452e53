#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace game {

// The on-screen sound switch: a speaker with waves while sound plays, a crossed-out speaker
// while it is off. The choice is kept in the preference store, so the next run starts the same.
class SoundToggle : public engine::Component {
  RB_COMPONENT(SoundToggle)

 public:
  engine::Ref<engine::Image> icon;
  std::string onSprite = "ui/sound_on";
  std::string offSprite = "ui/sound_off";

  static constexpr const char* kPreferenceKey = "SoundOn";  // 1 on (the default), 0 off

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;
  // "Toggle", sent by the switch's button.
  void OnMessage(std::string_view method, std::string_view argument) override;

  static bool SoundOn();
  void SetSoundOn(bool on);

 private:
  void Apply(bool on);
};

}  // namespace game
