/*
 * Start hooks the scene change to the end of the animation and starts the sound separately, so the
 * change does not wait for the sound to finish. Without a LogoAnimation, no listener is added and
 * Start leads to no scene change.
 */
#include "game/presentation/zenfig_logo.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/serial/scene_files.h"
#include "game/presentation/logo_animation.h"

namespace game {

void ZenfigLogo::Fields(engine::FieldVisitor& v) { RB_FIELD(v, fallbackScene); }

void ZenfigLogo::Start() {
  logoAnimation = GetComponent<LogoAnimation>();
  audioSource = GetComponent<engine::AudioSource>();
  if (logoAnimation) {
    // The animation may outlive this component; a destroyed logo counts as none.
    engine::Ref<ZenfigLogo> self(this);
    logoAnimation->AddCompleteListener([self] {
      if (self) self->AnimationComplete();
    });
  } else {
    engine::Log::Warning("ZenfigLogo: no LogoAnimation on '" + gameObject()->name() + "'; the logo stays");
  }
  if (audioSource) audioSource->Play();
}

void ZenfigLogo::AnimationComplete() {
  // An empty fallbackScene short-circuits the lookup, and kNextScene is then loaded whether or not
  // the scene files list it.
  const bool useFallback = !fallbackScene.empty() && !engine::SceneFiles::Current().HasScene(kNextScene);
  engine::SceneManager::LoadScene(useFallback ? fallbackScene : kNextScene);
}

}  // namespace game
