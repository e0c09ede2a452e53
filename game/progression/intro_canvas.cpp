/*
 * A StartedGameCheck object survives scene loads as a marker. IntroCanvas::Start uses it up, so a
 * later start without a new marker goes straight to the level.
 */
#include "game/progression/intro_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/presentation/camera_slide_controller.h"

namespace game {

void StartedGameCheck::SingletonAwake() {
  // Only a root object can outlive its scene.
  if (transform().parent()) transform().SetParent(nullptr);
  engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void IntroCanvas::Fields(engine::FieldVisitor& v) { RB_FIELD(v, cameFromIntro); }

void IntroCanvas::Start() {
  if (auto* check = StartedGameCheck::instance()) {
    engine::Destroy(check->gameObject());
    cameFromIntro = true;
    // The canvas stays active and the camera is not sent to the level.
    return;
  }
  if (auto* camera = CameraSlideController::instance()) camera->MoveCameraToLevel();
  cameFromIntro = false;
  gameObject()->SetActive(false);
}

}  // namespace game
