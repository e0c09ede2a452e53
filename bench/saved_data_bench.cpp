// The cost of a saved-data save (file text, temporary file, validation, promotion with backup,
// preference-store write) against the least any crash-safe save must do: write the same bytes,
// flush them, rename them into place and flush the folder.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "sdk/core/saved_data.h"

namespace {

namespace fs = std::filesystem;

// A fresh store of `pair_count` game-like pairs in a temporary folder.
class StoreFolder {
 public:
  explicit StoreFolder(int pair_count) {
    std::string pattern = (fs::temp_directory_path() / "saved_data_bench.XXXXXX").string();
    // mkdtemp rewrites the X's inside the string's own buffer, so after a successful call
    // `pattern` holds the real folder name.
    path_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    // Both redirects come before SavedData is first touched, so the pairs below are set up with
    // them in place.
    engine::Paths::SetPersistentDataPath(path_);
    engine::PreferenceStore::SetFolder(path_);
    Plumkin::SavedData::Reset();
    Plumkin::SavedData::Init();
    // Values cycle through 0 to 3: pair 6 is level_6_stars = "2".
    for (int i = 0; i < pair_count; ++i) {
      Plumkin::SavedData::SetString("level_" + std::to_string(i) + "_stars", std::to_string(i % 4));
    }
    Plumkin::SavedData::Save();
  }
  ~StoreFolder() {
    Plumkin::SavedData::Reset();
    engine::PreferenceStore::Reset();
    engine::Paths::Reset();
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_SavedDataSave(benchmark::State& state) {
  StoreFolder folder(static_cast<int>(state.range(0)));
  int counter = 0;
  for (auto _ : state) {
    // A new value on each pass means successive saves never carry identical pairs.
    Plumkin::SavedData::SetInt("counter", ++counter);
    Plumkin::SavedData::Save();
  }
  state.SetLabel(std::to_string(fs::file_size(folder.path() / Plumkin::SavedData::SAVED_DATA_FILE)) + " bytes");
}
BENCHMARK(BM_SavedDataSave)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BareWriteFlushRename(benchmark::State& state) {
  StoreFolder folder(static_cast<int>(state.range(0)));
  // Built once, outside the loop, so only the file operations are timed and not the making of the
  // text.
  const std::string bytes =
      Plumkin::SavedData::AddPadding(Plumkin::SavedData::BuildFileText(*Plumkin::SavedData::state().pairs));
  // Both names share one folder, so the rename stays within one filesystem and replaces the target
  // in a single step.
  const fs::path temporary = folder.path() / "bare.json.new";
  const fs::path target = folder.path() / "bare.json";
  for (auto _ : state) {
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // A short write counts as failure. The flush precedes the rename so that the target name never
    // refers to unflushed contents.
    bool ok =
        fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    // The file's fsync covers its contents; its new name lives in the folder, which needs its own
    // flush for the rename to last.
    int dir = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
    if (!ok) state.SkipWithError("the bare write failed");
  }
  state.SetLabel(std::to_string(bytes.size()) + " bytes");
}
BENCHMARK(BM_BareWriteFlushRename)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
