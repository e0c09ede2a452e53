#pragma once

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/web_request.h"

namespace testing_support {

// Points the persistent-data folder and the preference store at a test's folder, with the
// desktop device and fresh clocks. Header-only: the support library does not link the platform.
inline void UsePlatformFolder(const std::filesystem::path& folder) {
  engine::Paths::SetPersistentDataPath(folder);
  engine::PreferenceStore::SetFolder(folder);
  engine::DeviceInfo::Reset();
  engine::Time::Reset();
}

// Puts every platform service a test may have changed back as a new process finds it.
inline void ResetPlatform() {
  engine::WebRequests::Reset();
  engine::PreferenceStore::Reset();
  engine::Paths::Reset();
  engine::DeviceInfo::Reset();
  engine::Time::Reset();
  engine::Log::ResetSink();
}

}  // namespace testing_support
