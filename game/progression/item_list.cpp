/*
 * Reads and rewrites the saved text of an item list by cutting it at commas, so an ID must not
 * contain one.
 */
#include "game/progression/item_list.h"

#include <algorithm>

namespace game {

namespace {

std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Empty parts are kept: "a,b," gives "a", "b" and an empty part, because start may equal the
  // size.
  while (start <= text.size()) {
    const std::size_t comma = text.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
    parts.emplace_back(text.substr(start, end - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

}  // namespace

std::vector<std::string> ItemList::Members(std::string_view text) {
  std::vector<std::string> members = Split(text);
  std::erase_if(members, [](const std::string& m) { return m.empty(); });
  return members;
}

bool ItemList::Contains(std::string_view text, std::string_view id) {
  const std::vector<std::string> parts = Split(text);
  return std::find(parts.begin(), parts.end(), id) != parts.end();
}

// Expects text to be empty or to end in a comma; duplicates are not checked.
std::string ItemList::Added(std::string_view text, std::string_view id) {
  std::string result(text);
  result.append(id);
  result += ',';
  return result;
}

std::string ItemList::Removed(std::string_view text, std::string_view id) {
  std::string result;
  // Repeats go too: "a,b,a," without "a" becomes "b,".
  for (const std::string& member : Members(text))
    if (member != id) result += member + ",";
  return result;
}

}  // namespace game
