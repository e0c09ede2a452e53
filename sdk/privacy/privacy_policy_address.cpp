/*
 * Picks the policy address: a configured https link if there is one, otherwise a fixed page chosen
 * by account number.
 */
#include "sdk/privacy/privacy_policy_address.h"

#include <algorithm>
#include <cctype>

namespace Plumkin {

std::string PrivacyPolicyAddress::BuiltIn(std::int32_t account) {
  switch (account) {
    case 1: return SISTER_BRAND;
    case 2: return PARTNER;
    case 3: return STUDIO;
    // An unknown account still gets a page.
    default: return MAKER;
  }
}

bool PrivacyPolicyAddress::IsHttps(const std::string& link) {
  static const std::string kScheme = "https://";
  // Refuses the bare scheme and guarantees enough characters for the comparison below.
  if (link.size() <= kScheme.size()) return false;
  const bool scheme = std::equal(kScheme.begin(), kScheme.end(), link.begin(), [](char a, char b) {
    return a == std::tolower(static_cast<unsigned char>(b));
  });
  // No blanks or control characters: the address goes to the browser as it stands.
  return scheme && std::none_of(link.begin(), link.end(), [](char c) {
           return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
         });
}

std::string PrivacyPolicyAddress::Choose(bool config_loaded, const std::string& configured_link, std::int32_t account) {
  if (config_loaded && IsHttps(configured_link)) return configured_link;
  return BuiltIn(account);
}

}  // namespace Plumkin
