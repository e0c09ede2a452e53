/*
 * Plays whole app runs of SavedData against real files in a temporary folder. A test sets values,
 * saves, may damage or remove files, starts again, and then inspects the loaded map, the files,
 * the PreferenceStore mirror, the recorded events and the error reports. A save writes a temporary
 * file, moves a readable main file to the backup and promotes the temporary file to main. When the
 * main file is missing, loading goes straight to the mirror; when it is unreadable, the temporary
 * file comes first, then the backup, then the mirror. SavedData's state is static, so a new run
 * begins only with Relaunch or Restart.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <regex>

#include "engine/core/runtime.h"
#include "tests/sdk/core/saved_data_fixture.h"

namespace Plumkin::saved_data_test {
namespace {

using engine::PreferenceStore;

std::vector<std::string> KeysOf(const SavedDataParserPairs& records) {
  std::vector<std::string> keys;
  for (const SavedDataParserPair& pair : records.pairs) keys.push_back(pair.k);
  return keys;
}

// Promoting a file by rename gives the path another inode, so a changed number reveals a save even
// when the text is the same. A missing file yields 0.
ino_t InodeOf(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST_F(SavedDataTest, FirstStartCreatesAPlayerAndAPaddedFile) {
  SavedData::Init();
  const SavedDataState& state = SavedData::state();
  EXPECT_TRUE(state.initialized);
  EXPECT_TRUE(state.first_run);
  EXPECT_EQ(state.session_num, 1);
  ASSERT_TRUE(state.player_id);
  // regex_match has to cover the whole id: three digits and then thirteen digits or capitals, 16
  // characters in all.
  EXPECT_TRUE(std::regex_match(*state.player_id, std::regex("[0-9]{3}[0-9A-Z]{13}"))) << *state.player_id;
  EXPECT_EQ(state.first_launch_version_code, 1000000);  // the desktop's "1.0.0"
  // The value is in seconds since the Unix epoch; this bound rules out zero and a time counted
  // from the start of the app.
  EXPECT_GT(state.first_launch_timestamp, 1.6e9);
  EXPECT_TRUE(Logged("SavedData doesn't exist, creating new."));

  const std::string text = ReadFile(SavedData::SAVED_DATA_FILE);
  EXPECT_EQ(text.size(), SavedData::PADDED_FILE_SIZE);
  std::optional<SavedDataParserPairs> records = SavedData::ParseSavedData(text);
  ASSERT_TRUE(records);
  // The order in which Init sets its keys is the order in the file, so moving a setter inside Init
  // changes this list.
  EXPECT_EQ(KeysOf(*records), (std::vector<std::string>{"player_id", "session_num", "total_play_time",
                                                        "first_launch_timestamp", "first_launch_version_code"}));
  // The first save fills the mirror as well as the file. This flag is stored with it, and the data
  // path is kept so that a later start can notice a moved folder.
  EXPECT_EQ(PreferenceStore::GetString("PlayerPref_has_backup"), "1");
  EXPECT_EQ(PreferenceStore::GetString("player_id"), *state.player_id);
  EXPECT_EQ(PreferenceStore::GetString("android_persistentDataPath"), dir_.path().string());
  // A first start finds no main file either, but with nothing to recover it must raise neither an
  // event nor an error report.
  EXPECT_TRUE(events_.empty());
  EXPECT_TRUE(ErrorReports().empty());
}

TEST_F(SavedDataTest, SecondStartCountsTheSessionAndKeepsThePlayer) {
  SavedData::Init();
  const std::string player = *SavedData::state().player_id;
  const double firstLaunch = SavedData::state().first_launch_timestamp;
  SavedData::SetInt("level_1_stars", 3);
  SavedData::Save();

  Restart();
  const SavedDataState& state = SavedData::state();
  EXPECT_FALSE(state.first_run);
  EXPECT_EQ(state.session_num, 2);
  EXPECT_EQ(state.player_id, player);
  EXPECT_DOUBLE_EQ(state.first_launch_timestamp, firstLaunch);
  EXPECT_EQ(SavedData::GetInt("level_1_stars", 0), 3);
  EXPECT_TRUE(events_.empty());

  Restart();
  EXPECT_EQ(SavedData::state().session_num, 3);
}

TEST_F(SavedDataTest, PlayTimeAddsUpOverSessionsRoundedToWholeSeconds) {
  SavedData::Init();
  Frame(2.5f);  // halves go to the even neighbour: 2
  SavedData::Save();
  EXPECT_EQ(PreferenceStore::GetString("total_play_time"), "2");
  Restart();
  // The second session loads the stored 2 and adds 1.75, and 3.75 is stored as 4. Had 2.5 been
  // rounded up to 3, the total would be 4.75 and end as 5.
  Frame(1.75f);
  SavedData::Save();
  Restart();
  EXPECT_DOUBLE_EQ(SavedData::state().total_play_time, 4.0);
}

// A store saved twice: the main file holds stars=3, the backup the earlier stars=1, and the
// preference store mirrors stars=3.
class SavedDataRecoveryTest : public SavedDataTest {
 protected:
  // The first save's text is kept in stale_ before the second save moves that file to the backup.
  // Relaunch comes last and does not call Init, so each test can damage the files first and then
  // start the app itself.
  void SetUp() override {
    SavedDataTest::SetUp();
    SavedData::Init();
    player_ = *SavedData::state().player_id;
    SavedData::SetInt("stars", 1);
    SavedData::Save();
    stale_ = ReadFile(SavedData::SAVED_DATA_FILE);
    SavedData::SetInt("stars", 3);
    SavedData::Save();
    Relaunch();
  }
  std::string player_;
  std::string stale_;  // a valid file with stars=1
};

TEST_F(SavedDataRecoveryTest, DeletedMainFileReadsNoFileAndRecoversFromThePreferenceStore) {
  // A stale temporary file joins the stale backup, so both copies offer stars=1. Only the mirror
  // can give the 3 expected below.
  WriteFile(SavedData::SAVED_DATA_FILE_TEMP, stale_);
  ASSERT_TRUE(engine::Files::Exists(File(SavedData::SAVED_DATA_FILE_BACKUP)));
  ASSERT_TRUE(engine::Files::Remove(File(SavedData::SAVED_DATA_FILE)));

  SavedData::Init();
  EXPECT_EQ(events_, (std::vector<RecordedEvent>{{"saved_data_recovered", "error_cause", "file_does_not_exist"}}));
  EXPECT_FALSE(SavedData::state().first_run);
  EXPECT_EQ(SavedData::state().player_id, player_);
  // The mirror holds session_num 1 from the set-up run, and this start counts one more.
  EXPECT_EQ(SavedData::state().session_num, 2);
  EXPECT_EQ(SavedData::GetInt("stars", 0), 3);  // the mirror, not the stale copies
  EXPECT_TRUE(ErrorReports().empty());
  // The recovered pairs are back in the file, so the mirror is not their only copy.
  EXPECT_EQ(StoredValue(SavedData::SAVED_DATA_FILE, "stars"), "3");
}

TEST_F(SavedDataRecoveryTest, CorruptMainFileWithoutCopiesRecoversIntoANewMainFile) {
  ASSERT_TRUE(engine::Files::Remove(File(SavedData::SAVED_DATA_FILE_BACKUP)));
  WriteFile(SavedData::SAVED_DATA_FILE, "{\n\t\"pairs\":[\n\t\t{\"k\":\"stars\",");

  SavedData::Init();
  EXPECT_EQ(events_, (std::vector<RecordedEvent>{{"saved_data_recovered", "error_cause", "file_parse_failed"}}));
  EXPECT_EQ(SavedData::state().player_id, player_);
  EXPECT_EQ(SavedData::GetInt("stars", 0), 3);
  // A file that exists but cannot be parsed sends an error report, unlike a deleted one, which
  // raises only the event.
  ASSERT_EQ(ErrorReports().size(), 1u);
  EXPECT_NE(ErrorReports()[0].find("Failed%20To%20read"), std::string::npos);

  // Init's own save has replaced the corrupt file with the recovered pairs; an unreadable file is
  // no backup.
  EXPECT_EQ(StoredValue(SavedData::SAVED_DATA_FILE, "stars"), "3");
  EXPECT_FALSE(engine::Files::Exists(File(SavedData::SAVED_DATA_FILE_BACKUP)));
}

TEST_F(SavedDataRecoveryTest, CorruptMainFileFallsBackToAValidBackupWhichItDoesNotReplace) {
  WriteFile(SavedData::SAVED_DATA_FILE_BACKUP, stale_);
  WriteFile(SavedData::SAVED_DATA_FILE, "not json");

  SavedData::Init();
  // Loading from a readable copy is not announced as a recovery; the error report about the
  // corrupt main file is the only trace.
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(SavedData::GetInt("stars", 0), 1);  // the backup's pairs
  EXPECT_EQ(SavedData::state().player_id, player_);
  ASSERT_EQ(ErrorReports().size(), 1u);
  EXPECT_NE(ErrorReports()[0].find("Failed%20To%20read"), std::string::npos);
  // Init's save must not rotate the corrupt main file into the backup, or the one good copy on
  // disk would be lost.
  EXPECT_EQ(ReadFile(SavedData::SAVED_DATA_FILE_BACKUP), stale_);
  EXPECT_EQ(StoredValue(SavedData::SAVED_DATA_FILE, "stars"), "1");
}

TEST_F(SavedDataRecoveryTest, TheNewerTemporaryFileWinsOverTheBackup) {
  // Each source holds its own number of stars: 2 in the temporary file, 1 in the backup and 3 in
  // the mirror. The loaded value therefore tells which one was read.
  InsertionOrderedMap newer;
  newer.Set("player_id", player_);
  newer.Set("stars", "2");
  WriteFile(SavedData::SAVED_DATA_FILE_TEMP, SavedData::AddPadding(SavedData::BuildFileText(newer)));
  WriteFile(SavedData::SAVED_DATA_FILE_BACKUP, stale_);  // stars=1
  WriteFile(SavedData::SAVED_DATA_FILE, "{\"pairs\":[");

  SavedData::Init();
  EXPECT_EQ(SavedData::GetInt("stars", 0), 2);  // neither the backup's 1 nor the mirror's 3
}

// Error reports leave the device: they name the file within the data folder and where its text
// stops parsing, never the folder (it holds the user's name) or the text (it may hold the
// player id).
TEST_F(SavedDataRecoveryTest, ErrorReportsCarryNoPathAndNoFileContent) {
  // The newline after the brace puts the fault on the second line, which the report must name. The
  // id and the word "oops" are planted so that leaked file content can be found in the report.
  WriteFile(SavedData::SAVED_DATA_FILE, "{\n\t\"pairs\":[{\"k\":\"player_id\",\"v\":\"" + player_ + "\"} oops");
  ASSERT_TRUE(engine::Files::Remove(File(SavedData::SAVED_DATA_FILE_BACKUP)));
  SavedData::Init();
  ASSERT_EQ(ErrorReports().size(), 1u);
  const std::string report = ErrorReports()[0];
  EXPECT_NE(report.find("saved_data.json%20not%20valid%20JSON%20at%20line%202%2C%20column%20"), std::string::npos)
      << report;
  // The folder is searched for in escaped form because the report is a URL; the bare folder name
  // is searched for as well, in case only a part of the path slips through.
  EXPECT_EQ(report.find(engine::WebRequest::EscapeUrl(dir_.path().string())), std::string::npos) << report;
  EXPECT_EQ(report.find(dir_.path().filename().string()), std::string::npos) << report;
  EXPECT_EQ(report.find(player_), std::string::npos) << report;
  EXPECT_EQ(report.find("oops"), std::string::npos) << report;
}

// Each round saves one new key, then damages the main file twice in a row, starting the app after
// each damage. Every key must stay in the loaded map (not only in the mirror) and the backup must
// stay readable; at the end the files alone, without the mirror, still hold every key.
TEST_F(SavedDataTest, DamagingTheMainFileTwiceInARowLosesNoBackupAndNoKey) {
  // Ten restarts go through these five damages twice, by index 2 * round + damage modulo 5. Since
  // five is odd, each kind comes once as the first damage of a round and once as the second: the
  // empty text is used in round 0 as damage 0 and in round 2 as damage 1.
  const std::vector<std::string> damages = {
      "", "not json", "{\"pairs\":[{\"k\":\"x\",", "{\"pairs\":{}}", std::string(SavedData::PADDED_FILE_SIZE, ' '),
  };
  SavedData::Init();
  const std::string player = *SavedData::state().player_id;
  // The keys are looked up in the map itself, because GetInt would fall back to the mirror and
  // hide a key that the map had lost.
  auto expectEveryKey = [&](int keys, const std::string& when) {
    for (int k = 0; k < keys; ++k) {
      const std::string* value = SavedData::state().pairs->Find("key_" + std::to_string(k));
      EXPECT_TRUE(value && *value == std::to_string(k)) << "key_" << k << " " << when;
    }
    EXPECT_EQ(SavedData::state().player_id, player) << when;
  };

  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) {
    SavedData::SetInt("key_" + std::to_string(round), round);
    SavedData::Save();
    for (int damage = 0; damage < 2; ++damage) {
      const std::string when = "round " + std::to_string(round) + ", damage " + std::to_string(damage);
      WriteFile(SavedData::SAVED_DATA_FILE, damages[(2 * round + damage) % damages.size()]);
      Restart();
      expectEveryKey(round + 1, when);
      // "<absent>" would pass here, as the backup only has to be readable; the newest key is
      // demanded of the main file below.
      EXPECT_NE(StoredValue(SavedData::SAVED_DATA_FILE_BACKUP, "player_id"), "<unreadable>") << when;
      EXPECT_EQ(StoredValue(SavedData::SAVED_DATA_FILE, "key_" + std::to_string(round)), std::to_string(round))
          << when;
    }
  }

  Restart();  // an undamaged start rotates a complete main file into the backup
  // Restart drops the preference store's memory, so with its file gone nothing of the mirror is
  // left and the backup has to supply every key.
  ASSERT_TRUE(engine::Files::Remove(File(engine::PreferenceStore::kFileName)));
  WriteFile(SavedData::SAVED_DATA_FILE, "damaged once more");
  Restart();
  expectEveryKey(kRounds, "from the backup alone");
}

TEST_F(SavedDataRecoveryTest, AMovedDataFolderIsReported) {
  PreferenceStore::SetString("android_persistentDataPath", "/data/old/place");
  SavedData::Init();
  ASSERT_FALSE(events_.empty());
  // Only the first event is compared, so further events would not fail the test. The main file is
  // intact here: a changed path alone is enough to raise this one.
  EXPECT_EQ(events_[0], (RecordedEvent{"saved_data_recovered", "error_cause", "data_path_changed"}));
  EXPECT_EQ(PreferenceStore::GetString("android_persistentDataPath"), dir_.path().string());
}

TEST_F(SavedDataRecoveryTest, EventsRaisedBeforeASinkIsSetAreDeliveredToIt) {
  ASSERT_TRUE(engine::Files::Remove(File(SavedData::SAVED_DATA_FILE)));
  // Relaunch has already installed a sink, so it is taken away to make the event wait.
  SavedData::SetAnalyticsEventSink(nullptr);
  SavedData::Init();
  EXPECT_TRUE(events_.empty());
  // Delivery happens inside this call, with no Update or Save needed afterwards.
  SavedData::SetAnalyticsEventSink(
      [this](const std::string& name, const std::string& parameter, const std::string& value) {
        events_.push_back({name, parameter, value});
      });
  EXPECT_EQ(events_, (std::vector<RecordedEvent>{{"saved_data_recovered", "error_cause", "file_does_not_exist"}}));
}

TEST_F(SavedDataTest, AFileOfABuildWithoutTheMirrorFillsThePreferenceStore) {
  // The file has no player_id and the preference store is still empty. An existing main file is
  // enough to make this a later run, so session 4 becomes 5.
  WriteFile(SavedData::SAVED_DATA_FILE,
            "{\"pairs\":[{\"k\":\"session_num\",\"v\":\"4\"},{\"k\":\"coins\",\"v\":\"120\"}]}");
  SavedData::Init();
  EXPECT_FALSE(SavedData::state().first_run);
  EXPECT_EQ(SavedData::state().session_num, 5);
  // "coins" was not set in this run; it reaches the mirror because the loaded pairs are copied
  // there.
  EXPECT_EQ(PreferenceStore::GetString("coins"), "120");
  EXPECT_EQ(PreferenceStore::GetString("PlayerPref_has_backup"), "1");
}

TEST_F(SavedDataTest, ABurstOfWritesIsSavedOnceASecondAfterTheFirstEvenWhilePaused) {
  engine::Runtime runtime;
  SavedData::Init();
  // Scaled time now stands still, so the save below can come only from the unscaled time that the
  // store counts.
  engine::Time::timeScale = 0;  // a pause panel is open
  const auto main = File(SavedData::SAVED_DATA_FILE);
  // Init has already saved once; taking the inode afterwards keeps that save out of the count.
  ino_t promoted = InodeOf(main);
  std::vector<int> save_frames;

  SavedData::SetInt("x", 5);
  for (int frame = 1; frame <= 20; ++frame) {
    runtime.Tick(0.1f);
    SavedData::Update();
    // This write must join the pending save and not restart its wait. Ten frames of 0.1 s after
    // the first write give frame 10; a restarted wait would end at frame 15.
    if (frame == 5) SavedData::SetInt("y", 6);
    if (InodeOf(main) != promoted) {
      promoted = InodeOf(main);
      save_frames.push_back(frame);
    }
  }
  EXPECT_EQ(save_frames, std::vector<int>{10});
  Restart();
  EXPECT_EQ(SavedData::GetInt("x", 0), 5);
  EXPECT_EQ(SavedData::GetInt("y", 0), 6);
}

TEST_F(SavedDataTest, JsonTextRoundTripsBeforeAndAfterARestart) {
  const std::string json = R"({"test_id":"7","params":{"speed":"1.5","label":"a \"quoted\" word"}})";
  SavedData::Init();
  SavedData::SetJSON("ab_test_variant_parameters", json);
  EXPECT_EQ(SavedData::GetJSON("ab_test_variant_parameters", ""), json);
  // Whatever form SetJSON keeps in the map must come back from the file unchanged, so it is
  // compared separately from the decoded JSON.
  const std::string stored = SavedData::GetString("ab_test_variant_parameters", "");
  SavedData::Save();

  Restart();
  EXPECT_EQ(SavedData::GetJSON("ab_test_variant_parameters", ""), json);
  EXPECT_EQ(SavedData::GetString("ab_test_variant_parameters", ""), stored);
  EXPECT_EQ(SavedData::GetJSON("missing", std::nullopt), std::nullopt);
}

// Files written by earlier builds escaped only the quotes of values that begin with "{".
TEST_F(SavedDataTest, FilesOfTheEarlierEscapingStillLoad) {
  WriteFile(SavedData::SAVED_DATA_FILE,
            "{\n\t\"pairs\":[\n\t\t{\n\t\t\t\"k\":\"player_id\",\n\t\t\t\"v\":\"123ABCDEFGHIJKLM\"\n\t\t},"
            "\n\t\t{\n\t\t\t\"k\":\"config\",\n\t\t\t\"v\":\"{\\\"a\\\":\\\"b\\\",\\\"n\\\":2}\"\n\t\t}\n\t]\n}");
  SavedData::Init();
  EXPECT_EQ(SavedData::state().player_id, "123ABCDEFGHIJKLM");
  // GetJSON must return plain quotes, without the backslashes that stand in the file.
  EXPECT_EQ(SavedData::GetJSON("config", ""), R"({"a":"b","n":2})");
  EXPECT_TRUE(ErrorReports().empty());
}

TEST_F(SavedDataTest, AnyTextValueIsSavedAndReadsBackUnchanged) {
  // In UTF-8, E0 needs a second byte of at least A0, ED at most 9F, F0 at least 90 and F4 at most
  // 8F. A check that is one step too strict would replace these valid characters.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"quote", "say \"hi\""},
      {"backslash", "C:\\saves\\"},
      {"escaped quote in json", R"({"a":"x\"y"})"},
      {"control characters", std::string("tab\tline\nreturn\rnul") + '\0' + "\x01\x1f" + "end"},
      {"unicode",
       "Z\xC3\xBC"
       "rich \xE2\x82\xAC \xF0\x9F\x9A\x82"},
      {"key with \"quote\"", "v"},
      {"empty", ""},
      // The first and last character of each UTF-8 length, and the edges of the second byte's range.
      {"two bytes", "\xC2\x80 \xC2\xBF \xDF\xBF"},
      {"three bytes", "\xE0\xA0\x80 \xE0\xBF\xBF \xED\x9F\xBF \xEE\x80\x80 \xEF\xBF\xBF"},
      {"four bytes", "\xF0\x90\x80\x80 \xF0\xBF\xBF\xBF \xF4\x80\x80\x80 \xF4\x8F\xBF\xBF"},
  };
  SavedData::Init();
  for (const auto& [key, value] : cases) SavedData::SetString(key, value);
  SavedData::Save();
  SavedData::SetInt("later", 1);  // a later save is promoted too
  SavedData::Save();
  EXPECT_TRUE(ErrorReports().empty());

  Restart();
  for (const auto& [key, value] : cases) {
    // Find reads the map alone; GetString could return the mirror's copy and hide a value that was
    // damaged in the file.
    EXPECT_EQ(SavedData::state().pairs->Find(key) ? *SavedData::state().pairs->Find(key) : "<absent>", value) << key;
  }
  EXPECT_EQ(SavedData::GetInt("later", 0), 1);
}

TEST_F(SavedDataTest, BytesThatAreNotUtf8DoNotStopTheSaves) {
  SavedData::Init();
  // \xFF never occurs in UTF-8, and \xC3 opens a two-byte character that the end of the string
  // cuts off.
  SavedData::SetString("name", "ab\xFF\xC3");
  SavedData::SetString("bad\xC0\xAF key \xC2\xBF", "kept \xC2\xBF");  // an overlong '/' in the key
  SavedData::Save();
  // The bad bytes are replaced while the text is built, so the save's own check accepts it and
  // nothing is reported.
  EXPECT_TRUE(ErrorReports().empty());
  EXPECT_EQ(PreferenceStore::GetString("name"), "ab\xFF\xC3");  // the mirror keeps the bytes
  Restart();
  // Each bad byte turns into one U+FFFD, written EF BF BD, so two bytes give two of them. After
  // the restart the map comes from the file and no longer matches the mirror's raw bytes.
  EXPECT_EQ(SavedData::GetString("name", ""), "ab\xEF\xBF\xBD\xEF\xBF\xBD");
  const std::string* value = SavedData::state().pairs->Find("bad\xEF\xBF\xBD\xEF\xBF\xBD key \xC2\xBF");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(*value, "kept \xC2\xBF");
}

TEST_F(SavedDataTest, TheFileIsReadByAnOutsideJsonParser) {
  // The shell returns 0 only when python3 is found; elsewhere the test is skipped, not failed.
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  SavedData::Init();
  SavedData::SetString("tricky", "\"\\\t\n\x01{\"");
  SavedData::SetJSON("json", R"({"a":[1,2,"three"]})");
  SavedData::Save();
  const std::string command =
      "python3 -m json.tool '" + File(SavedData::SAVED_DATA_FILE).string() + "' >/dev/null 2>&1";
  // The whole file goes to the parser, so the padding behind the closing brace has to be
  // acceptable JSON white space too.
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(SavedDataTest, AFailedWriteOfTheTemporaryFileLeavesTheMainFileAlone) {
  SavedData::Init();
  SavedData::SetInt("coins", 10);
  SavedData::Save();
  const std::string before = ReadFile(SavedData::SAVED_DATA_FILE);
  ASSERT_TRUE(engine::Files::Remove(File(SavedData::SAVED_DATA_FILE_TEMP)));
  // A directory under this name blocks the write even for a user whom file permissions would not
  // stop.
  ASSERT_TRUE(engine::Files::CreateDirectories(File(SavedData::SAVED_DATA_FILE_TEMP)));  // cannot be written

  SavedData::SetInt("coins", 20);
  SavedData::Save();
  EXPECT_EQ(ReadFile(SavedData::SAVED_DATA_FILE), before);
  ASSERT_EQ(ErrorReports().size(), 1u);
  EXPECT_NE(ErrorReports()[0].find("could%20not%20write"), std::string::npos);
  // The mirror gets the new value although the file could not be written, so the two now differ:
  // 10 in the file, 20 in the mirror.
  EXPECT_EQ(PreferenceStore::GetString("coins"), "20");
}

TEST_F(SavedDataTest, SavesRotateTheMainFileIntoTheBackup) {
  SavedData::Init();
  SavedData::SetInt("coins", 1);
  SavedData::Save();
  const std::string first = ReadFile(SavedData::SAVED_DATA_FILE);
  SavedData::SetInt("coins", 2);
  SavedData::Save();
  // The backup is the former main file byte for byte, not a new text built from the map.
  EXPECT_EQ(ReadFile(SavedData::SAVED_DATA_FILE_BACKUP), first);
  EXPECT_FALSE(engine::Files::Exists(File(SavedData::SAVED_DATA_FILE_TEMP)));
  // "coins" was added after Init's keys and keeps its place when set again, so it is the last
  // pair.
  EXPECT_EQ(SavedData::ParseSavedData(ReadFile(SavedData::SAVED_DATA_FILE))->pairs.back().v, "2");
}

TEST_F(SavedDataTest, AMainFileDamagedWhileRunningDoesNotReplaceTheBackup) {
  SavedData::Init();
  SavedData::SetInt("coins", 1);
  SavedData::Save();
  const std::string good = ReadFile(SavedData::SAVED_DATA_FILE);
  SavedData::SetInt("coins", 2);
  SavedData::Save();
  // At this point the backup holds coins=1 and the main file held coins=2. The next save finds the
  // main file unreadable and leaves the backup at 1 instead of rotating the damage into it.
  WriteFile(SavedData::SAVED_DATA_FILE, "{\"pairs\":[");
  SavedData::SetInt("coins", 3);
  SavedData::Save();
  EXPECT_EQ(StoredValue(SavedData::SAVED_DATA_FILE, "coins"), "3");
  EXPECT_EQ(ReadFile(SavedData::SAVED_DATA_FILE_BACKUP), good);
}

TEST_F(SavedDataTest, InitRemovesWritesCutOffByAnEarlierCrash) {
  const char* leftovers[] = {"saved_data_temp.json.new.4242.0", "saved_data_backup.json.link.4242.3",
                             "preferences.json.new.4242.7"};
  for (const char* name : leftovers) WriteFile(name, "partial");
  WriteFile("notes.txt", "kept");
  // This name starts like a store file but has no ".new." or ".link." part, so a clean-up that
  // matched the beginning alone would delete it wrongly.
  WriteFile("preferences.json.old", "kept");
  SavedData::Init();
  for (const char* name : leftovers) EXPECT_FALSE(engine::Files::Exists(File(name))) << name;
  EXPECT_TRUE(engine::Files::Exists(File("notes.txt")));
  EXPECT_TRUE(engine::Files::Exists(File("preferences.json.old")));
}

TEST_F(SavedDataTest, TheSixthErrorReportOfAProcessIsNotSent) {
  // The endpoint ends in a slash, and the expected address below must not contain a double one.
  SavedData::SetEventEndpoint("http://events.test:8080/");
  for (int i = 1; i <= 6; ++i) SavedData::SendError("broken #" + std::to_string(i) + " a&b=c");
  const std::vector<std::string> reports = ErrorReports();
  ASSERT_EQ(reports.size(), 5u);
  // The message has to be escaped: a bare '&' would start another parameter and a bare '#' would
  // cut the address short.
  EXPECT_EQ(reports[0],
            "http://events.test:8080/v3/insert/temp_event?title=test&bundle_id=com.railbuddies.game.free"
            "&param1=saved_data_error_v2&param2=error_message&event_data=broken%20%231%20a%26b%3Dc");
  // The counter stops at the limit; the sixth call does not raise it.
  EXPECT_EQ(SavedData::state().error_counter, 5);
}

TEST_F(SavedDataTest, TheBundleIdOfTheReportIsThatOfTheDevice) {
  engine::DeviceProfile profile = engine::DeviceInfo::Desktop();
  // The "air." prefix is dropped from the id in the report.
  profile.bundleIdentifier = "air.com.example.trains";
  engine::DeviceInfo::Set(profile);
  SavedData::SendError("x");
  ASSERT_EQ(ErrorReports().size(), 1u);
  EXPECT_NE(ErrorReports()[0].find("&bundle_id=com.example.trains&"), std::string::npos);
  // rfind with position 0 matches only at the start, so this tests that the address begins with
  // the default endpoint when none was set.
  EXPECT_EQ(ErrorReports()[0].rfind(SavedData::DEFAULT_EVENT_ENDPOINT, 0), 0u);
}

TEST_F(SavedDataTest, GettersReadTheMapThenTheMirrorThenTheDefault) {
  // These values exist only in the preference store, so finding them proves the second step of the
  // lookup. The comma in "0,25" must also be read as a decimal point on the desktop profile.
  PreferenceStore::SetString("mirrored", "41");
  PreferenceStore::SetString("ratio", "0,25");
  SavedData::Init();
  SavedData::SetInt("own", -7);
  SavedData::SetDouble("speed", 2.5);
  SavedData::SetString("word", "hello");

  EXPECT_EQ(SavedData::GetInt("own", 0), -7);
  EXPECT_EQ(SavedData::GetInt("mirrored", 0), 41);
  EXPECT_FALSE(SavedData::state().pairs->Contains("mirrored"));  // found in the mirror, not copied
  EXPECT_EQ(SavedData::GetInt("absent", 9), 9);
  EXPECT_EQ(SavedData::GetInt("word", 3), 3);  // not an integer
  EXPECT_DOUBLE_EQ(SavedData::GetDouble("speed", 0), 2.5);
  EXPECT_DOUBLE_EQ(SavedData::GetDouble("ratio", 0), 0.25);
  EXPECT_DOUBLE_EQ(SavedData::GetDouble("word", 1.5), 1.5);
  EXPECT_EQ(SavedData::GetString("word", ""), "hello");
  EXPECT_EQ(SavedData::GetString("absent", std::nullopt), std::nullopt);
  // Nothing was saved after SetInt, so setters write to the mirror at once and do not wait for a
  // save.
  EXPECT_EQ(PreferenceStore::GetString("own"), "-7");
  EXPECT_TRUE(SavedData::HasKey("mirrored"));
  EXPECT_FALSE(SavedData::HasKey("absent"));
}

TEST_F(SavedDataTest, DoublesAreStoredWithTheDeviceDecimalSeparatorAndReadBackExactly) {
  engine::DeviceProfile profile = engine::DeviceInfo::Desktop();
  profile.language = "German";
  engine::DeviceInfo::Set(profile);
  SavedData::Init();
  // Doubles near 1.7e9 lie about 2.4e-7 apart, so six decimals are still distinct and must not be
  // rounded away.
  SavedData::SetDouble("timestamp", 1718000000.123456);
  EXPECT_EQ(SavedData::GetString("timestamp", ""), "1718000000,123456");
  EXPECT_DOUBLE_EQ(SavedData::GetDouble("timestamp", 0), 1718000000.123456);
}

TEST_F(SavedDataTest, BeforeInitSettersStoreNothingAndHasKeyInitialises) {
  SavedData::SetInt("early", 1);
  // A setter that runs before Init must not touch the mirror either, or the value would surface
  // later through the fallback lookup.
  EXPECT_FALSE(PreferenceStore::HasKey("early"));
  EXPECT_FALSE(SavedData::state().has_modifications);
  // The answer is false because the early write was dropped, but asking is enough to run Init,
  // which creates the file checked below.
  EXPECT_FALSE(SavedData::HasKey("early"));
  EXPECT_TRUE(SavedData::state().initialized);
  EXPECT_TRUE(engine::Files::Exists(File(SavedData::SAVED_DATA_FILE)));
}

TEST_F(SavedDataTest, ClearDeletesTheFilesAndEmptiesTheMapButKeepsTheMirror) {
  SavedData::Init();
  SavedData::SetInt("coins", 5);
  SavedData::Save();
  SavedData::Save();  // now all three files exist
  // A finished save leaves no temporary file behind, so one is written by hand to give Clear all
  // three names to delete.
  WriteFile(SavedData::SAVED_DATA_FILE_TEMP, "x");
  SavedData::Clear();
  for (const char* name :
       {SavedData::SAVED_DATA_FILE, SavedData::SAVED_DATA_FILE_TEMP, SavedData::SAVED_DATA_FILE_BACKUP}) {
    EXPECT_FALSE(engine::Files::Exists(File(name))) << name;
    EXPECT_TRUE(Logged(std::string("Data cleared from ") + name)) << name;
  }
  EXPECT_TRUE(SavedData::state().pairs->empty());
  // With the map empty, the lookup falls through to the mirror, so clearing does not make the
  // stored values unreachable.
  EXPECT_EQ(SavedData::GetInt("coins", 0), 5);  // still in the preference store
}

}  // namespace
}  // namespace Plumkin::saved_data_test
