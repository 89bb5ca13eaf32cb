#include "run_memory.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace {

constexpr std::size_t KEY_BYTES = sizeof(sort_key);
constexpr std::size_t NODE_BYTES = sizeof(keyword_node);
constexpr std::size_t POINTER_BYTES = sizeof(const char*);

// Node r starts at or after key r does, so it lies over no key of a rank
// below r, which the builder has still to read.
static_assert(NODE_BYTES >= KEY_BYTES);
constexpr std::size_t PATH_STEP_BYTES = sizeof(path_step);
// The path and the list start where the nodes end, aligned as they need.
static_assert(NODE_BYTES % alignof(const char*) == 0 &&
              NODE_BYTES % alignof(path_step) == 0);
// The scratch starts where the keys end.
static_assert(alignof(sort_key) <= alignof(std::max_align_t));

// Room for the keys and the scratch side by side, and for the nodes with
// the list, or the path, behind them.
constexpr std::size_t BYTES_PER_RECORD = std::max(
    2 * KEY_BYTES, NODE_BYTES + std::max(POINTER_BYTES, PATH_STEP_BYTES));

std::byte* byte_at(const run_memory& memory, std::size_t offset) {
  return memory.block.get() + offset;
}

// Makes the `bytes` bytes at `storage` an array of `count` T of unspecified
// values, as a new array of bytes creates plain objects in place.
template <typename T>
T* start_array_at(std::byte* storage, std::size_t count) {
  static_assert(std::is_trivial_v<T>);
  return std::launder(
      reinterpret_cast<T*>(::new (storage) std::byte[count * sizeof(T)]));
}

}  // namespace

bool allocate_run_memory(std::size_t count, run_memory* memory) {
  if (count > std::numeric_limits<std::size_t>::max() / BYTES_PER_RECORD) {
    return false;
  }
  heap_array<std::byte> block =
      allocate_array<std::byte>(count * BYTES_PER_RECORD);
  if (!block) return false;
  memory->block = std::move(block);
  memory->count = count;
  return true;
}

sort_key* keys_region(const run_memory& memory) {
  return start_array_at<sort_key>(byte_at(memory, 0), memory.count);
}

sort_key* scratch_region(const run_memory& memory) {
  return start_array_at<sort_key>(byte_at(memory, KEY_BYTES * memory.count),
                                  memory.count);
}

path_step* path_region(const run_memory& memory) {
  return start_array_at<path_step>(byte_at(memory, NODE_BYTES * memory.count),
                                   memory.count);
}

const char** list_region(const run_memory& memory) {
  return start_array_at<const char*>(byte_at(memory, NODE_BYTES * memory.count),
                                     memory.count);
}
