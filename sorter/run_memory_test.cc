// Checks the layout of the run's memory against its table (run_memory.h):
// every region inside the block and aligned for its type; the regions one
// step uses at once apart, but the keys and the nodes, where each node lies
// only over keys of its own rank and above, which the builder has read by
// then; and a count whose block would not fit in a size_t refused.

#include "run_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// A region as offsets in bytes from the block's start.
struct span {
  std::uintptr_t begin;
  std::uintptr_t end;
};

template <typename T>
span span_of(const run_memory& memory, const T* first, std::size_t count) {
  const auto base = reinterpret_cast<std::uintptr_t>(memory.block.get());
  const auto begin = reinterpret_cast<std::uintptr_t>(first) - base;
  return span{begin, begin + count * sizeof(T)};
}

bool apart(span a, span b) { return a.end <= b.begin || b.end <= a.begin; }

class RunMemory : public testing::TestWithParam<std::size_t> {};

TEST_P(RunMemory, KeepsTheRegionsOfEachStepApart) {
  const std::size_t count = GetParam();
  run_memory memory;
  ASSERT_TRUE(allocate_run_memory(count, &memory));
  ASSERT_EQ(memory.count, count);
  const span keys = span_of(memory, keys_region(memory), count);
  const span scratch = span_of(memory, scratch_region(memory), count);
  const span path = span_of(memory, path_region(memory), count);
  const span list = span_of(memory, list_region(memory), count);
  const auto* const first_node =
      static_cast<const keyword_node*>(node_storage(memory, 0));
  const span nodes = span_of(memory, first_node, count);
  // The sort uses the keys and the scratch together; the linking the keys,
  // the nodes and the path; the walk the nodes and the list.
  EXPECT_TRUE(apart(keys, scratch));
  EXPECT_TRUE(apart(keys, path));
  EXPECT_TRUE(apart(nodes, path));
  EXPECT_TRUE(apart(nodes, list));
  const std::uintptr_t block_end =
      std::max({keys.end, scratch.end, path.end, list.end, nodes.end});
  // The regions start at the block's start and take no more room than the
  // nodes and the list need, which a run holds at once anyway.
  EXPECT_EQ(std::min({keys.begin, scratch.begin, path.begin, list.begin,
                      nodes.begin}),
            0u);
  EXPECT_LE(block_end, count * (sizeof(keyword_node) + sizeof(const char*)));
  EXPECT_EQ(scratch.begin % alignof(sort_key), 0u);
  EXPECT_EQ(path.begin % alignof(std::size_t), 0u);
  EXPECT_EQ(list.begin % alignof(const char*), 0u);
  // Node r is made once key r is read; the keys below r are read after.
  for (std::size_t rank = 0; rank < count; ++rank) {
    const span node = span_of(
        memory, static_cast<const keyword_node*>(node_storage(memory, rank)),
        1);
    EXPECT_GE(node.begin, keys.begin + rank * sizeof(sort_key))
        << "node " << rank;
  }
}

INSTANTIATE_TEST_SUITE_P(Counts, RunMemory,
                         testing::Values(0, 1, 2, 3, 4, 1000));

// The last count is one whose size in bytes, multiplied out in a size_t,
// would wrap round to a few bytes that malloc gives.
TEST(RunMemory, RefusesACountWhoseBlockWouldNotFit) {
  constexpr std::size_t MOST = std::numeric_limits<std::size_t>::max();
  for (const std::size_t count :
       {MOST, MOST / sizeof(sort_key),
        MOST / (sizeof(keyword_node) + sizeof(const char*)) + 2}) {
    run_memory memory;
    EXPECT_FALSE(allocate_run_memory(count, &memory)) << count;
    EXPECT_EQ(memory.block, nullptr);
  }
}

}  // namespace
