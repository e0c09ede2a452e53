#include "game/presentation/soundtrack.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "sdk/core/saved_data.h"

namespace game {

void Soundtrack::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, forestSoundtrack);
  RB_FIELD(v, desertSoundtrack);
  RB_FIELD(v, mySource);
}

std::string Soundtrack::CurrentClip() const { return mySource ? mySource->clip : std::string(); }

void Soundtrack::Awake() {
  if (engine::SceneManager::GetActiveScene().name() == kLevelMapScene && mySource) {
    const bool desert = Plumkin::SavedData::GetInt(kDesertUnlockedKey, 0) == 1;
    mySource->clip = desert ? desertSoundtrack : forestSoundtrack;
    mySource->Play();
  }

  const auto all = engine::FindObjectsOfType<Soundtrack>(true);
  if (all.size() <= 1) {
    engine::SceneManager::DontDestroyOnLoad(gameObject());
    return;
  }
  const std::string mine = CurrentClip();
  for (Soundtrack* other : all) {
    if (other == this) continue;
    if (other->CurrentClip() != mine) {
      engine::Destroy(other->gameObject());
    } else {
      // Our source may already have started (play on awake, or the map's choice above); the
      // object goes only at the end of the frame, and the running tune must not be doubled.
      if (mySource && mySource->gameObject() == gameObject()) mySource->Stop();
      engine::Destroy(gameObject());
    }
  }
}

}  // namespace game
