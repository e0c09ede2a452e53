#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

// The saved-data store during a headless run. A run that finds the store not yet started gets a
// fresh persistent-data folder of its own, so runs repeat exactly and leave nothing behind; at the
// end the keys the run wrote are read back after restarting the store over that folder.
class RunStore {
 public:
  RunStore() = default;
  RunStore(const RunStore&) = delete;
  RunStore& operator=(const RunStore&) = delete;
  ~RunStore();

  // Before the scene loads; sampling draws come from the seed. `saved` (integers or strings) is
  // what the store holds before the run; it does not count as written by the run.
  void Open(std::uint64_t seed, const nlohmann::ordered_json& saved = nlohmann::ordered_json::object());
  // The keys whose value the run set or changed (the store's own bookkeeping keys left out), as
  // read after a restart of the store; integers as numbers.
  nlohmann::ordered_json WrittenKeysAfterRestart();

 private:
  static void Seed(const nlohmann::ordered_json& saved);
  std::map<std::string, std::string> Snapshot() const;
  std::filesystem::path folder_;
  bool ownsFolder_ = false;
  std::map<std::string, std::string> before_;
};

}  // namespace app
