#include "engine/platform/preference_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { PreferenceStore::SetFolder(dir.path()); }
  void TearDown() override {
    PreferenceStore::Reset();
    Paths::Reset();
  }
  // What the next run of the app would see.
  void Restart() {
    // Reset forgets both the values in memory and the chosen folder, so the folder has to be set
    // again before anything is read from it.
    PreferenceStore::Reset();
    PreferenceStore::SetFolder(dir.path());
  }
  testing_support::TempDir dir;
};

TEST_F(PreferenceStoreTest, ValuesSurviveARestartOnlyWhenSaved) {
  // Quotes, a line break and a two-byte UTF-8 character all have to come through the file's
  // escaping unchanged.
  PreferenceStore::SetString("name", "Ada \"the\" engineer\n\xc3\xa9");
  PreferenceStore::SetInt("level", -42);
  // 0.1f has no exact binary form, so the exact comparison after the restart holds only if the
  // stored text has enough digits to give back the same float.
  PreferenceStore::SetFloat("volume", 0.1f);
  PreferenceStore::SetString("", "empty key");
  ASSERT_TRUE(PreferenceStore::Save());
  PreferenceStore::SetString("unsaved", "lost");

  Restart();
  EXPECT_EQ(PreferenceStore::GetString("name"), "Ada \"the\" engineer\n\xc3\xa9");
  EXPECT_EQ(PreferenceStore::GetInt("level"), -42);
  EXPECT_EQ(PreferenceStore::GetFloat("volume"), 0.1f);
  EXPECT_EQ(PreferenceStore::GetString(""), "empty key");
  EXPECT_FALSE(PreferenceStore::HasKey("unsaved"));
}

TEST_F(PreferenceStoreTest, DeletionsArePersistedToo) {
  PreferenceStore::SetString("a", "1");
  PreferenceStore::SetString("b", "2");
  ASSERT_TRUE(PreferenceStore::Save());
  // The key is already in the saved state, so the second Save has to record its absence and not
  // just leave it out of the changes.
  PreferenceStore::DeleteKey("a");
  ASSERT_TRUE(PreferenceStore::Save());
  Restart();
  EXPECT_FALSE(PreferenceStore::HasKey("a"));
  EXPECT_TRUE(PreferenceStore::HasKey("b"));

  PreferenceStore::DeleteAll();
  ASSERT_TRUE(PreferenceStore::Save());
  Restart();
  EXPECT_FALSE(PreferenceStore::HasKey("b"));
}

TEST_F(PreferenceStoreTest, LoadDropsUnsavedChanges) {
  PreferenceStore::SetString("kept", "yes");
  ASSERT_TRUE(PreferenceStore::Save());
  // Changed in memory only; Load has to bring back the saved "yes".
  PreferenceStore::SetString("kept", "changed");
  PreferenceStore::Load();
  EXPECT_EQ(PreferenceStore::GetString("kept"), "yes");
}

TEST_F(PreferenceStoreTest, TypedGettersFallBackOnTextThatIsNotANumber) {
  PreferenceStore::SetString("word", "abc");
  // A number followed by other text is refused as a whole, so the result is the fallback 7 and not
  // 12.
  PreferenceStore::SetString("partly", "12abc");
  // Twenty nines exceed even an unsigned 64-bit integer; the getter returns the fallback, not a
  // clamped or wrapped value.
  PreferenceStore::SetString("huge", "99999999999999999999");
  EXPECT_EQ(PreferenceStore::GetInt("word", 7), 7);
  EXPECT_EQ(PreferenceStore::GetInt("partly", 7), 7);
  EXPECT_EQ(PreferenceStore::GetInt("huge", 7), 7);
  EXPECT_EQ(PreferenceStore::GetFloat("word", 1.5f), 1.5f);
  EXPECT_EQ(PreferenceStore::GetInt("absent", 3), 3);
  EXPECT_EQ(PreferenceStore::GetString("absent", "dflt"), "dflt");
  // Numbers are kept as text, so a value set as an int can be read as the string "12".
  PreferenceStore::SetInt("n", 12);
  EXPECT_EQ(PreferenceStore::GetString("n"), "12");
}

TEST_F(PreferenceStoreTest, UnreadableFileGivesAnEmptyStoreThatSavesCleanly) {
  // In turn: broken JSON, an array, no content at all, a bare string, and an object whose value is
  // not valid UTF-8. Each has to load as an empty store, so even the last one must not yield its
  // key "a".
  for (const char* content : {"{not json", "[1, 2]", "", "\"text\"", "{\"a\": \"\xff\xfe\"}"}) {
    SCOPED_TRACE(content);
    ASSERT_TRUE(Files::WriteAtomic(PreferenceStore::FilePath(), content));
    Restart();
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    // A bad file must not block later saves: the new value has to replace it and be readable after
    // another restart.
    PreferenceStore::SetString("fresh", "value");
    ASSERT_TRUE(PreferenceStore::Save());
    Restart();
    EXPECT_EQ(PreferenceStore::GetString("fresh"), "value");
  }
}

TEST_F(PreferenceStoreTest, NonTextMembersAreSkippedAndTheRestKept) {
  // Valid JSON whose number and object members are not text. Only those two are dropped, unlike
  // the broken files above, which lose everything.
  ASSERT_TRUE(Files::WriteAtomic(PreferenceStore::FilePath(), R"({"n": 5, "s": "ok", "o": {}})"));
  Restart();
  EXPECT_FALSE(PreferenceStore::HasKey("n"));
  EXPECT_FALSE(PreferenceStore::HasKey("o"));
  EXPECT_EQ(PreferenceStore::GetString("s"), "ok");
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsValuesForTheNextTry) {
  testing_support::TempDir other;
  std::filesystem::path blocked = other / "blocked";
  // A regular file takes up the path that the store will use as its folder, so no file can be
  // created below it and Save has to fail.
  ASSERT_TRUE(Files::WriteAtomic(blocked, "a file where the folder should be"));
  PreferenceStore::SetFolder(blocked);
  PreferenceStore::SetString("k", "v");
  EXPECT_FALSE(PreferenceStore::Save());
  EXPECT_EQ(PreferenceStore::GetString("k"), "v");
}

TEST(PreferenceStoreEncodeTest, WritesWhatTheJsonLibraryWrites) {
  using Values = std::map<std::string, std::string>;
  // Chosen for the places where a hand-written encoder could differ: the empty map, key order
  // ("level_10_stars" sorts before "level_2_stars" because '1' is less than '2'), escapes and
  // control characters, and broken UTF-8, including a key that is a lead byte without its
  // continuation.
  const std::vector<Values> cases = {
      {},
      {{"a", "1"}},
      {{"level_2_stars", "3"}, {"level_10_stars", ""}, {"name", "Ada Lovelace"}},
      {{"quote\"d", "back\\slash"}, {"tab\tkey", "line\nfeed \x01 \x7f"}},
      {{"umlaut", "Gr\xc3\xbc\xc3\x9f"}, {"broken", "a\xff\xfe b"}, {"\xc3", "cut"}},
  };
  for (const Values& values : cases) {
    // The expected layout is one tab per level with a final line break. Non-ASCII text stays as it
    // is, and invalid bytes become the replacement character where the library would otherwise
    // throw.
    const std::string expected =
        nlohmann::json(values).dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    EXPECT_EQ(PreferenceStore::Encode(values), expected);
  }
}

TEST_F(PreferenceStoreTest, DefaultFolderIsThePersistentDataFolder) {
  // Drops the folder that SetUp chose, so the store has to ask Paths for its default.
  PreferenceStore::Reset();
  Paths::SetPersistentDataPath(dir / "persistent");
  PreferenceStore::SetString("k", "v");
  ASSERT_TRUE(PreferenceStore::Save());
  EXPECT_TRUE(Files::Exists(dir / "persistent" / PreferenceStore::kFileName));
}

// Saves that change a few keys append them to the journal and leave the file as it is.
class PreferenceJournalTest : public PreferenceStoreTest {
 protected:
  std::filesystem::path File() const { return PreferenceStore::FilePath(); }
  std::filesystem::path Journal() const { return dir / "preferences.journal"; }
  // A store of many keys, saved once so that later saves can append.
  void SaveManyKeys() {
    // With 200 entries in the file, changing a few keys is small by comparison, which is what lets
    // a later Save append.
    for (int i = 0; i < 200; ++i) PreferenceStore::SetString("key_" + std::to_string(i), std::to_string(i));
    ASSERT_TRUE(PreferenceStore::Save());
  }
};

// Flushed now or left to the system, the records appended are the same.
class PreferenceJournalFlushTest : public PreferenceJournalTest,
                                   public ::testing::WithParamInterface<PreferenceStore::Flush> {};

TEST_P(PreferenceJournalFlushTest, ASmallChangeAppendsAndARestartReadsItBack) {
  SaveManyKeys();
  const std::optional<FileStamp> before = Files::Stamp(File());
  PreferenceStore::SetString("key_1", "changed \"quoted\"\n");
  PreferenceStore::DeleteKey("key_2");
  PreferenceStore::SetString("new", "added");
  ASSERT_TRUE(PreferenceStore::Save(GetParam()));
  EXPECT_EQ(Files::Stamp(File()), before);

  Restart();
  EXPECT_EQ(PreferenceStore::GetString("key_1"), "changed \"quoted\"\n");
  EXPECT_FALSE(PreferenceStore::HasKey("key_2"));
  EXPECT_EQ(PreferenceStore::GetString("new"), "added");
  EXPECT_EQ(PreferenceStore::GetString("key_199"), "199");
  EXPECT_EQ(PreferenceStore::All().size(), 200u);
}

INSTANTIATE_TEST_SUITE_P(BothWays, PreferenceJournalFlushTest,
                         ::testing::Values(PreferenceStore::Flush::Now, PreferenceStore::Flush::Later));

TEST_F(PreferenceJournalTest, AJournalIsFoldedIntoTheFileOnceItOutgrowsIt) {
  SaveManyKeys();
  // Two passes over the 200 keys: round 200 writes key_0 for the second time and round 399 writes
  // key_199, so those are the values that must survive the folding.
  for (int round = 0; round < 400; ++round) {
    PreferenceStore::SetString("key_" + std::to_string(round % 200), "round " + std::to_string(round));
    ASSERT_TRUE(PreferenceStore::Save());
  }
  const auto fileSize = std::filesystem::file_size(File());
  // The journal may outgrow the file only by a bounded slack, however many saves are made.
  EXPECT_LE(std::filesystem::file_size(Journal()), fileSize + 4096 + 64);
  Restart();
  EXPECT_EQ(PreferenceStore::GetString("key_0"), "round 200");
  EXPECT_EQ(PreferenceStore::GetString("key_199"), "round 399");
}

// What an older build or a crash can leave: a file the journal was not written for, or a record
// cut off. Neither may bring in wrong values.
TEST_F(PreferenceJournalTest, AJournalIsReadOnlyOverTheFileItExtends) {
  SaveManyKeys();
  PreferenceStore::SetString("key_1", "from the journal");
  ASSERT_TRUE(PreferenceStore::Save());

  // The file rewritten without the journal: the journal's changes are not laid over it.
  ASSERT_TRUE(Files::WriteAtomic(File(), "{\n\t\"key_1\": \"rewritten\"\n}\n"));
  Restart();
  EXPECT_EQ(PreferenceStore::GetString("key_1"), "rewritten");
  // Saving after a journal was passed over must not bring its old records back to life: key_1 has
  // to stay "rewritten" after the next restart too.
  PreferenceStore::SetString("after", "yes");
  ASSERT_TRUE(PreferenceStore::Save());
  Restart();
  EXPECT_EQ(PreferenceStore::GetString("key_1"), "rewritten");
  EXPECT_EQ(PreferenceStore::GetString("after"), "yes");

  // A record cut off in the middle, then one written after it.
  std::string journal = *Files::ReadText(Journal());
  // Each record starts with a line break, so the one that follows a cut record still begins on its
  // own line. The reader can skip the broken line and keep "later".
  journal += "\n[\"after\",\"cut";
  journal += "\n[\"later\",\"whole\"]";
  ASSERT_TRUE(Files::WriteAtomic(Journal(), journal));
  Restart();
  EXPECT_EQ(PreferenceStore::GetString("after"), "yes");
  EXPECT_EQ(PreferenceStore::GetString("later"), "whole");
  PreferenceStore::SetString("next", "1");
  ASSERT_TRUE(PreferenceStore::Save());  // starts a clean journal
  Restart();
  EXPECT_EQ(PreferenceStore::GetString("later"), "whole");
  EXPECT_EQ(PreferenceStore::GetString("next"), "1");
  // The broken text is gone, so the last Save replaced the journal instead of appending to it.
  EXPECT_EQ(Files::ReadText(Journal())->find("cut"), std::string::npos);
}

}  // namespace
}  // namespace engine
