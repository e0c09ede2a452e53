#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
}

namespace game {

class Worker;

// The pointer target on a worker: pressing on it picks up that one worker for dragging.
class WorkerSelector : public engine::Component {
  RB_COMPONENT(WorkerSelector)

 public:
  // The ring that shows the worker can be picked. A ground marker at the worker's feet, so it is
  // a sprite drawn behind the worker (an interface image would be drawn across its face).
  engine::Ref<engine::Component> selectionImage;
  engine::Ref<Worker> worker;  // on the same object, found at set-up

  // run-time:
  bool pointerIsOver = false;
  bool buttonDown = false;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void EnableSelectionImage(bool enable);

  bool HandlesPointer() const override { return true; }
  void OnPointerEnter(const engine::PointerEventData&) override;
  void OnPointerExit(const engine::PointerEventData&) override;
  void OnPointerDown(const engine::PointerEventData&) override;
  void OnPointerUp(const engine::PointerEventData&) override;
};

}  // namespace game
