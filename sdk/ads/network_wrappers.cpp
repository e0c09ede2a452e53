/*
 * Registers a factory for each network wrapper under its class name, so a wrapper is built when
 * its factory is called, not here. PlumkinWrapper registers itself; the others go through the
 * template, which default-constructs them.
 */
#include "sdk/ads/network_wrappers.h"

#include <memory>

#include "sdk/ads/ad_services.h"
#include "sdk/ads/chartboost_wrapper.h"
#include "sdk/ads/ironsource_wrapper.h"
#include "sdk/ads/kidoz_wrapper.h"
#include "sdk/ads/plumkin_wrapper.h"
#include "sdk/ads/superawesome_wrapper.h"
#include "sdk/ads/test_ads.h"

namespace Plumkin {
namespace {

template <class Wrapper>
void Register() {
  AdServiceRegistry::Register(Wrapper::CLASS_NAME, [] { return std::make_unique<Wrapper>(); });
}

}  // namespace

void RegisterNetworkWrappers() {
  Register<IronSourceWrapper>();
  Register<ChartboostWrapper>();
  Register<SuperAwesomeWrapper>();
  Register<KidozWrapper>();
  PlumkinWrapper::Register();
  Register<TestAdsWrapper>();
}

}  // namespace Plumkin
