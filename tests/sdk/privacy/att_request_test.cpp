/*
 * Follows a tracking permission request from ATTRequest to its host and back to the caller's
 * callback. HandHost records the questions and leaves the test to deliver answers through
 * OnRequestResponse and OnStatusResponse, which shows what is held in between. The age flag in
 * AdServices decides whether the host is asked at all. These settings are static, so TearDown
 * resets them.
 */
#include "sdk/privacy/att_request.h"

#include <gtest/gtest.h>

#include "engine/platform/device_info.h"
#include "sdk/ads/ad_services.h"

namespace Plumkin {
namespace {

// A host that remembers what it was asked and answers when the test says.
class HandHost : public TrackingPermissionHost {
 public:
  // The list belongs to the test, because the host itself is handed over to ATTRequest and could
  // not be inspected afterwards.
  explicit HandHost(std::vector<std::string>* asked) : asked_(asked) {}
  void Ask(const std::string& message) override { asked_->push_back(message); }
  void QueryStatus() override { asked_->push_back("status"); }

 private:
  std::vector<std::string>* asked_;
};

class ATTRequestTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ATTRequest::Reset();
    AdServices::Reset();
    engine::DeviceInfo::Reset();
  }
  static void OverAge(bool over) { AdServices::values().age_over_kids_protection_limit = over; }
  // The callback points back at this fixture, so it must not be called after the test ends.
  ATTRequest::Response Record() {
    return [this](const std::string& status) { answers_.push_back(status); };
  }
  std::vector<std::string> answers_;
  std::vector<std::string> asked_;
};

TEST_F(ATTRequestTest, AChildIsNeverAskedAndTrackingStaysRestricted) {
  ATTRequest::SetHost(std::make_unique<HandHost>(&asked_));
  OverAge(false);
  ATTRequest::Request(Record());
  EXPECT_TRUE(asked_.empty());
  // The callback still gets its answer at once, without the host being involved.
  EXPECT_EQ(answers_, std::vector<std::string>{ATTRequest::ATT_CALLBACK_RESTRICTED});
}

TEST_F(ATTRequestTest, AnOlderUserIsAskedAndTheHostsAnswerReachesTheCallbackOnce) {
  ATTRequest::SetHost(std::make_unique<HandHost>(&asked_));
  OverAge(true);
  ATTRequest::Request(Record());
  ATTRequest::GetStatus(Record());
  EXPECT_EQ(asked_, (std::vector<std::string>{ATTRequest::ATT_MESSAGE, "status"}));
  EXPECT_TRUE(answers_.empty());  // kept until the host answers
  ATTRequest::OnRequestResponse(ATTRequest::ATT_CALLBACK_DENIED);
  // The first answer used up the request callback, so AUTHORIZED is dropped. The status callback
  // is held separately and still receives its own answer on the next line.
  ATTRequest::OnRequestResponse(ATTRequest::ATT_CALLBACK_AUTHORIZED);  // a late second answer
  ATTRequest::OnStatusResponse(ATTRequest::ATT_CALLBACK_DENIED);
  EXPECT_EQ(answers_, (std::vector<std::string>{ATTRequest::ATT_CALLBACK_DENIED, ATTRequest::ATT_CALLBACK_DENIED}));
}

TEST_F(ATTRequestTest, TheDesktopStandInAnswersAsConfiguredAndAndroidNotAtAll) {
  OverAge(true);
  ATTRequest::GetStatus(Record());  // the default stand-in
  ATTRequest::SetHost(std::make_unique<DesktopTrackingPermission>(ATTRequest::ATT_CALLBACK_NOT_DETERMINED));
  ATTRequest::Request(Record());
  EXPECT_EQ(answers_, (std::vector<std::string>{ATTRequest::ATT_CALLBACK_NOT_SUPPORTED,
                                                ATTRequest::ATT_CALLBACK_NOT_DETERMINED}));

  // Drops the configured host but not the age flag, so the silence that follows comes from the
  // platform and not from the age check.
  ATTRequest::Reset();
  answers_.clear();
  engine::DeviceProfile android = engine::DeviceInfo::Get();
  android.platform = "Android";
  engine::DeviceInfo::Set(android);
  ATTRequest::Request(Record());
  EXPECT_TRUE(answers_.empty());
}

}  // namespace
}  // namespace Plumkin
