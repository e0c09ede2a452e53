/*
 * Checks FitLines with a measuring function of ten units a character, so each expected break can
 * be worked out by counting characters.
 */
#include "game/progression/line_fit.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Ten units a character, as a fixed-width font would measure.
float Width(std::string_view line) { return 10.f * static_cast<float>(line.size()); }

TEST(FitLinesTest, BreaksAtSpacesSoEachLineFits) {
  struct Case {
    const char* text;
    float width;
    const char* lines;
  };
  // At width 250 a line holds 25 characters: "Holds more coins for" takes 20, and " every" would
  // make 26.
  const Case cases[] = {
      {"Helps workers build faster.", 400, "Helps workers build faster."},
      {"Holds more coins for every station it joins.", 250, "Holds more coins for\nevery station it joins."},
      {"Holds more coins", 160, "Holds more coins"},  // exactly the width
      {"A unbreakablewordhere ok", 80, "A\nunbreakablewordhere\nok"},
      {"  two  spaces ", 400, "two spaces"},
      {"", 100, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FitLines(c.text, c.width, Width), c.lines) << c.text;
}

}  // namespace
}  // namespace game
