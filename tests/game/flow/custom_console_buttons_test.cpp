/*
 * Checks that WithItems keeps the saved comma-terminated list in its order and appends each
 * missing id once, skipping ids already present, repeated or empty.
 */
#include "game/flow/custom_console_buttons.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(CustomConsoleButtonsTest, UnlockingAllItemsAppendsOnlyTheMissingOnes) {
  const struct {
    std::string saved;
    std::vector<std::string> ids;
    std::string result;
  } cases[] = {
      {"", {"a", "b"}, "a,b,"},
      {"a,", {"a", "b"}, "a,b,"},
      {"b,a,", {"a", "b"}, "b,a,"},
      {"a,", {"b", "b", ""}, "a,b,"},
  };
  for (const auto& c : cases) EXPECT_EQ(CustomConsoleButtons::WithItems(c.saved, c.ids), c.result) << c.saved;
}

}  // namespace
}  // namespace game
