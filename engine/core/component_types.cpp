#include "engine/core/component_types.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::component_types {
namespace {

struct Table {
  std::unordered_map<std::type_index, int> classes;
  std::vector<std::vector<std::int8_t>> cells;  // [class][query]
  std::vector<std::uint8_t> unusedHooks;        // [class], Hook bits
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
  auto [it, added] = t.classes.try_emplace(std::type_index(type), static_cast<int>(t.classes.size()));
  if (added) {
    t.cells.emplace_back(static_cast<std::size_t>(t.queries), std::int8_t{-1});
    t.unusedHooks.push_back(0);
  }
  return it->second;
}

int NewQueryId() { return table().queries++; }

std::int8_t& Cell(int classId, int queryId) {
  auto& row = table().cells[static_cast<std::size_t>(classId)];
  if (static_cast<std::size_t>(queryId) >= row.size()) row.resize(static_cast<std::size_t>(queryId) + 1, -1);
  return row[static_cast<std::size_t>(queryId)];
}

void MarkUnused(int classId, Hook hook) {
  auto& bits = table().unusedHooks[static_cast<std::size_t>(classId)];
  if (bits & static_cast<std::uint8_t>(hook)) return;
  bits |= static_cast<std::uint8_t>(hook);
  ++table().unusedGeneration;
}

bool Unused(int classId, Hook hook) {
  return table().unusedHooks[static_cast<std::size_t>(classId)] & static_cast<std::uint8_t>(hook);
}

std::uint64_t UnusedGeneration() { return table().unusedGeneration; }

}  // namespace engine::component_types
