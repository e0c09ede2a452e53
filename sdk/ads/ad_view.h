#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/serial/scene_files.h"

namespace Plumkin {

// Makes a full-screen ad view from its template; like a network's own view it stays up across a
// scene load. Null, and logged after `failure`, when the template cannot be made or lacks its T.
template <class T>
T* MakeAdView(const std::string& template_name, const std::string& failure) {
  std::string error;
  engine::GameObject* object = engine::Instantiate(template_name, nullptr, &error);
  T* view = object ? object->GetComponent<T>() : nullptr;
  if (!view) {
    engine::Log::Error(failure + ": " + (object ? "it has no " + std::string(T::kTypeName) : error));
    if (object) engine::Destroy(object);
    return nullptr;
  }
  engine::SceneManager::DontDestroyOnLoad(object);
  return view;
}

}  // namespace Plumkin
