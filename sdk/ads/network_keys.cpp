/*
 * Picks one network's three keys by the age flag as it stands at that moment, and gives empty keys
 * when the network has no settings.
 */
#include "sdk/ads/network_keys.h"

#include "sdk/ads/ad_services.h"

namespace Plumkin {

NetworkKeys NetworkKeys::For(const AppConfigAdNetwork& data) {
  if (!data.settings) return {};
  const AppConfigAdNetworkSettings& s = *data.settings;
  if (UserOverAgeLimit()) return {s.key1_no_comp, s.key2_no_comp, s.key3_no_comp};
  return {s.key1, s.key2, s.key3};
}

bool UserOverAgeLimit() { return AdServices::age_over_kids_protection_limit; }

}  // namespace Plumkin
