/*
 * Checks the debug log, the list of registered services and the saved test switches behind
 * SDKDebug. That state is static and shared between cases, so they count on an empty log and an
 * empty list at the start. A case makes a call such as Log or InitDebugService, then queries what
 * it left behind.
 */
#include "tests/sdk/core/saved_data_fixture.h"

namespace Plumkin::saved_data_test {
namespace {

using SDKDebugTest = SavedDataTest;
using Service = SDKDebug::ServiceName;

TEST_F(SDKDebugTest, NewestLogLineComesFirst) {
  SDKDebug::Log(Service::Kidoz, "first");
  SDKDebug::Log(Service::StatsTracker, "second");
  ASSERT_EQ(SDKDebug::log_queue().size(), 2u);
  EXPECT_EQ(SDKDebug::log_queue()[0].message, "second");
  EXPECT_EQ(SDKDebug::log_queue()[0].service_name, Service::StatsTracker);
  EXPECT_EQ(SDKDebug::log_queue()[1].message, "first");
}

TEST_F(SDKDebugTest, ServicesHaveTheirEnumerationNames) {
  EXPECT_EQ(SDKDebug::NameOf(Service::PlumkinAds), "PlumkinAds");
  EXPECT_EQ(SDKDebug::NameOf(Service::IronSourceMediation), "IronSourceMediation");
  EXPECT_EQ(SDKDebug::NameOf(Service::Subscription), "Subscription");
  EXPECT_EQ(static_cast<int>(Service::ApplovinMAX), 6);
  // 10 has no name among the services, and the lookup answers with empty text instead of failing.
  EXPECT_EQ(SDKDebug::NameOf(static_cast<Service>(10)), "");
  EXPECT_EQ(SDKDebug::TestModeKey(Service::PlumkinAds), "SDKDebugging_PlumkinAds_enabled");
}

TEST_F(SDKDebugTest, TestModeIsTheSavedSwitchOfTheService) {
  SavedData::Init();
  EXPECT_FALSE(SDKDebug::IsServiceInTestMode(Service::Chartboost));
  SavedData::SetInt("SDKDebugging_Chartboost_enabled", 1);
  EXPECT_TRUE(SDKDebug::IsServiceInTestMode(Service::Chartboost));
  EXPECT_FALSE(SDKDebug::IsServiceInTestMode(Service::Kidoz));
  // The switch is not a plain nonzero test: 1 turns test mode on, while 2 reads as off.
  SavedData::SetInt("SDKDebugging_Chartboost_enabled", 2);
  EXPECT_FALSE(SDKDebug::IsServiceInTestMode(Service::Chartboost));
}

TEST_F(SDKDebugTest, RegisteredServicesAreListedAndAListeningConsoleIsTold) {
  // Registered before a listener is set, so it is listed but not reported afterwards: told ends up
  // holding Kidoz alone.
  SDKDebug::InitDebugService(Service::StatsTracker);
  std::vector<Service> told;
  SDKDebug::SetServiceListener([&told](Service service) { told.push_back(service); });
  SDKDebug::InitDebugService(Service::Kidoz);
  EXPECT_EQ(SDKDebug::activated_debug_services(), (std::vector<Service>{Service::StatsTracker, Service::Kidoz}));
  EXPECT_EQ(told, std::vector<Service>{Service::Kidoz});

  SDKDebug::SetServiceListener([](Service) { throw std::runtime_error("no rows"); });
  SDKDebug::InitDebugService(Service::HuaweiAds);  // a failing console does not escape
  EXPECT_EQ(SDKDebug::activated_debug_services().size(), 3u);
}

}  // namespace
}  // namespace Plumkin::saved_data_test
