// The heap arrays at their edges: an empty array that is still a block, and
// counts whose size in bytes does not fit in a size_t, which must fail
// rather than wrap around to a small block that the caller would overrun.

#include "heap_array.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

struct sixteen_bytes {
  char bytes[16];
};

constexpr std::size_t MAX_COUNT =
    std::numeric_limits<std::size_t>::max() / sizeof(sixteen_bytes);

// Counts just past the largest that fits: their sizes in bytes wrap around to
// 0, to 16 (one element), and to a little less than the largest size_t.
const std::size_t OVERFLOWING_COUNTS[] = {
    MAX_COUNT + 1, MAX_COUNT + 2, std::numeric_limits<std::size_t>::max()};

TEST(HeapArray, CountWhoseSizeOverflowsFailsToAllocate) {
  for (std::size_t count : OVERFLOWING_COUNTS) {
    EXPECT_EQ(allocate_array<sixteen_bytes>(count), nullptr) << count;
  }
}

TEST(HeapArray, CountWhoseSizeOverflowsFailsToResizeAndKeepsTheArray) {
  for (std::size_t count : OVERFLOWING_COUNTS) {
    heap_array<sixteen_bytes> array = allocate_array<sixteen_bytes>(2);
    ASSERT_NE(array, nullptr);
    std::memset(array.get(), 'k', 2 * sizeof(sixteen_bytes));
    // As a number: after a realloc that succeeded, by a fault, the old
    // pointer may not even be compared.
    const auto before = reinterpret_cast<std::uintptr_t>(array.get());
    EXPECT_FALSE(resize_array(array, count)) << count;
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(array.get()), before) << count;
    EXPECT_EQ(array[1].bytes[15], 'k') << count;
  }
}

// An empty file asks for arrays of no elements, the sorted list among them:
// each must still be a block, or it would pass for memory run out, and one
// with room for an element. The count is read at run time, as the tool's
// counts are, so that the compiler cannot fold the allocation away.
TEST(HeapArray, CountZeroGivesRoomForOne) {
  volatile std::size_t no_elements = 0;
  heap_array<sixteen_bytes> array = allocate_array<sixteen_bytes>(no_elements);
  ASSERT_NE(array, nullptr);
  std::memset(array.get(), 'a', sizeof(sixteen_bytes));
  ASSERT_TRUE(resize_array(array, no_elements));
  ASSERT_NE(array, nullptr);
  std::memset(array.get(), 'b', sizeof(sixteen_bytes));
  EXPECT_EQ(array[0].bytes[15], 'b');
}

TEST(HeapArray, ResizeKeepsTheElements) {
  heap_array<std::size_t> array = allocate_array<std::size_t>(3);
  ASSERT_NE(array, nullptr);
  for (std::size_t i = 0; i < 3; ++i) array[i] = i + 10;
  ASSERT_TRUE(resize_array(array, 100'000));
  array[99'999] = 0;
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(array[i], i + 10);
}

}  // namespace
