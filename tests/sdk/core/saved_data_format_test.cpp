#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "sdk/core/saved_data.h"
#include "sdk/core/saved_data_text.h"

namespace Plumkin {
namespace {

TEST(SavedDataFormatTest, TheFileTextListsThePairsInMapOrder) {
  InsertionOrderedMap pairs;
  EXPECT_EQ(SavedData::BuildFileText(pairs), "{\n\t\"pairs\":[\n\t]\n}");
  pairs.Set("b", "1");
  pairs.Set("a", "x");
  pairs.Set("b", "2");  // keeps its first place
  EXPECT_EQ(SavedData::BuildFileText(pairs),
            "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"b\",\n\t\t\t\"v\":\"2\"\n\t\t},"
            "\n\t\t{\n\t\t\t\"k\":\"a\",\n\t\t\t\"v\":\"x\"\n\t\t}\n\t]\n}");
}

TEST(SavedDataFormatTest, ValuesAreWrittenAsJsonStrings) {
  InsertionOrderedMap pairs;
  // The NUL is appended on its own because a string built from a literal stops at the first one.
  // Control characters below 0x20 are escaped, while '/' and 0x7f are written as they are.
  pairs.Set("k", std::string("\"\\/\b\f\n\r\t\x01\x7f") + '\0');
  EXPECT_EQ(SavedData::BuildFileText(pairs),
            "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"k\",\n\t\t\t\"v\":\"\\\"\\\\/"
            "\\b\\f\\n\\r\\t\\u0001\x7f\\u0000\"\n\t\t}\n\t]\n}");
}

TEST(SavedDataFormatTest, PaddingMakesShortTextsExactlyTheFileSize) {
  const std::string padded = SavedData::AddPadding("{}");
  ASSERT_EQ(padded.size(), SavedData::PADDED_FILE_SIZE);
  // Padding is one newline and then blanks, which the reader accepts as trailing white space.
  EXPECT_EQ(padded.substr(0, 3), "{}\n");
  EXPECT_EQ(padded.find_first_not_of(' ', 3), std::string::npos);
  EXPECT_EQ(SavedData::AddPadding(std::string(99999, 'a')).size(), SavedData::PADDED_FILE_SIZE);
  // A text already over the size comes back whole; cutting it would destroy the JSON.
  const std::string long_text(SavedData::PADDED_FILE_SIZE + 5, 'a');
  EXPECT_EQ(SavedData::AddPadding(long_text), long_text);
}

TEST(SavedDataFormatTest, ReadingKeepsRecordOrderAndIgnoresUnknownMembers) {
  // The "k" nested inside "version" must not become a record. A missing or null member reads as an
  // empty string, and the record still counts.
  std::optional<SavedDataParserPairs> records = SavedData::ParseSavedData(
      R"({"version":{"x":[1,{"k":"no"}]},"pairs":[{"k":"b","v":"2","extra":[{}]},{"v":"only value"},{"k":"n","v":null}]} )"
      "\n     ");
  ASSERT_TRUE(records);
  ASSERT_EQ(records->pairs.size(), 3u);
  EXPECT_EQ(records->pairs[0].k, "b");
  EXPECT_EQ(records->pairs[0].v, "2");
  EXPECT_EQ(records->pairs[1].k, "");
  EXPECT_EQ(records->pairs[1].v, "only value");
  EXPECT_EQ(records->pairs[2].v, "");
  // An object without "pairs" is an empty store, not an error.
  EXPECT_TRUE(SavedData::ParseSavedData("{}")->pairs.empty());
}

TEST(SavedDataFormatTest, TextThatIsNotSavedDataIsRefusedWithAMessage) {
  // Besides wrong types and cut-off text, this covers a raw tab inside a string, a byte that is
  // not UTF-8 and words after the closing brace.
  const std::vector<std::string> bad = {
      "",
      "[]",
      "\"text\"",
      R"({"pairs":{}})",
      R"({"pairs":"none"})",
      R"({"pairs":[1]})",
      R"({"pairs":[[]]})",
      R"({"pairs":[{"k":5}]})",
      R"({"pairs":[{"k":"a","v":{}}]})",
      R"({"pairs":[{"k":"a","v":"b"}]} trailing)",
      "{\"pairs\":[{\"k\":\"a\",\"v\":\"b\xFF\"}]}",
      "{\"pairs\":[{\"k\":\"a\",\"v\":\"tab\there\"}]}",
      R"({"pairs":[{"k":"a","v":"b"})",
  };
  for (const std::string& text : bad) {
    std::string error;
    EXPECT_FALSE(SavedData::ParseSavedData(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(SavedDataFormatTest, DeepNestingIsSkippedWithoutRecursion) {
  // With one call per level, 200000 open brackets could exhaust the stack.
  const std::string deep = "{\"other\":" + std::string(200000, '[') + std::string(200000, ']') + ",\"pairs\":[]}";
  EXPECT_TRUE(SavedData::ParseSavedData(deep));
}

// The save's quick check of its own layout must never pass what the reader refuses: it is
// compared with the reader on a written file and on every way of cutting or spoiling it.
TEST(SavedDataFormatTest, TheQuickCheckAgreesWithTheReader) {
  InsertionOrderedMap pairs;
  pairs.Set("plain", "1");
  pairs.Set("escapes", std::string("\"\\/\b\f\n\r\t\x01\x1f") + '\0');
  // The lone \xff must be replaced when the text is built, or the check below would refuse it.
  pairs.Set("utf8 \xc3\xa9", "\xe2\x82\xac \xf0\x9f\x9a\x82 broken \xff");
  const std::string text = SavedData::AddPadding(SavedData::BuildFileText(pairs));
  EXPECT_TRUE(SavedData::IsValidSavedData(text));
  std::vector<std::string> variants;
  const std::string body = SavedData::BuildFileText(pairs);
  for (std::size_t cut = 0; cut < body.size(); ++cut) variants.push_back(body.substr(0, cut));
  // Some spoiled texts stay valid: 'u' over the first letter of "plain" only renames the key. The
  // reader's verdict is therefore the expected value, not a plain refusal.
  for (std::size_t at = 0; at < body.size(); ++at)
    for (char spoiler : {'"', '\\', '\n', '\x01', '\xff', '\xc3', 'u', '}'}) {
      std::string spoiled = body;
      spoiled[at] = spoiler;
      variants.push_back(spoiled);
    }
  variants.push_back(body + " x");
  variants.push_back(body + "\n \t\r ");
  for (const std::string& variant : variants) {
    std::string error;
    const bool read = SavedData::ParseSavedData(variant).has_value();
    EXPECT_EQ(SavedData::IsValidSavedData(variant, &error), read) << variant;
    if (!read) {
      EXPECT_FALSE(error.empty()) << variant;
    }
  }
}

// A save rewrites only the pairs set since the last one; whatever the mix of new keys, changed
// values, values set to themselves, odd bytes and clears, the text must be BuildFileText's.
TEST(SavedDataFormatTest, TheKeptTextIsAlwaysTheWholeText) {
  const std::vector<std::string> values = {"", "1", "two words", "q\"uote\\", "line\nbreak", "\xff\xfe",
                                           "caf\xc3\xa9", std::string(300, 'x'), "\x01"};
  std::mt19937 random(11);
  InsertionOrderedMap pairs;
  SavedDataText kept;
  for (int save = 0; save < 300; ++save) {
    const int sets = static_cast<int>(random() % 6);
    for (int s = 0; s < sets; ++s) {
      const std::string key = "key" + std::to_string(random() % 40);
      pairs.Set(key, values[random() % values.size()]);
    }
    if (save % 97 == 96) pairs.Clear();
    const SavedDataText::Built built = kept.Build(pairs);
    ASSERT_EQ(built.text, SavedData::BuildFileText(pairs)) << "save " << save;
    EXPECT_TRUE(built.checked) << "save " << save;
  }
  // A map made anew is written whole.
  pairs = InsertionOrderedMap();
  pairs.Set("only", "one");
  EXPECT_EQ(kept.Build(pairs).text, SavedData::BuildFileText(pairs));
}

}  // namespace
}  // namespace Plumkin
