/*
 * Walks two JSON trees side by side and gathers one text line per difference, each led by the path
 * of the value. JsonDifferences starts at the root with an empty path, and Compare calls itself
 * for children, extending the path. The lines land in one shared list in the order the walk meets
 * them.
 */
#include "app/lib/json_diff.h"

#include <algorithm>

#include "app/lib/input_files.h"

namespace app {
namespace {

// Turns "a/b~c" into "a~1b~0c", so a slash inside a key is not taken for a path step.
std::string Escape(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

void Compare(const nlohmann::ordered_json& expected, const nlohmann::ordered_json& actual, const std::string& at,
             std::vector<std::string>& out) {
  const std::string where = at.empty() ? "/" : at;
  // Two numbers may differ in stored type and still be equal, so 3 and 3.0 go on to the value test
  // at the end.
  if (expected.type() != actual.type() && !(expected.is_number() && actual.is_number())) {
    out.push_back(where + ": expected " + JsonOutput(expected) + ", got " + JsonOutput(actual));
    return;
  }
  if (expected.is_object()) {
    for (auto& [key, value] : expected.items()) {
      if (!actual.contains(key)) {
        out.push_back(at + "/" + Escape(key) + ": missing (expected " + JsonOutput(value) + ")");
      } else {
        Compare(value, actual.at(key), at + "/" + Escape(key), out);
      }
    }
    for (auto& [key, value] : actual.items())
      if (!expected.contains(key)) out.push_back(at + "/" + Escape(key) + ": unexpected " + JsonOutput(value));
    return;
  }
  if (expected.is_array()) {
    const std::size_t shared = std::min(expected.size(), actual.size());
    // [1, 2, 3] against [1, 5] gives a line for element 1, then one for the length.
    for (std::size_t i = 0; i < shared; ++i) Compare(expected[i], actual[i], at + "/" + std::to_string(i), out);
    if (expected.size() != actual.size())
      out.push_back(where + ": expected " + std::to_string(expected.size()) + " elements, got " +
                    std::to_string(actual.size()));
    return;
  }
  if (expected != actual) out.push_back(where + ": expected " + JsonOutput(expected) + ", got " + JsonOutput(actual));
}

}  // namespace

std::vector<std::string> JsonDifferences(const nlohmann::ordered_json& expected, const nlohmann::ordered_json& actual) {
  std::vector<std::string> out;
  Compare(expected, actual, "", out);
  return out;
}

}  // namespace app
