/*
 * Gives each instance its own empty folder, named by process id and counter, and deletes it on
 * destruction.
 */
#include "tests/support/temp_dir.h"

#include <atomic>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("railbuddies-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // With the error_code overload, a failed delete does not throw out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
