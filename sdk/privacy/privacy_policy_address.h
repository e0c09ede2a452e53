#pragma once

#include <cstdint>
#include <string>

namespace Plumkin {

// Where the privacy policy is read: the configured link when the configuration is loaded and the
// link is an https address, otherwise the built-in page of the app's account.
struct PrivacyPolicyAddress {
  static constexpr const char* SISTER_BRAND = "https://www.sister-brand.example/privacy-policy";
  static constexpr const char* PARTNER = "https://www.partner-firm.example/privacy-policy";
  static constexpr const char* STUDIO = "https://www.studio.example/privacy-policy";
  static constexpr const char* MAKER = "https://www.plumkin.example/privacy-policy";

  static std::string BuiltIn(std::int32_t account);
  static std::string Choose(bool config_loaded, const std::string& configured_link, std::int32_t account);
  // The one form of address the app opens from outside input.
  static bool IsHttps(const std::string& link);
};

}  // namespace Plumkin
