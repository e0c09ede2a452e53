/*
 * Hashes a typed phrase with SHA-512 and compares the hexadecimal text with the stored digest; an
 * ill-formed digest, or a hash that could not be made, matches nothing.
 */
#include "sdk/console/console_unlock.h"

#if !defined(__EMSCRIPTEN__)
#include <openssl/evp.h>
#endif

#include <algorithm>
#include <array>

namespace Plumkin {

std::string UnlockCheck::computeHash(std::string_view data) {
#if defined(__EMSCRIPTEN__)
  // The web build has no cryptography library: no phrase matches, so the console stays locked there.
  (void)data;
  return {};
#else
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // On failure the result is empty, which cannot equal a usable digest of 128 characters.
  if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha512(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high half goes first: 0xA7 becomes "a7".
    hex.push_back(kHex[digest[i] >> 4]);
    hex.push_back(kHex[digest[i] & 0x0F]);
  }
  return hex;
#endif
}

bool UnlockCheck::IsDigest(std::string_view text) {
  return text.size() == 128 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// digest_ is declared before usable_, so the check reads the member already filled, not the
// moved-from parameter.
UnlockCheck::UnlockCheck(std::string digest) : digest_(std::move(digest)), usable_(IsDigest(digest_)) {}

bool UnlockCheck::Matches(std::string_view phrase) const { return usable_ && computeHash(phrase) == digest_; }

}  // namespace Plumkin
