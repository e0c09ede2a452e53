#pragma once

#include <string>

#include "sdk/core/app_config_data.h"

namespace Plumkin {

// Which of a network's configured keys the wrappers use: the "_no_comp" keys once the user is
// over the kids-protection age limit, the plain ones for a child.
struct NetworkKeys {
  std::string key1;
  std::string key2;
  std::string key3;

  static NetworkKeys For(const AppConfigAdNetwork& data);
};

// The user is over the kids-protection age limit (read when asked, so a later answer counts).
bool UserOverAgeLimit();

}  // namespace Plumkin
