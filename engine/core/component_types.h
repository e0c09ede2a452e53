#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

// Small integer ids for component classes, so that "is this component a T" is a table look-up
// instead of a dynamic_cast with its string compares. Each class a component is made of gets a
// row the first time it is met; each type asked for (a class or an interface such as a raycast
// target) gets a column. A cell is filled by one dynamic_cast the first time the pair is asked,
// which keeps subclass look-up exact: a ResourceSite is found as a Station.
namespace component_types {

// The row of a component's most derived class.
int ClassId(const std::type_info& type);
// A fresh column; QueryId<T> keeps one per type.
int NewQueryId();
namespace detail {
// [class][query]; constant-initialised, so classes registered during static initialisation find
// it ready. Inline because every GetComponent asks it once per component.
inline std::vector<std::vector<std::int8_t>> cells;
// [class][query]: for a type beside Component (an interface), how far its part of the object
// is from the Component part, valid where the cell is 1. The most derived class fixes the layout.
inline std::vector<std::vector<std::ptrdiff_t>> offsets;
std::int8_t& GrowRow(int classId, int queryId);
}  // namespace detail

// -1 while unknown, else 0 or 1.
inline std::int8_t& Cell(int classId, int queryId) {
  auto& row = detail::cells[static_cast<std::size_t>(classId)];
  if (static_cast<std::size_t>(queryId) >= row.size()) return detail::GrowRow(classId, queryId);
  return row[static_cast<std::size_t>(queryId)];
}
// Only for a filled cell of 1 (Cell grows both tables together).
inline std::ptrdiff_t& Offset(int classId, int queryId) {
  return detail::offsets[static_cast<std::size_t>(classId)][static_cast<std::size_t>(queryId)];
}

template <class T>
int QueryId() {
  static const int id = NewQueryId();
  return id;
}

// Hooks the runtime skips for classes that do not override them. The base hook notes that it
// ran, so its class drops out of the per-frame list.
enum class Hook : std::uint8_t { Update = 1 };
void MarkUnused(int classId, Hook hook);
bool Unused(int classId, Hook hook);
// Grows each time a class is found not to use a hook, so cached lists know to refresh.
std::uint64_t UnusedGeneration();

}  // namespace component_types
}  // namespace engine
