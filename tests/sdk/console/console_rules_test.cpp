/*
 * Tests the console's decision rules without a scene or a frame loop. They cover checking the
 * unlock phrase against a digest, counting taps and timing the input field, wording rows and
 * titles, masking secrets, naming log files, choosing what a typed line does, and laying out the
 * tab buttons. Most tests are tables of inputs and exact expected results, so a new rule usually
 * means a new row. TypedLine::Decide ties the parts together: it takes the line, whether the
 * console is open, the unlock check and the command list.
 */
#include <gtest/gtest.h>

#include <string>

#include "sdk/console/console_commands.h"
#include "sdk/console/console_panel.h"
#include "sdk/console/console_texts.h"
#include "sdk/console/console_unlock.h"

namespace Plumkin {
namespace {

TEST(UnlockCheckTest, DigestsMatchThePublishedSha512Vectors) {
  EXPECT_EQ(UnlockCheck::computeHash(""),
            "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
            "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
  EXPECT_EQ(UnlockCheck::computeHash("abc"),
            "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
            "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
}

TEST(UnlockCheckTest, OnlyTheRightPhraseUnlocksAndABadDigestUnlocksNothing) {
  const UnlockCheck check(UnlockCheck::computeHash("open sesame"));
  EXPECT_TRUE(check.Matches("open sesame"));
  // The phrase is compared as typed; a trailing space is not trimmed.
  EXPECT_FALSE(check.Matches("open sesame "));
  EXPECT_FALSE(check.Matches(""));
  // An upper-case, short or empty digest is refused: nothing could ever match it by accident.
  std::string upper = UnlockCheck::computeHash("");
  // toupper is undefined for negative values, so each character is made unsigned first.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& digest : {upper, std::string("abc"), std::string()}) {
    const UnlockCheck bad(digest);
    EXPECT_FALSE(bad.usable()) << digest;
    // This is the very input the upper-case digest was made from, and it is still refused.
    EXPECT_FALSE(bad.Matches("")) << digest;
  }
}

TEST(UnlockCheckTest, TheSavedFlagReopensTheConsoleOnlyInADevelopmentBuild) {
  // The build kind comes first and the saved flag second; both must agree.
  EXPECT_TRUE(ReopensAtStart(true, 1));
  EXPECT_FALSE(ReopensAtStart(true, 0));
  EXPECT_FALSE(ReopensAtStart(false, 1));
}

TEST(TapCounterTest, SixTapsThenOneElsewhereStartAgainAndSevenOpenTheFieldFor15Seconds) {
  TapCounter taps;
  for (int i = 0; i < 6; ++i) taps.PointerDown(true);
  EXPECT_FALSE(taps.Reached());
  // Without the reset by this tap elsewhere, the next tap on the spot would already be the
  // seventh.
  taps.PointerDown(false);
  EXPECT_EQ(taps.count(), 0);
  for (int i = 0; i < 6; ++i) taps.PointerDown(true);
  EXPECT_FALSE(taps.Reached());
  taps.PointerDown(true);
  EXPECT_TRUE(taps.Reached());

  UnlockFieldTimer field;
  field.Show();
  EXPECT_FALSE(field.Tick(14.9));
  // 14.9 + 0.1 reaches the 15 seconds, and Tick reports the end on that call.
  EXPECT_TRUE(field.Tick(0.1));
}

TEST(ConsoleTextsTest, ARowShowsItsFirstLineCutTo100CharactersAndDots) {
  const std::string long120(120, 'x');
  // The two-byte characters make this 103 bytes long. The limit counts characters, so the cut must
  // keep the first of them whole; counting bytes would split it.
  const std::string multibyte = std::string(99, 'a') + "\xC3\xA9\xC3\xA9";  // 101 characters
  const struct {
    std::string text, shown;
  } cases[] = {
      {long120, std::string(100, 'x') + "..."},
      {std::string(100, 'y'), std::string(100, 'y')},
      {"first\nsecond line", "first"},
      {multibyte, std::string(99, 'a') + "\xC3\xA9..."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ConsoleTexts::ShortText(c.text), c.shown) << c.text;
}

TEST(ConsoleTextsTest, SlotTitleSaysAttemptsLoadsLeftAndTheNextLoad) {
  using ConsoleTexts::SlotFacts;
  const std::string prefix = "Sandbox, type: video, ";
  // Loads left is the third value minus the fourth: 3 and 1 leave 2. A fourth value of -1 still
  // leaves 3, not 4, and a third value of -1 means unlimited. With no loads left the timer gives
  // way to "next session", and where the fifth value is above zero the wait reads 0.00s, even with
  // 9.5 on the timer.
  const struct {
    SlotFacts slot;
    std::string ending;
  } cases[] = {
      {{"Sandbox", "video", 3, 1, 0, 2.5}, "max load attempts: 3, loads left: 2, next load: 2.5s."},
      {{"Sandbox", "video", 3, 3, 0, 12}, "max load attempts: 3, loads left: 0, next load: next session."},
      {{"Sandbox", "video", 3, -1, 2, 4}, "max load attempts: 3, loads left: 3, next load: 0.00s."},
      {{"Sandbox", "video", 3, 0, 1, 9.5}, "max load attempts: 3, loads left: 3, next load: 0.00s."},
      {{"Sandbox", "video", -1, 5, 0, 6}, "max load attempts: unlimited, loads left: unlimited, next load: 6s."},
      {{"Sandbox", "video", 2, 0, 0, 1.256}, "max load attempts: 2, loads left: 2, next load: 1.26s."},
  };
  for (const auto& c : cases) EXPECT_EQ(ConsoleTexts::SlotTitle(c.slot), prefix + c.ending);
}

TEST(ConsoleTextsTest, NumbersAndLinesReadAsTheConsoleShowsThem) {
  // The zero before the decimal point is dropped, at most two decimals are kept, and a timer below
  // zero reads as ready.
  EXPECT_EQ(ConsoleTexts::TimerLine("Forced Ads Timeout: ", 0.5), "Forced Ads Timeout: .5");
  EXPECT_EQ(ConsoleTexts::TimerLine("Forced Ads Timeout: ", 12.345), "Forced Ads Timeout: 12.35");
  EXPECT_EQ(ConsoleTexts::TimerLine("Forced Ads Timeout: ", -3), "Forced Ads Timeout: Ready To Show");
  // The last argument is the duration of a frame, so 1/60 of a second is shown as 60.
  EXPECT_EQ(ConsoleTexts::GameInfo("2104", "Level1", 1.0f / 60), "Game ID: 2104\nScene ID: Level1\nFPS: 60");
  EXPECT_EQ(ConsoleTexts::LastAdInfo("Sandbox", "video", true),
            "Last completed ad info:\nAd network: Sandbox\nAd type: video\nReward given: True\n");
}

TEST(ConsoleTextsTest, SecretsShowOnlyWhetherTheyAreSetAndTheirLastFourCharacters) {
  EXPECT_EQ(ConsoleTexts::MaskSecret(""), "not set");
  // A short value shows no tail, because its last four characters would give away nearly all of
  // it.
  EXPECT_EQ(ConsoleTexts::MaskSecret("short"), "set");
  EXPECT_EQ(ConsoleTexts::MaskSecret("0123456789abcdef"), "set (...cdef)");
}

TEST(ConsoleTextsTest, AnExportedLogNameCannotLeaveItsFolder) {
  // Slashes and double dots must both disappear from the name, since it is used as part of a path.
  // The last argument selects the ending for the SDK log.
  const std::string name = ConsoleTexts::LogFileName("../../etc/x", 0, true);
  EXPECT_EQ(name.find('/'), std::string::npos) << name;
  EXPECT_EQ(name.find(".."), std::string::npos) << name;
  EXPECT_TRUE(name.ends_with("_sdk_logs.txt")) << name;
  EXPECT_TRUE(ConsoleTexts::LogFileName("2104", 0, false).starts_with("_2104_")) << name;
}

TEST(ConsoleCommandsTest, HelpListsEveryCommandInTheOrderAdded) {
  ConsoleCommands commands;
  commands.Add("close", "Closes console", nullptr, false);
  commands.Add("help", "List of all commands", nullptr, false);
  EXPECT_EQ(commands.ListAll(),
            "List of all available commands:\n'close' - Closes console\n'help' - List of all commands");
  // Adding a name again changes the entry without moving it, so the help order stays the same.
  commands.Add("close", "Shuts it", nullptr, false);  // replaced in place
  EXPECT_EQ(commands.command_list().front().description, "Shuts it");
}

TEST(ConsoleCommandsTest, ATypedLineRunsReportsUnlocksOrCloses) {
  using Action = TypedLine::Action;
  ConsoleCommands commands;
  commands.Add("help", "List", nullptr, false);
  // The last argument lets a command run while the console is closed: "status now" runs then,
  // whereas "help" just closes the field.
  commands.Add("status", "Status", nullptr, true);
  const UnlockCheck unlock(UnlockCheck::computeHash("let me in"));
  // The word is whatever stands before the first space, so " help" has an empty word and does
  // nothing. The phrase is tried as a whole line and only while the console is closed; once open,
  // the same line is an unknown command "let".
  const struct {
    std::string line;
    bool open;
    Action action;
    std::string word;
  } cases[] = {
      {"help me now", true, Action::Run, "help"},
      {"", true, Action::Nothing, ""},
      {" help", true, Action::Nothing, ""},
      {"nope", true, Action::NotFound, "nope"},
      {"let me in", false, Action::Unlock, "let"},
      {"let me in", true, Action::NotFound, "let"},
      {"status now", false, Action::Run, "status"},
      {"help", false, Action::Close, "help"},
      {"", false, Action::Close, ""},
  };
  for (const auto& c : cases) {
    const TypedLine decided = TypedLine::Decide(c.line, c.open, unlock, commands);
    EXPECT_EQ(decided.action, c.action) << "'" << c.line << "' open=" << c.open;
    EXPECT_EQ(decided.word, c.word) << c.line;
  }
  EXPECT_EQ(TypedLine::NotFoundText("nope"), "Command 'nope' not found, use 'help' to get all commands");
}

}  // namespace
}  // namespace Plumkin

namespace Plumkin {
namespace {

TEST(TabGridTest, OneRowInLandscapeFourColumnsInPortrait) {
  // Nine buttons in four columns need three rows. The width left after the margins, 1280 - 16 =
  // 1264, loses 8.6 per button in a row, here 9 / 3 = 3 and so 25.8, and is shared by four
  // columns: 309.55 each. Each row after the first moves the tab's top down by 48.6.
  const struct {
    bool portrait;
    std::int32_t buttons;
    TabGrid grid;
    float tabTop;
  } cases[] = {
      {false, 9, {1, 9, (1280 - 16 - 8.6f * 9) / 9}, -96},
      {true, 9, {3, 4, (1280 - 16 - 8.6f * 9 / 3) / 4}, -96 - 2 * 48.6f},
      {true, 4, {1, 4, (1280 - 16 - 8.6f * 4) / 4}, -96},
  };
  for (const auto& c : cases) {
    // The insets 8 and -8 are the 16 taken off the width in the expected values.
    const TabGrid grid = TabGrid::For(1280, c.buttons, 8, -8, c.portrait);
    EXPECT_EQ(grid.rows, c.grid.rows) << c.buttons << " portrait " << c.portrait;
    EXPECT_EQ(grid.columns, c.grid.columns) << c.buttons;
    EXPECT_FLOAT_EQ(grid.cellWidth, c.grid.cellWidth) << c.buttons;
    EXPECT_FLOAT_EQ(grid.TabTop(), c.tabTop) << c.buttons;
  }
}

}  // namespace
}  // namespace Plumkin
