#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "tests/sdk/core/saved_data_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define RB_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RB_UNDER_ASAN 1
#endif
#endif

namespace Plumkin::saved_data_test {
namespace {

// A child process writes a key of its own, then saves an ever-growing counter and reports every
// finished save through a pipe; it is killed at a random moment, and the next run must load the
// last reported value or the one whose save was under way, every key an earlier save finished,
// and a readable backup.
class SavedDataCrashTest : public SavedDataTest {
 protected:
#if defined(RB_UNDER_ASAN)
  static constexpr int kKills = 100;  // each save costs several times more under the sanitizer
#else
  static constexpr int kKills = 300;
#endif

  static std::string RoundKey(int round) { return "round_" + std::to_string(round); }

  // Writes its round's key, then saves counter values from `first` on until killed; never returns.
  [[noreturn]] static void SaveForever(int round, int first, int report_fd) {
    SavedData::SetInt(RoundKey(round), round);
    for (int n = first;; ++n) {
      SavedData::SetInt("counter", n);
      SavedData::Save();
      if (::write(report_fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(1);
    }
  }

  // The usual time of one save here, so that kills spread over the length of a save.
  static std::chrono::microseconds SaveDuration() {
    std::vector<std::chrono::microseconds> samples;
    for (int i = 0; i < 7; ++i) {
      auto start = std::chrono::steady_clock::now();
      SavedData::SetInt("counter", 0);
      SavedData::Save();
      samples.push_back(
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start));
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
  }

  // Blocks until the child has reported `count` finished saves (or has ended); the last value.
  static int WaitForReports(int read_fd, int count, int previous) {
    for (int i = 0; i < count; ++i) {
      pollfd ready{read_fd, POLLIN, 0};
      if (::poll(&ready, 1, 30000) <= 0) break;
      int value = 0;
      if (::read(read_fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) break;
      previous = value;
    }
    return previous;
  }

  // The last value the child reported, or `previous` when it reported none; reads to the end.
  static int LastReported(int read_fd, int previous) {
    int value = 0;
    while (::read(read_fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) previous = value;
    return previous;
  }

  // Files that a write cut off before its rename leaves behind.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.find(".new.") != std::string::npos || name.find(".link.") != std::string::npos) found.push_back(name);
    }
    return found;
  }
};

TEST_F(SavedDataCrashTest, AKillAtAnyMomentOfASaveLosesNoFinishedSaveNoKeyAndNoBackup) {
  SavedData::Init();
  const std::string player = *SavedData::state().player_id;
  const std::chrono::microseconds save_duration = SaveDuration();
  int acknowledged = 0;
  std::vector<int> finished_rounds;  // rounds whose key a finished save holds
  std::mt19937 random(20240611);
  // Before a kill the child is left to finish 0, 1 or 2 saves, so progress does not depend on the
  // machine's speed; the delay after that spreads the kill over the next save (or, with none
  // waited for, over forking and the first save, which take about as long again).
  std::uniform_int_distribution<int> saves_before_kill(0, 2);
  std::uniform_int_distribution<long> delay_us(0, 2 * save_duration.count() + 200);

  for (int round = 0; round < kKills; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(round, acknowledged + 1, fds[1]);
    }
    ::close(fds[1]);
    const int waitedFor = saves_before_kill(random);
    const int seen = WaitForReports(fds[0], waitedFor, acknowledged);
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
    const int reported = LastReported(fds[0], seen);
    ::close(fds[0]);
    ASSERT_GE(reported - acknowledged, waitedFor) << "round " << round << ": the child finished too few saves";
    if (reported != acknowledged) finished_rounds.push_back(round);

    ASSERT_TRUE(SavedData::ParseSavedData(ReadFile(SavedData::SAVED_DATA_FILE))) << "round " << round;
    Restart();
    const std::string* loaded = SavedData::state().pairs->Find("counter");
    ASSERT_NE(loaded, nullptr) << "round " << round;
    const int counter = std::stoi(*loaded);
    ASSERT_TRUE(counter == reported || counter == reported + 1)
        << "round " << round << ": loaded " << counter << ", last finished save " << reported;
    ASSERT_EQ(SavedData::state().player_id, player);
    for (int finished : finished_rounds) {
      ASSERT_TRUE(SavedData::state().pairs->Contains(RoundKey(finished))) << "round " << round << " lost "
                                                                          << RoundKey(finished);
    }
    ASSERT_TRUE(SavedData::ParseSavedData(ReadFile(SavedData::SAVED_DATA_FILE_BACKUP))) << "round " << round;
    ASSERT_EQ(Leftovers(), std::vector<std::string>{}) << "round " << round;
    acknowledged = counter;
  }
}

}  // namespace
}  // namespace Plumkin::saved_data_test
