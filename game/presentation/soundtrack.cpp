#include "game/presentation/soundtrack.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "sdk/core/saved_data.h"

namespace game {

using Plumkin::SavedData;

void Soundtrack::Fields(engine::FieldVisitor& v) {
  RB_FIELD(v, forestSoundtrack);
  RB_FIELD(v, desertSoundtrack);
  RB_FIELD(v, mySource);
  RB_FIELD(v, fadeInSeconds);
}

std::string Soundtrack::CurrentClip() const { return mySource ? mySource->clip : std::string(); }

void Soundtrack::Awake() {
  // The map chooses its tune; a level's source names its own. Nothing starts before the choice
  // below, so a tune that is already running is never doubled, not even for a moment.
  if (engine::SceneManager::GetActiveScene().name() == kLevelMapScene && mySource) {
    const bool desert = MapTune::Desert(SavedData::GetInt(kDesertUnlockedKey, 0), SavedData::GetInt(kDesertGateKey, 0));
    mySource->clip = desert ? desertSoundtrack : forestSoundtrack;
  }

  const auto all = engine::FindObjectsOfType<Soundtrack>(true);
  const std::string mine = CurrentClip();
  for (Soundtrack* other : all) {
    if (other == this) continue;
    if (other->CurrentClip() == mine) {
      // The same tune runs on. Our source may have started on its own (play on awake); the
      // object goes only at the end of the frame.
      Silence();
      engine::Destroy(gameObject());
      return;
    }
    // The new tune takes over. The old one stops now, not at the end of the frame, so the two
    // never sound together.
    other->Silence();
    engine::Destroy(other->gameObject());
  }
  // Kept across scene loads whether or not it took over, so coming back to a scene with the same
  // tune does not start it again.
  engine::SceneManager::DontDestroyOnLoad(gameObject());
  if (mySource && !mySource->clip.empty() && !mySource->isPlaying()) mySource->Play();
  StartFadeIn();
}

void Soundtrack::Silence() {
  fading_ = false;
  if (mySource && mySource->gameObject() == gameObject()) mySource->Stop();
}

void Soundtrack::StartFadeIn() {
  if (!mySource || !mySource->isPlaying()) return;
  fullVolume_ = mySource->volume;
  fadeElapsed_ = 0;
  fading_ = true;
  mySource->volume = fullVolume_ * MusicFadeIn{fadeInSeconds}.Level(0);
}

void Soundtrack::Update() {
  if (!fading_ || !mySource) return;
  // Real time: the finish screen and the pause panel stop the game's clock, not the music.
  fadeElapsed_ += engine::Time::unscaledDeltaTime;
  const MusicFadeIn fade{fadeInSeconds};
  mySource->volume = fullVolume_ * fade.Level(fadeElapsed_);
  if (fade.Level(fadeElapsed_) >= 1) fading_ = false;
}

}  // namespace game
