#include "engine/platform/in_app_browser.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class InAppBrowserTest : public ::testing::Test {
 protected:
  void TearDown() override { InAppBrowser::Reset(); }
};

TEST_F(InAppBrowserTest, OpenRecordsTheAddressAndCloseReportsIt) {
  std::vector<std::string> closed;
  InAppBrowser::SetOnClosed([&](const std::string& url) { closed.push_back(url); });
  EXPECT_FALSE(InAppBrowser::IsOpen());

  BrowserOptions options;
  options.hidesHistoryButtons = true;
  InAppBrowser::Open("https://example.org/privacy", options);
  EXPECT_TRUE(InAppBrowser::IsOpen());
  EXPECT_EQ(InAppBrowser::currentUrl(), "https://example.org/privacy");
  EXPECT_TRUE(InAppBrowser::currentOptions().hidesHistoryButtons);
  EXPECT_EQ(InAppBrowser::currentOptions().paddingTop, 0);

  InAppBrowser::Open("https://example.org/terms");  // navigates, still one browser
  InAppBrowser::Close();
  InAppBrowser::Close();
  EXPECT_FALSE(InAppBrowser::IsOpen());
  EXPECT_EQ(closed, std::vector<std::string>{"https://example.org/terms"});
  EXPECT_EQ(InAppBrowser::openedUrls(),
            (std::vector<std::string>{"https://example.org/privacy", "https://example.org/terms"}));
}

TEST_F(InAppBrowserTest, CloseCallbackMayOpenTheBrowserAgain) {
  InAppBrowser::SetOnClosed([](const std::string& url) {
    if (url == "first") InAppBrowser::Open("second");
  });
  InAppBrowser::Open("first");
  InAppBrowser::Close();
  EXPECT_TRUE(InAppBrowser::IsOpen());
  EXPECT_EQ(InAppBrowser::currentUrl(), "second");
}

TEST_F(InAppBrowserTest, EmptyAddressIsIgnored) {
  testing::internal::CaptureStderr();
  InAppBrowser::Open("");
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(InAppBrowser::IsOpen());
  EXPECT_TRUE(InAppBrowser::openedUrls().empty());
}

}  // namespace
}  // namespace engine
