#pragma once

#include <cstring>
#include <type_traits>

namespace engine {

// The bits of one trivially copyable value as another type of the same size (what std::bit_cast
// does; the web build's standard library lacks it).
template <class To, class From>
To BitCopy(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<From> && std::is_trivially_copyable_v<To>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace engine
