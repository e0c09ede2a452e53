#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// Every place where `actual` differs from `expected`, one readable line each:
//   /dump/Demo~1Counter/Counter/count: expected 3, got 2
std::vector<std::string> JsonDifferences(const nlohmann::ordered_json& expected, const nlohmann::ordered_json& actual);

}  // namespace app
