#include "game/presentation/sound_toggle.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/image.h"
#include "tests/support/platform_sandbox.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

class SoundToggleTest : public ::testing::Test {
 protected:
  SoundToggleTest() { testing_support::UsePlatformFolder(dir.path()); }
  ~SoundToggleTest() override {
    testing_support::ResetPlatform();
    engine::AudioListener::muted = false;
  }

  SoundToggle* MakeSwitch() {
    auto* object = engine::CreateGameObject("SoundButton");
    auto* image = object->AddComponent<engine::Image>();
    auto* toggle = object->AddComponent<SoundToggle>();
    toggle->icon = image;
    toggle->Awake();  // the fields are set after creation here, as a scene file would before it
    return toggle;
  }

  testing_support::TempDir dir;
  engine::Runtime runtime;
};

TEST_F(SoundToggleTest, ATapSilencesTheGameAndTheChoiceOutlivesTheRun) {
  SoundToggle* toggle = MakeSwitch();
  EXPECT_FALSE(engine::AudioListener::muted) << "sound is on the first time";
  EXPECT_EQ(toggle->icon->sprite, "ui/sound_on");

  toggle->OnMessage("Toggle", "");
  EXPECT_TRUE(engine::AudioListener::muted);
  EXPECT_EQ(toggle->icon->sprite, "ui/sound_off");

  // The next run: the store is read again from its file and a new level builds its switch.
  engine::PreferenceStore::Reset();
  engine::PreferenceStore::SetFolder(dir.path());
  engine::AudioListener::muted = false;
  SoundToggle* next = MakeSwitch();
  EXPECT_TRUE(engine::AudioListener::muted);
  EXPECT_EQ(next->icon->sprite, "ui/sound_off");

  next->OnMessage("Toggle", "");
  EXPECT_FALSE(engine::AudioListener::muted);
  EXPECT_EQ(next->icon->sprite, "ui/sound_on");
}

}  // namespace
}  // namespace game
