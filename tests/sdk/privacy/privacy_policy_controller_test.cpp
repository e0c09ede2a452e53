/*
 * Tests how the privacy policy is downloaded, saved as a file and opened in the in-app browser,
 * and what appears when the download fails. Show only starts the request; frames run afterwards
 * deliver the answer, which leads either to the browser or to the retry popup. Answers are stubbed
 * by address on transport_, so each stub is set before the request it is meant for. The last test
 * covers the agreement panel, whose answer has to survive a relaunch.
 */
#include "sdk/privacy/privacy_policy_controller.h"

#include <gtest/gtest.h>

#include "engine/input/back_handler.h"
#include "engine/platform/files.h"
#include "engine/platform/in_app_browser.h"
#include "sdk/privacy/privacy_policy_address.h"
#include "sdk/privacy/privacy_policy_popup.h"
#include "sdk/privacy/privacy_policy_wrapper.h"
#include "tests/sdk/analytics/analytics_fixture.h"
#include "tests/sdk/privacy/privacy_scene_fixture.h"

namespace Plumkin {
namespace {

using privacy_test::PrivacyScene;

// AnalyticsTest brings the stubbed transport, the log and dir_, where the policy copy is saved.
// PrivacyScene brings the runtime and the clicks; its own folder_ is a separate place for the
// scene files.
class PrivacyPolicyControllerTest : public analytics_test::AnalyticsTest, public PrivacyScene {
 protected:
  void TearDown() override {
    // The controller and the browser keep static state that outlives the fixture, so it is cleared
    // here for the next test.
    PrivacyPolicyController::Reset();
    engine::InAppBrowser::Reset();
    AnalyticsTest::TearDown();
  }
  // Frames that also deliver web answers.
  void Run(int frames = 3) { Frames(frames); }
  static PrivacyPolicyPopupController* Popup() { return PrivacyPolicyPopupController::current(); }
  std::string FileUrl() const { return engine::InAppBrowser::FileUrl(dir_.path() / "privacy_policy.html"); }
};

TEST_F(PrivacyPolicyControllerTest, ShowsASavedCopyOfTheConfiguredHttpsPolicyFullScreenWithoutHistoryButtons) {
  EXPECT_EQ(PrivacyPolicyController::GetPrivacyPolicyURL(), PrivacyPolicyAddress::MAKER);  // nothing loaded yet
  LoadConfig(R"("privacy_policy_link":"https://policy.test/kids")");
  transport_->Stub("https://policy.test/kids", engine::HttpResponse::Answer(200, "<html>We keep it safe</html>"));

  PrivacyPolicyController::Show();
  // No frame has run since Show, so the answer cannot have been handled yet.
  EXPECT_EQ(PrivacyPolicyController::state, PrivacyPolicyController::STATE_DOWNLOADING);
  EXPECT_FALSE(engine::InAppBrowser::IsOpen());  // no blank page while it loads
  Run();
  EXPECT_EQ(Sent().back(), "https://policy.test/kids");
  EXPECT_EQ(PrivacyPolicyController::state, PrivacyPolicyController::STATE_FINISHED);
  EXPECT_EQ(engine::Files::ReadText(dir_.path() / "privacy_policy.html"), "<html>We keep it safe</html>");
  // The browser is given the saved file, not the web address.
  EXPECT_EQ(engine::InAppBrowser::currentUrl(), FileUrl());
  const engine::BrowserOptions options = engine::InAppBrowser::currentOptions();
  EXPECT_TRUE(options.hidesHistoryButtons);
  EXPECT_EQ(options.paddingLeft + options.paddingTop + options.paddingRight + options.paddingBottom, 0);
  EXPECT_FALSE(Popup());
}

TEST_F(PrivacyPolicyControllerTest, AnInsecureConfiguredLinkFallsBackToTheBuiltInPage) {
  LoadConfig(R"("privacy_policy_link":"http://policy.test/kids")");
  // The built-in page depends on the account, unlike the MAKER address used while no configuration
  // is loaded.
  EXPECT_EQ(PrivacyPolicyController::GetPrivacyPolicyURL(), PrivacyPolicyAddress::BuiltIn(AppConfig::account));
}

TEST_F(PrivacyPolicyControllerTest, AFailedDownloadShowsTheRetryPopupAndKeepsTheEarlierCopy) {
  // This copy is planted so that the check after the loop would notice if one of the four failures
  // overwrote it.
  ASSERT_TRUE(engine::Files::WriteAtomic(dir_.path() / "privacy_policy.html", "earlier"));
  struct Case {
    const char* what;
    engine::HttpResponse answer;
  };
  for (const Case& c : std::vector<Case>{
           {"no connection",
            engine::HttpResponse::Failure(engine::WebResult::ConnectionError, "Could not resolve host")},
           {"not found", engine::HttpResponse::Answer(404, "Not here")},
           {"a redirect", engine::HttpResponse::Answer(302, "")},
           {"an empty page", engine::HttpResponse::Answer(200, "")},
       }) {
    // No configuration is loaded in this test, so Show asks for the MAKER address. A 302 and an
    // empty 200 count as failures just like a lost connection.
    transport_->Stub(PrivacyPolicyAddress::MAKER, c.answer);
    // With the log emptied, the last line has to come from this round.
    log_.clear();
    PrivacyPolicyController::Show();
    Run();
    EXPECT_FALSE(engine::InAppBrowser::IsOpen()) << c.what;
    ASSERT_TRUE(Popup()) << c.what;
    ASSERT_FALSE(log_.empty());
    // rfind with position 0 returns 0 just when the line starts with this text.
    EXPECT_EQ(log_.back().rfind("Privacy Policy failed to download with error: ", 0), 0u) << log_.back();
    // A tap on the background closes the popup. It must be gone before the next round, or the old
    // popup would pass for a new one.
    Click("PrivacyPolicyPopup/PrivacyPolicyPopupBackground");
    Run();
    EXPECT_FALSE(Popup()) << c.what;
  }
  EXPECT_EQ(engine::Files::ReadText(dir_.path() / "privacy_policy.html"), "earlier");
}

TEST_F(PrivacyPolicyControllerTest, TryAgainFetchesOnceMoreAndCloseOnlyCloses) {
  transport_->Stub(PrivacyPolicyAddress::MAKER, engine::HttpResponse::Failure(engine::WebResult::Timeout, "timed out"));
  PrivacyPolicyController::Show();
  Run();
  ASSERT_TRUE(Popup());
  Click("PrivacyPolicyPopup/PrivacyPolicyPopupMain");  // the panel itself does nothing
  Run();
  ASSERT_TRUE(Popup());

  // The count is taken before Close is pressed; an equal count afterwards proves that closing sent
  // no request.
  const std::size_t asked = Sent().size();
  Click("PrivacyPolicyPopup/PrivacyPolicyPopupMain/PrivacyPolicyPopupBtnClose");
  Run(5);  // its press plays out first
  EXPECT_FALSE(Popup());
  EXPECT_EQ(Sent().size(), asked);

  PrivacyPolicyController::Show();
  Run();
  ASSERT_TRUE(Popup());
  EXPECT_TRUE(engine::SendBack());  // Escape closes it as well
  Run();
  EXPECT_FALSE(Popup());

  PrivacyPolicyController::Show();
  Run();
  ASSERT_TRUE(Popup());
  // The stub is swapped while the popup is still open, so the retry meets a 200 where the first
  // attempt timed out.
  transport_->Stub(PrivacyPolicyAddress::MAKER, engine::HttpResponse::Answer(200, "<html>policy</html>"));
  Click("PrivacyPolicyPopup/PrivacyPolicyPopupMain/PrivacyPolicyPopupBtnTryAgain");
  // Six frames, 0.6 s of game time, cover both the button's press and the new download.
  Run(6);
  EXPECT_FALSE(Popup());
  EXPECT_EQ(engine::InAppBrowser::currentUrl(), FileUrl());
}

TEST_F(PrivacyPolicyControllerTest, TheAgreementPanelShowsUntilAgreedOnceAndNeverAgain) {
  const std::string panel = R"({"name": "PrivacyPolicyPanel", "template": "ui/privacy_policy_panel"})";
  Load(panel);
  ASSERT_TRUE(engine::GameObject::Find("PrivacyPolicyPanel"));
  Click("PrivacyPolicyPanel/Card/Agree");
  // The panel is gone within the click, before another frame runs.
  EXPECT_FALSE(engine::GameObject::Find("PrivacyPolicyPanel"));

  Relaunch();
  // The default is 0, so a key lost in the relaunch would fail here.
  EXPECT_EQ(SavedData::GetInt(PrivacyPolicyController::KEY_AGREED, 0), 1);
  Load(panel);
  // Load runs one frame, and by its end the panel has removed itself.
  EXPECT_FALSE(engine::GameObject::Find("PrivacyPolicyPanel"));
}

}  // namespace
}  // namespace Plumkin
