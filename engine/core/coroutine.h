#pragma once

// The coroutine support types. Older standard libraries (the web build's) still keep them in
// <experimental/coroutine>; the names are brought into std so engine code spells them one way.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
