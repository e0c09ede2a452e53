#include "game/presentation/sound_toggle.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/image.h"

namespace game {

void SoundToggle::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, icon);
  RB_FIELD(v, onSprite);
  RB_FIELD(v, offSprite);
}

// On creation, so a level never makes a sound the player switched off in an earlier run.
void SoundToggle::Awake() { Apply(SoundOn()); }

void SoundToggle::OnMessage(std::string_view method, std::string_view) {
  if (method == "Toggle") SetSoundOn(!SoundOn());
}

bool SoundToggle::SoundOn() { return engine::PreferenceStore::GetInt(kPreferenceKey, 1) != 0; }

void SoundToggle::SetSoundOn(bool on) {
  engine::PreferenceStore::SetInt(kPreferenceKey, on ? 1 : 0);
  // Written at once: a child may well close the game right after silencing it.
  if (!engine::PreferenceStore::Save()) engine::Log::Warning("SoundToggle: the sound setting could not be saved");
  Apply(on);
}

void SoundToggle::Apply(bool on) {
  engine::AudioListener::muted = !on;
  if (icon) icon->sprite = on ? onSprite : offSprite;
}

}  // namespace game
