#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// Every place where `actual` differs from `expected`, one readable line each:
//   /dump/Demo~1Counter/Counter/count: expected 3, got 2
std::vector<std::string> JsonDifferences(const nlohmann::json& expected, const nlohmann::json& actual);

}  // namespace app
