#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>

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
// -1 while unknown, else 0 or 1.
std::int8_t& Cell(int classId, int queryId);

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
