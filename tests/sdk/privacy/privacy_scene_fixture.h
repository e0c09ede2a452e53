/*
 * Gives tests a running engine, scenes written as JSON and taps by object path. The constructor
 * registers the component types and installs the loader, which must precede Load because scene
 * files name components by type. Load then writes, loads and starts a scene, Frames moves game
 * time on, and Click calls the pointer handlers directly. Recorder needs a scene object named
 * Recorder that carries a MessageRecorder.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/paths.h"
#include "engine/platform/platform_pump.h"
#include "engine/render/render_components.h"
#include "engine/serial/scene_files.h"
#include "engine/ui/button.h"
#include "engine/ui/interface.h"
#include "sdk/privacy/privacy_components.h"
#include "tests/support/temp_dir.h"

namespace Plumkin::privacy_test {

// Writes down every message it is sent, so a test sees which guarded action ran.
class MessageRecorder : public engine::Component {
  RB_COMPONENT(MessageRecorder)

 public:
  // The second argument is dropped, so tests compare method names alone.
  void OnMessage(std::string_view method, std::string_view) override { received.emplace_back(method); }
  std::vector<std::string> received;
};

// A runtime over the shipped templates, with scenes written by the test.
class PrivacyScene {
 public:
  PrivacyScene() {
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterAudioComponents();
    RegisterPrivacyComponents();
    engine::ComponentRegistry::Register<MessageRecorder>();
    engine::InstallPlatformPump();
    const std::filesystem::path data = engine::Paths::DefaultStreamingAssetsPath();
    engine::InstallSceneLoader(data / "scenes", data / "templates");
  }

  // Loads a scene made of these objects (scene-file JSON, without the brackets) and starts it.
  void Load(const std::string& objects) {
    const auto file = folder_ / "Test.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // loader reads it.
    std::ofstream(file) << R"({"scene": "Test", "objects": [)" << objects << "]}";
    std::string error;
    // A failed assert leaves Load but not the calling test.
    ASSERT_TRUE(engine::LoadSceneFile(file, &error)) << error;
    Frames(1);
  }
  void Frames(int count, float seconds = 0.1f) {
    for (int i = 0; i < count; ++i) runtime_.Tick(seconds);
  }
  static void Click(const std::string& path) {
    engine::GameObject* object = engine::GameObject::Find(path);
    ASSERT_TRUE(object) << path;
    engine::Button* button = object->GetComponent<engine::Button>();
    // A Button takes the click alone; without one, each component that handles the pointer gets
    // it.
    if (button) {
      button->OnPointerClick({});
      return;
    }
    for (const auto& c : object->components())
      if (c->HandlesPointer()) c->OnPointerClick({});
  }
  static MessageRecorder& Recorder() { return *engine::GameObject::Find("Recorder")->GetComponent<MessageRecorder>(); }

  engine::Runtime runtime_;
  testing_support::TempDir folder_;
};

}  // namespace Plumkin::privacy_test
