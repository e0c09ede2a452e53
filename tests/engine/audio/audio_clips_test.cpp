/*
 * Checks how the table of audio clips is read from JSON, looked up and refused. The table is
 * static and shared by the whole process, so the fixture empties it before and after each test and
 * collects log lines to check what was reported. Loading is all or nothing: a bad table leaves no
 * clips at all, neither its own valid ones nor those that were there before.
 */
#include "engine/audio/audio_clips.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace engine {
namespace {

class AudioClipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioClips::Clear();
    // Each line is copied into a string, since the view need not outlive the call. The sink holds
    // this, so TearDown has to remove it before the fixture is destroyed.
    Log::SetSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override {
    Log::ResetSink();
    AudioClips::Clear();
  }
  // Each call overwrites the same clips.json. The stream is a temporary, so the text is on disk
  // before the path is returned.
  std::filesystem::path Write(const std::string& text) {
    auto path = dir / "clips.json";
    std::ofstream(path) << text;
    return path;
  }

  testing_support::TempDir dir;
  std::vector<std::string> log;
};

TEST_F(AudioClipsTest, LoadsNamesLengthsAndFilesBesideTheTable) {
  ASSERT_TRUE(AudioClips::Load(Write(R"({"clips": [
      {"name": "GT-Click", "length": 0.4, "file": "GT-Click.wav"},
      {"name": "GT-win", "length": 2}]})")));
  EXPECT_EQ(AudioClips::Names(), (std::vector<std::string>{"GT-Click", "GT-win"}));
  const AudioClipInfo* click = AudioClips::Find("GT-Click");
  ASSERT_NE(click, nullptr);
  EXPECT_DOUBLE_EQ(click->length, 0.4);
  // File names are taken relative to the folder of the table; a clip without a file keeps an empty
  // name and is still a valid entry.
  EXPECT_EQ(click->file, (dir / "GT-Click.wav").string());
  EXPECT_EQ(AudioClips::Find("GT-win")->file, "");
  EXPECT_EQ(AudioClips::Find("gt-click"), nullptr) << "names match exactly";
  EXPECT_TRUE(log.empty());
}

TEST_F(AudioClipsTest, RefusesMalformedTablesWholeWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // Reasons are searched for as parts of the message. The table whose second clip lacks a length
  // matters most: its first clip is good, yet must not be kept.
  const Case cases[] = {
      {"{\"clips\": [", "not valid JSON"},
      {"[]", "'clips' list"},
      {R"({"clips": {}})", "'clips' list"},
      {R"({"clips": [3]})", "clip 0: expected an object"},
      {R"({"clips": [{"length": 1}]})", "clip 0: 'name'"},
      {R"({"clips": [{"name": "a", "length": 1}, {"name": "b"}]})", "clip 1 ('b'): 'length'"},
      {R"({"clips": [{"name": "a", "length": -1}]})", "'length'"},
      {R"({"clips": [{"name": "a", "length": "1"}]})", "'length'"},
      {R"({"clips": [{"name": "a", "length": 1, "file": 7}]})", "'file'"},
      {R"({"clips": [{"name": "a", "length": 1, "lenght": 2}]})", "unknown field 'lenght'"},
      {R"({"clips": [{"name": "a", "length": 1}, {"name": "a", "length": 2}]})", "listed twice"},
  };
  for (const auto& c : cases) {
    // Added again for every case, because each refusal empties the table; a count of 0 then shows
    // that old clips go too.
    AudioClips::Add({"stale", 1, ""});
    std::string error;
    EXPECT_FALSE(AudioClips::Parse(c.json, dir.path(), &error)) << c.json;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    EXPECT_EQ(AudioClips::Count(), 0u) << c.json;
  }
}

TEST_F(AudioClipsTest, MissingOrBadFileIsLoggedAndLeavesTheTableEmpty) {
  AudioClips::Add({"stale", 1, ""});
  EXPECT_FALSE(AudioClips::Load(dir / "absent.json"));
  EXPECT_EQ(AudioClips::Count(), 0u);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("absent.json"), std::string::npos);

  AudioClips::Add({"stale", 1, ""});
  EXPECT_FALSE(AudioClips::Load(Write(R"({"clips": [{"name": "a"}]})")));
  EXPECT_EQ(AudioClips::Count(), 0u);
  // One more line than before: a failed Load logs once, naming both the file and the reason.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].find("clips.json"), std::string::npos);
  EXPECT_NE(log[1].find("'length'"), std::string::npos);
}

}  // namespace
}  // namespace engine
