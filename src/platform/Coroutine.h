#pragma once
// One place picks the coroutine header: GCC and recent libc++ have <coroutine>;
// the web build's libc++ only has <experimental/coroutine>.
#if __has_include(<coroutine>) && !defined(PAWDASH_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace pd::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace pd::coro
#else
#include <experimental/coroutine>
namespace pd::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace pd::coro
#endif
