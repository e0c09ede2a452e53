/*
 * Checks the in-app browser's record of open, closed and visited addresses, its conversion between
 * paths and file URLs, and the system browser that can be installed behind it. InAppBrowser holds
 * the state, while SystemBrowser reacts to each Open by launching a program or printing a line.
 * Both are static and keep callbacks, so the fixtures reset them after each test. The launcher and
 * printer are replaced by recorders, so no real program starts.
 */
#include "engine/platform/in_app_browser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/platform/system_browser.h"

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
  // Closing when nothing is open must not call the callback again; the list below holds one
  // address, the last one shown.
  InAppBrowser::Close();
  EXPECT_FALSE(InAppBrowser::IsOpen());
  EXPECT_EQ(closed, std::vector<std::string>{"https://example.org/terms"});
  EXPECT_EQ(InAppBrowser::openedUrls(),
            (std::vector<std::string>{"https://example.org/privacy", "https://example.org/terms"}));
}

TEST_F(InAppBrowserTest, CloseCallbackMayOpenTheBrowserAgain) {
  // Close has to finish its own change of state before it calls back. If it marked the browser
  // closed afterwards, the page opened here would be lost.
  InAppBrowser::SetOnClosed([](const std::string& url) {
    if (url == "first") InAppBrowser::Open("second");
  });
  InAppBrowser::Open("first");
  InAppBrowser::Close();
  EXPECT_TRUE(InAppBrowser::IsOpen());
  EXPECT_EQ(InAppBrowser::currentUrl(), "second");
}

TEST_F(InAppBrowserTest, EmptyAddressIsIgnored) {
  // Captured only to keep the expected message out of the test output.
  testing::internal::CaptureStderr();
  InAppBrowser::Open("");
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(InAppBrowser::IsOpen());
  EXPECT_TRUE(InAppBrowser::openedUrls().empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(InAppBrowserFileUrlTest, LocalPathsRoundTripAndOtherAddressesAreNotLocal) {
  const std::filesystem::path path = "/tmp/a folder/100%/privacy_policy.html";
  const std::string url = InAppBrowser::FileUrl(path);
  // The space becomes %20 and the percent sign itself %25; without the latter, decoding could not
  // tell a literal percent from an escape.
  EXPECT_EQ(url, "file:///tmp/a%20folder/100%25/privacy_policy.html");
  EXPECT_EQ(InAppBrowser::LocalPath(url), path);
  // In turn: another scheme, no path, an escape cut short, digits that are not hexadecimal, and an
  // encoded zero byte, which would end a C path early.
  for (const char* other : {"https://example.org/x", "file://", "file:///a%2", "file:///a%zz", "file:///a%00b"})
    EXPECT_FALSE(InAppBrowser::LocalPath(other)) << other;
}

class SystemBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied, since later setenv calls may invalidate the pointer. Left empty when the variable is
    // unset, so that TearDown can tell unset from an empty value.
    if (const char* display = std::getenv("DISPLAY")) display_ = display;
    SystemBrowser::SetPrinter([this](const std::string& line) { printed_.push_back(line); });
    SystemBrowser::SetLauncher([this](const std::vector<std::string>& argv) {
      launched_.push_back(argv);
      return launches_;
    });
    SystemBrowser::Install();
  }
  void TearDown() override {
    if (display_) {
      setenv("DISPLAY", display_->c_str(), 1);
    } else {
      unsetenv("DISPLAY");
    }
    SystemBrowser::Reset();
    InAppBrowser::Reset();
  }
  std::optional<std::string> display_;
  bool launches_ = true;
  std::vector<std::string> printed_;
  std::vector<std::vector<std::string>> launched_;
};

TEST_F(SystemBrowserTest, ALocalPageGoesToTheSystemBrowserWhereThereIsOneAndIsPrintedOtherwise) {
  // Removed so that DISPLAY alone decides whether there is a screen.
  unsetenv("WAYLAND_DISPLAY");
  setenv("DISPLAY", ":0", 1);
  InAppBrowser::Open(InAppBrowser::FileUrl("/tmp/p p.html"));
  // The path arrives decoded and as one argument, so its space does not split it.
  EXPECT_EQ(launched_, (std::vector<std::vector<std::string>>{{"xdg-open", "/tmp/p p.html"}}));
  EXPECT_TRUE(printed_.empty());

  // The attempt with p.html is still recorded, and its failure leads to the printed line. With
  // q.html there is no attempt, so the count stops at two.
  launches_ = false;  // no opener installed
  InAppBrowser::Open(InAppBrowser::FileUrl("/tmp/p.html"));
  unsetenv("DISPLAY");
  InAppBrowser::Open(InAppBrowser::FileUrl("/tmp/q.html"));
  EXPECT_EQ(launched_.size(), 2u);  // without a display nothing is started
  EXPECT_EQ(printed_, (std::vector<std::string>{"Open this file in a browser: /tmp/p.html",
                                                "Open this file in a browser: /tmp/q.html"}));
}

TEST_F(SystemBrowserTest, AnOutsideAddressIsNeverHandedToAnotherProgram) {
  setenv("DISPLAY", ":0", 1);
  // A web address is only printed, character for character, even with a display present and a
  // launcher that would succeed.
  InAppBrowser::Open("https://example.org/privacy; rm -rf ~");
  EXPECT_TRUE(launched_.empty());
  EXPECT_EQ(printed_, std::vector<std::string>{"Open this page in a browser: https://example.org/privacy; rm -rf ~"});
}

}  // namespace
}  // namespace engine
