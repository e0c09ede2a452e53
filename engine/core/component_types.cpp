/*
 * Numbers component classes and queried types, and grows the lookup tables those numbers index. It
 * also records which hooks a class leaves unused, with a counter that tells cached lists when to
 * refresh.
 */
#include "engine/core/component_types.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::component_types {
namespace {

struct Table {
  std::unordered_map<std::type_index, int> classes;
  std::vector<std::uint8_t> unusedHooks;  // [class], Hook bits
  int queries = 0;
  std::uint64_t unusedGeneration = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

int ClassId(const std::type_info& type) {
  Table& t = table();
  // The size is read before the insertion, so ids run 0, 1, 2. The three tables below must each
  // gain one row here to stay in step with them.
  auto [it, added] = t.classes.try_emplace(std::type_index(type), static_cast<int>(t.classes.size()));
  if (added) {
    detail::cells.emplace_back(static_cast<std::size_t>(t.queries), std::int8_t{-1});
    detail::offsets.emplace_back(static_cast<std::size_t>(t.queries), std::ptrdiff_t{0});
    t.unusedHooks.push_back(0);
  }
  return it->second;
}

int NewQueryId() { return table().queries++; }

std::int8_t& detail::GrowRow(int classId, int queryId) {
  const auto size = static_cast<std::size_t>(queryId) + 1;
  // Offset does no bounds check, so both rows grow together; query 5 on a row of 3 makes each 6
  // long.
  detail::offsets[static_cast<std::size_t>(classId)].resize(size, 0);
  auto& row = detail::cells[static_cast<std::size_t>(classId)];
  row.resize(size, -1);
  return row[static_cast<std::size_t>(queryId)];
}

void MarkUnused(int classId, Hook hook) {
  auto& bits = table().unusedHooks[static_cast<std::size_t>(classId)];
  // Counting only the first mark keeps repeated calls from forcing a refresh each time.
  if (bits & static_cast<std::uint8_t>(hook)) return;
  bits |= static_cast<std::uint8_t>(hook);
  ++table().unusedGeneration;
}

bool Unused(int classId, Hook hook) {
  return table().unusedHooks[static_cast<std::size_t>(classId)] & static_cast<std::uint8_t>(hook);
}

std::uint64_t UnusedGeneration() { return table().unusedGeneration; }

}  // namespace engine::component_types
