#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace engine::testing_render {

constexpr float kFrame = 1.f / 60;

// A runtime with a camera at the origin, 10 units in front of the plane, showing 10 units of
// height: at 1280 x 720 one world unit is 72 pixels.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    GameObject* eye = CreateGameObject("Main Camera");
    eye->transform().localPosition = {0, 0, -10};
    camera = eye->AddComponent<Camera>();
    camera->orthographicSize = 5;
  }

  SpriteRenderer* AddSprite(const std::string& name, Vec3 position = {}, Transform* parent = nullptr) {
    GameObject* o = CreateGameObject(name, parent);
    o->transform().localPosition = position;
    auto* renderer = o->AddComponent<SpriteRenderer>();
    renderer->sprite = name;
    return renderer;
  }

  DisplayList Frame(int width = 1280, int height = 720) const { return BuildDisplayList(camera, width, height); }

  // The sprite names of a frame's commands, in drawing order.
  static std::vector<std::string> Sprites(const DisplayList& list) {
    std::vector<std::string> names;
    for (const auto& c : list.commands) names.push_back(c.sprite);
    return names;
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Tick(kFrame);
  }

  Runtime runtime{7};
  Camera* camera = nullptr;
};

}  // namespace engine::testing_render
