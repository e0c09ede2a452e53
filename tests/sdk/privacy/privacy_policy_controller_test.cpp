#include <gtest/gtest.h>

#include "engine/platform/in_app_browser.h"
#include "sdk/privacy/privacy_policy_address.h"
#include "sdk/privacy/privacy_policy_controller.h"
#include "tests/sdk/analytics/analytics_fixture.h"

namespace Plumkin {
namespace {

class PrivacyPolicyControllerTest : public analytics_test::AnalyticsTest {
 protected:
  void TearDown() override {
    engine::InAppBrowser::Reset();
    AnalyticsTest::TearDown();
  }
};

TEST_F(PrivacyPolicyControllerTest, ShowsTheConfiguredHttpsPolicyFullScreenWithoutHistoryButtons) {
  EXPECT_EQ(PrivacyPolicyController::GetPrivacyPolicyURL(), PrivacyPolicyAddress::MAKER);  // nothing loaded yet
  LoadConfig(R"("privacy_policy_link":"https://policy.test/kids")");
  PrivacyPolicyController::Show();
  EXPECT_EQ(engine::InAppBrowser::currentUrl(), "https://policy.test/kids");
  const engine::BrowserOptions options = engine::InAppBrowser::currentOptions();
  EXPECT_TRUE(options.hidesHistoryButtons);
  EXPECT_EQ(options.paddingLeft + options.paddingTop + options.paddingRight + options.paddingBottom, 0);
}

TEST_F(PrivacyPolicyControllerTest, AnInsecureConfiguredLinkFallsBackToTheBuiltInPage) {
  LoadConfig(R"("privacy_policy_link":"http://policy.test/kids")");
  EXPECT_EQ(PrivacyPolicyController::GetPrivacyPolicyURL(), PrivacyPolicyAddress::BuiltIn(AppConfig::account));
}

TEST_F(PrivacyPolicyControllerTest, AgreeingOnceIsKeptForLaterRuns) {
  EXPECT_TRUE(PrivacyPolicyController::AgreementNeeded());
  PrivacyPolicyController::AgreeToPolicy();
  Relaunch();
  EXPECT_FALSE(PrivacyPolicyController::AgreementNeeded());
  EXPECT_EQ(SavedData::GetInt(PrivacyPolicyController::KEY_AGREED, 0), 1);
}

}  // namespace
}  // namespace Plumkin
