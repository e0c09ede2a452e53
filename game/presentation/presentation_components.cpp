/*
 * Hands the presentation component types to the engine's ComponentRegistry from a single function.
 * It keeps no state and makes no choices, so another component joins with its include and a
 * Register line of its own.
 */
#include "game/presentation/presentation_components.h"

#include "engine/core/component_registry.h"
#include "game/presentation/camera_fitter.h"
#include "game/presentation/camera_slide_controller.h"
#include "game/presentation/logo_animation.h"
#include "game/presentation/sound_toggle.h"
#include "game/presentation/sounds_controller.h"
#include "game/presentation/soundtrack.h"
#include "game/presentation/tween_animator.h"
#include "game/presentation/z_pos_corrector.h"
#include "game/presentation/zenfig_logo.h"

namespace game {

void RegisterPresentationComponents() {
  engine::ComponentRegistry::Register<TweenAnimator>();
  engine::ComponentRegistry::Register<SoundsController>();
  engine::ComponentRegistry::Register<SoundToggle>();
  engine::ComponentRegistry::Register<Soundtrack>();
  engine::ComponentRegistry::Register<ZPosCorrector>();
  engine::ComponentRegistry::Register<LogoAnimation>();
  engine::ComponentRegistry::Register<ZenfigLogo>();
  engine::ComponentRegistry::Register<CameraFitter>();
  // CameraMoveHelper shares a header with CameraFitter but is a separate component type, so it is
  // registered separately.
  engine::ComponentRegistry::Register<CameraMoveHelper>();
  engine::ComponentRegistry::Register<CameraSlideController>();
}

}  // namespace game
