/*
 * Checks that the clipboard keeps the last text in memory and, once a backend is installed, passes
 * sets on and prefers its answer.
 */
#include "engine/platform/clipboard.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  // The clipboard is static, so a backend holding references to a test's locals must not outlast
  // that test.
  void TearDown() override { Clipboard::Reset(); }
};

TEST_F(ClipboardTest, KeepsTheLastTextInMemory) {
  EXPECT_EQ(Clipboard::Get(), "");
  Clipboard::Set("logs\nline two");
  Clipboard::Set("latest");
  EXPECT_EQ(Clipboard::Get(), "latest");
}

TEST_F(ClipboardTest, BackendMirrorsSetsAndAnswersGetsWhenItKnows) {
  std::string system;
  // Empty at first, which makes Get fall back to the text kept in memory.
  std::optional<std::string> systemAnswer;
  Clipboard::SetBackend({[&](const std::string& text) { system = text; }, [&] { return systemAnswer; }});
  Clipboard::Set("copied");
  EXPECT_EQ(system, "copied");
  EXPECT_EQ(Clipboard::Get(), "copied");  // the window system could not tell
  systemAnswer = "from another program";
  EXPECT_EQ(Clipboard::Get(), "from another program");
}

}  // namespace
}  // namespace engine
