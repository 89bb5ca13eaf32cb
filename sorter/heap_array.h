// Owned arrays on the heap, for the record block, the reader's and the
// writer's buffers, the run's memory after reading (run_memory.h) and the
// sort's stack of waiting groups.
//
// In:    an element count, which may be 0, and a trivial element type: the
//        elements come uninitialised, as malloc leaves them.
// Out:   allocate_array returns an array with room for `count` elements, and
//        always for at least one, so that an empty file never reads as a
//        failed allocation (malloc(0) may return null); resize_array gives an
//        array room for `count` (at least one) and may move it.
// Owns:  a heap_array owns its block and releases it with free. Everything
//        goes through malloc, realloc and free, so that a test that wraps
//        them sees every allocation the tool makes.
// Fails: allocate_array returns null, and resize_array returns false leaving
//        the array as it was, when memory runs out or the size in bytes would
//        not fit in a size_t.

#ifndef KEYSORT_HEAP_ARRAY_H_
#define KEYSORT_HEAP_ARRAY_H_

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>

struct free_deleter {
  void operator()(void* block) const { std::free(block); }
};

template <typename T>
using heap_array = std::unique_ptr<T[], free_deleter>;

namespace heap_array_detail {

// The size in bytes of max(count, 1) elements, or 0 when it overflows.
template <typename T>
std::size_t bytes_for(std::size_t count) {
  static_assert(std::is_trivial_v<T>, "malloc neither constructs nor destroys");
  if (count == 0) count = 1;
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) return 0;
  return count * sizeof(T);
}

}  // namespace heap_array_detail

// Each call is inlined where it stands, so that every place that allocates
// calls malloc from an address of its own: the fault tests tell the places
// apart by that address, even in a build that inlines nothing else.
#if defined(__GNUC__) || defined(__clang__)
#define KEYSORT_INLINE_AT_EACH_CALL [[gnu::always_inline]] inline
#else
#define KEYSORT_INLINE_AT_EACH_CALL inline
#endif

template <typename T>
KEYSORT_INLINE_AT_EACH_CALL heap_array<T> allocate_array(std::size_t count) {
  const std::size_t bytes = heap_array_detail::bytes_for<T>(count);
  if (bytes == 0) return nullptr;
  return heap_array<T>(static_cast<T*>(std::malloc(bytes)));
}

template <typename T>
KEYSORT_INLINE_AT_EACH_CALL bool resize_array(heap_array<T>& array,
                                              std::size_t count) {
  const std::size_t bytes = heap_array_detail::bytes_for<T>(count);
  if (bytes == 0) return false;
  void* resized = std::realloc(array.get(), bytes);
  if (!resized) return false;
  static_cast<void>(array.release());  // realloc has released or reused it
  array.reset(static_cast<T*>(resized));
  return true;
}

#endif  // KEYSORT_HEAP_ARRAY_H_
