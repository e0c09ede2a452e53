#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/device_info.h"
#include "engine/platform/files.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/web_request.h"
#include "sdk/core/math_utils.h"
#include "sdk/core/saved_data.h"
#include "sdk/core/sdk_debug.h"
#include "sdk/core/system_utils.h"
#include "tests/support/fake_http_transport.h"
#include "tests/support/platform_sandbox.h"
#include "tests/support/temp_dir.h"

namespace Plumkin::saved_data_test {

struct RecordedEvent {
  std::string name, parameter, value;
  bool operator==(const RecordedEvent&) const = default;
};

// A clean store over a fresh persistent-data folder, with error reports caught by a fake
// transport and analytics events and log lines recorded. Restart() is a new app run over the same
// folder: the store's memory and the preference store's memory are dropped, the files stay.
class SavedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UsePlatformFolder(dir_.path());
    transport_ = std::make_shared<engine::FakeHttpTransport>();
    transport_->SetUnmatched(engine::HttpResponse::Answer(200, ""));
    engine::WebRequests::SetTransport(transport_);
    engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log_.emplace_back(line); });
    ResetServices();
  }

  void TearDown() override {
    ResetServices();
    testing_support::ResetPlatform();
  }

  void ResetServices() {
    SavedData::Reset();
    SDKDebug::Reset();
    MathUtils::Reset();
    SystemUtils::Reset();
    SavedData::SetAnalyticsEventSink(
        [this](const std::string& name, const std::string& parameter, const std::string& value) {
          events_.push_back({name, parameter, value});
        });
  }

  // A new app run over the same folder, without Init.
  void Relaunch() {
    ResetServices();
    engine::PreferenceStore::SetFolder(dir_.path());
    events_.clear();
  }
  void Restart() {
    Relaunch();
    SavedData::Init();
  }

  std::filesystem::path File(const char* name) const { return dir_.path() / name; }
  std::string ReadFile(const char* name) const { return engine::Files::ReadText(File(name)).value_or(""); }
  // The value a saved-data file holds for `key`; "<unreadable>" or "<absent>" otherwise.
  std::string StoredValue(const char* name, const std::string& key) const {
    std::optional<SavedDataParserPairs> records = SavedData::ParseSavedData(ReadFile(name));
    if (!records) return "<unreadable>";
    for (const SavedDataParserPair& pair : records->pairs) {
      if (pair.k == key) return pair.v;
    }
    return "<absent>";
  }
  void WriteFile(const char* name, const std::string& text) const {
    ASSERT_TRUE(engine::Files::WriteAtomic(File(name), text));
  }

  // The event_data of every error report sent so far.
  std::vector<std::string> ErrorReports() const {
    std::vector<std::string> reports;
    for (const engine::HttpRequest& request : transport_->requests()) {
      if (request.url.find("/v3/insert/temp_event?") != std::string::npos) reports.push_back(request.url);
    }
    return reports;
  }

  bool Logged(std::string_view text) const {
    for (const std::string& line : log_) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // One frame of real time (the game's time scale does not matter to the store).
  static void Frame(float seconds) {
    engine::Time::unscaledDeltaTime = seconds;
    SavedData::Update();
  }

  testing_support::TempDir dir_;
  std::shared_ptr<engine::FakeHttpTransport> transport_;
  std::vector<RecordedEvent> events_;
  std::vector<std::string> log_;
};

}  // namespace Plumkin::saved_data_test
