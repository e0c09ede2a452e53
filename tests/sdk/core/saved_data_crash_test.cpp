#include <fcntl.h>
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

// A child process saves an ever-growing counter and reports every finished save through a pipe;
// it is killed at a random moment, and the next run must load the last reported value or the one
// whose save was under way.
class SavedDataCrashTest : public SavedDataTest {
 protected:
#if defined(RB_UNDER_ASAN)
  static constexpr int kKills = 100;  // each save costs several times more under the sanitizer
#else
  static constexpr int kKills = 300;
#endif

  // Saves counter values from `first` on until killed; never returns.
  [[noreturn]] static void SaveForever(int first, int report_fd) {
    for (int n = first;; ++n) {
      SavedData::SetInt("counter", n);
      SavedData::Save();
      if (::write(report_fd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(1);
    }
  }

  // The usual time of one save here, so that kills land across the first few saves of a child.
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

  // The last value the child reported, or `previous` when it reported none.
  static int LastReported(int read_fd, int previous) {
    int value = 0;
    while (::read(read_fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) previous = value;
    return previous;
  }
};

TEST_F(SavedDataCrashTest, AKillAtAnyMomentOfASaveLeavesTheLastOrTheSaveUnderWay) {
  SavedData::Init();
  const std::string player = *SavedData::state().player_id;
  const std::chrono::microseconds save_duration = SaveDuration();
  int acknowledged = 0;
  int rounds_with_progress = 0;
  std::mt19937 random(20240611);
  // Forking takes about as long again as a save.
  std::uniform_int_distribution<long> delay_us(0, 4 * save_duration.count() + 200);

  for (int round = 0; round < kKills; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(acknowledged + 1, fds[1]);
    }
    ::close(fds[1]);
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;
    const int reported = LastReported(fds[0], acknowledged);
    ::close(fds[0]);
    if (reported != acknowledged) ++rounds_with_progress;

    ASSERT_TRUE(SavedData::ParseSavedData(ReadFile(SavedData::SAVED_DATA_FILE))) << "round " << round;
    Restart();
    const std::string* loaded = SavedData::state().pairs->Find("counter");
    ASSERT_NE(loaded, nullptr) << "round " << round;
    const int counter = std::stoi(*loaded);
    ASSERT_TRUE(counter == reported || counter == reported + 1)
        << "round " << round << ": loaded " << counter << ", last finished save " << reported;
    ASSERT_EQ(SavedData::state().player_id, player);
    acknowledged = counter;
  }
  // Most kills should land after some saves finished, or the test proves little.
  EXPECT_GT(rounds_with_progress, kKills / 4);
}

}  // namespace
}  // namespace Plumkin::saved_data_test
