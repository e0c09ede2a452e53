/*
 * Resolves the app's writable and read-only folders. An override set through a setter wins;
 * otherwise the environment is read again on each call, so a later change of a variable takes
 * effect. The overrides sit in one state behind a mutex, while the Default functions do not lock
 * it and so can be called while it is held.
 */
#include "engine/platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/platform/files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct PathState {
  std::mutex mutex;
  std::optional<fs::path> persistent;
  std::optional<fs::path> streamingAssets;
};

PathState& State() {
  static PathState state;
  return state;
}

std::optional<fs::path> AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  fs::path path(value);
  if (!path.is_absolute()) return std::nullopt;  // XDG asks to ignore relative values
  return path;
}

// Tries HOME first, then the user database's entry for the real user id, and at last the temporary
// folder, whose path is empty if that lookup fails too.
fs::path HomeFolder() {
  if (auto home = AbsoluteFromEnvironment("HOME")) return *home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  std::error_code error;
  return fs::temp_directory_path(error);
}

}  // namespace

fs::path Paths::DefaultPersistentDataPath() {
  if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME")) return *dataHome / "railbuddies";
  return HomeFolder() / ".local" / "share" / "railbuddies";
}

fs::path Paths::DefaultStreamingAssetsPath() {
  // Unlike XDG_DATA_HOME, a relative value is accepted here and then depends on the working
  // folder.
  if (const char* dataDir = std::getenv("RB_DATA_DIR"); dataDir != nullptr && *dataDir != '\0') {
    return dataDir;
  }
#ifdef RB_SOURCE_DATA_DIR
  return RB_SOURCE_DATA_DIR;
#else
  return "data";
#endif
}

fs::path Paths::PersistentDataPath() {
  fs::path path;
  {
    PathState& state = State();
    std::lock_guard lock(state.mutex);
    path = state.persistent.value_or(DefaultPersistentDataPath());
  }
  // Runs outside the lock, so slow disk work does not hold up other path calls. The path is
  // returned whether or not the creation succeeded.
  Files::CreateDirectories(path);
  return path;
}

fs::path Paths::StreamingAssetsPath() {
  PathState& state = State();
  std::lock_guard lock(state.mutex);
  return state.streamingAssets.value_or(DefaultStreamingAssetsPath());
}

void Paths::SetPersistentDataPath(fs::path path) {
  PathState& state = State();
  std::lock_guard lock(state.mutex);
  state.persistent = std::move(path);
}

void Paths::SetStreamingAssetsPath(fs::path path) {
  PathState& state = State();
  std::lock_guard lock(state.mutex);
  state.streamingAssets = std::move(path);
}

void Paths::Reset() {
  PathState& state = State();
  std::lock_guard lock(state.mutex);
  state.persistent.reset();
  state.streamingAssets.reset();
}

}  // namespace engine
