/*
 * Builds small display lists by hand, turns them into text with WriteDisplayListText and parses
 * that text again, so the checks run on what a JSON reader would receive. Command gives the shared
 * base values and each test changes only the fields it is about. Values are looked up by their
 * position in a command's array, so moving a field fails these tests.
 */
#include "app/lib/display_list_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

using Kind = engine::DrawCommand::Kind;

engine::DrawCommand Command(Kind kind) {
  engine::DrawCommand c;
  c.kind = kind;
  c.x = 10;
  c.y = 20;
  c.w = 30;
  c.h = 40;
  c.color = {1, 0.5f, 0.25f, 1};
  return c;
}

// The page draws from this text alone, so every command must arrive whole and parse.
TEST(DisplayListText, EveryKindArrivesAsThePageReadsIt) {
  engine::DisplayList list;
  auto sprite = Command(Kind::Sprite);
  sprite.sprite = "stations/basic";
  sprite.flipX = true;
  sprite.fill = engine::DrawCommand::Fill::Radial360;
  sprite.fillAmount = 0.5f;
  auto text = Command(Kind::Text);
  text.text = "Join <color=#E8873AFF>Home</color>\nnow";
  text.align = engine::DrawCommand::Align::Right;
  text.outline = true;
  auto line = Command(Kind::Polyline);
  line.points = {{1, 2}, {3, 4}};
  list.commands = {sprite, Command(Kind::Rect), text, line};

  std::string out;
  app::WriteDisplayListText(list, out);
  const auto json = nlohmann::json::parse(out);
  EXPECT_EQ(json["w"], 1280);
  ASSERT_EQ(json["commands"].size(), 4u);
  const auto& s = json["commands"][0];
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[1], "stations/basic");
  EXPECT_EQ(s[8], 1);
  EXPECT_EQ(s[9], 3);
  EXPECT_DOUBLE_EQ(s[10].get<double>(), 0.5);
  EXPECT_EQ(json["commands"][1][0], 1);
  const auto& t = json["commands"][2];
  EXPECT_EQ(t[6], 2);
  EXPECT_EQ(t[7], 1);
  // The text is split at the newline first, then into runs of one colour, each run holding its
  // words and then its colour. Run 0 of the first line is the plain "Join ", so "Home" is run 1.
  ASSERT_EQ(t[8].size(), 2u);                 // two lines
  EXPECT_EQ(t[8][0][1][0], "Home");           // the coloured run
  EXPECT_NEAR(t[8][0][1][1][0].get<double>(), 0xE8 / 255.0, 0.002);
  EXPECT_EQ(t[8][1][0][0], "now");
  // The two points arrive flattened into one array, x before y, not as nested pairs.
  EXPECT_EQ(json["commands"][3][3], nlohmann::json::array({1.0, 2.0, 3.0, 4.0}));
}

TEST(DisplayListText, QuotesControlCharactersAndBrokenNumbersStayValid) {
  engine::DisplayList list;
  auto text = Command(Kind::Text);
  text.text = "say \"hi\" \\ \x01";
  // JSON has no way to write NaN or infinity, so either one written as it is would make the parse
  // below throw. Both must arrive as 0.
  text.x = std::nanf("");
  text.y = INFINITY;
  list.commands = {text};
  std::string out;
  app::WriteDisplayListText(list, out);
  const auto json = nlohmann::json::parse(out);
  EXPECT_EQ(json["commands"][0][8][0][0][0].get<std::string>(), std::string("say \"hi\" \\ \x01"));
  EXPECT_EQ(json["commands"][0][1], 0.0);
  EXPECT_EQ(json["commands"][0][2], 0.0);
}

}  // namespace
