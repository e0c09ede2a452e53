/*
 * Feeds marked-up label strings to ParseRichText and checks the lines of coloured runs that come
 * back, comparing colours as 8-bit values so float rounding does not matter. The base colour
 * passed in stands for the label's own colour, which unmarked text keeps and coloured spans are
 * blended with. ParseTextColor, which reads a single colour value, is tried on its own at the end.
 */
#include "app/lib/rich_text.h"

#include <gtest/gtest.h>

namespace {

using app::ParseRichText;
using engine::Color;
using engine::Color32;

// Half alpha, so a span that failed to take on the label's alpha would show up in the numbers.
const Color kBase{1, 1, 1, 0.5f};

Color32 C32(Color c) { return Color32::FromColor(c); }

// The alphas are traced as 0x80/255 * 0.5 * 255 = 64 for the red span and 1 * 0.5 * 255, rounded
// to 128, for the green one. Green nested in red is not faded by red's alpha as well, or it would
// be 64.
TEST(RichTextTest, ColourSpansNestAndReturnToWhatWasAround) {
  const auto lines = ParseRichText("a<color=#ff000080>b<color=#00FF00>c</color>d</color>e", kBase);
  ASSERT_EQ(lines.size(), 1u);
  const auto& runs = lines[0];
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(C32(runs[0].color), C32(kBase));
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(C32(runs[1].color), (Color32{255, 0, 0, 64}));  // span alpha times the label's alpha
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_EQ(C32(runs[2].color), (Color32{0, 255, 0, 128}));  // #RRGGBB is opaque
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_EQ(C32(runs[3].color), (Color32{255, 0, 0, 64}));
  EXPECT_EQ(runs[4].text, "e");
  EXPECT_EQ(C32(runs[4].color), C32(kBase));
}

// The carriage return is dropped with its newline, and the newline at the very end opens a fourth,
// empty line.
TEST(RichTextTest, NewlinesSplitLinesAndSpansCarryAcrossThem) {
  const auto lines = ParseRichText("one\r\n<color=red>two\nthree</color>\n", {1, 1, 1, 1});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0][0].text, "one");
  EXPECT_EQ(lines[1][0].text, "two");
  EXPECT_EQ(C32(lines[2][0].color), (Color32{255, 0, 0, 255}));
  EXPECT_TRUE(lines[3].empty());
}

TEST(RichTextTest, MarkupThatIsNotUnderstoodStaysVisible) {
  struct Case {
    const char* text;
    const char* shown;
  };
  // Bold, italic and size tags vanish, while a colour that cannot be read leaves its opening tag
  // in the text. A closing colour tag is swallowed even when nothing is open.
  for (const Case& c : {
           Case{"<b>7</b> <i>x</i> <size=30>y</size>", "7 x y"},
           Case{"a < b > c", "a < b > c"},
           Case{"<color=#12345>bad</color>", "<color=#12345>bad"},
           Case{"<color=mauve>x", "<color=mauve>x"},
           Case{"3 <", "3 <"},
           Case{"</color>stray", "stray"},
           Case{"<<color=#ffffff>x</color>", "<x"},
       }) {
    std::string shown;
    for (const auto& line : ParseRichText(c.text, {1, 1, 1, 1}))
      for (const auto& run : line) shown += run.text;
    EXPECT_EQ(shown, c.shown) << c.text;
  }
}

// Named green is half-bright, 128 and not 255; 0xcc gives alpha 204, and quotes around the value
// are accepted.
TEST(RichTextTest, NamedAndQuotedColours) {
  Color color;
  ASSERT_TRUE(app::ParseTextColor("green", &color));
  EXPECT_EQ(C32(color), (Color32{0, 128, 0, 255}));
  ASSERT_TRUE(app::ParseTextColor("\"#0000ffcc\"", &color));
  EXPECT_EQ(C32(color), (Color32{0, 0, 255, 204}));
  EXPECT_FALSE(app::ParseTextColor("#gg0000", &color));
}

}  // namespace
