// The adaptive merge on its own, on a file of each of the ways it merges,
// each checked to be that way by the dealing it makes; and the files it
// leaves to the radix sort, with the keys as they were made.

#include "run_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "code_thresholds.h"
#include "keyword_sets.h"
#include "named_cases.h"
#include "sort_checks.h"

namespace {

using ::PrintTo;

enum class merge_way {
  one_pile,             // the pile is copied
  one_pile_holds_most,  // the others merged first, then two-way with it
  no_strays,            // the piles merged through the tree
  strays_and_piles,     // the strays and the piles merged through the tree
};

struct merge_case {
  const char* name;
  keyword_set_shape shape;
  merge_way way;
};

// The way the merge takes for the dealing of `lines`, as it chooses it.
merge_way way_of(const std::vector<std::string>& lines) {
  const std::vector<char> block = record_block_of(lines);
  std::vector<sort_key> keys(lines.size());
  std::vector<sort_key> scratch(lines.size());
  make_keys(block.data(), lines.size(), keys.data(), 0);
  dealt_piles piles{};
  EXPECT_TRUE(deal_onto_piles(block.data(), lines.size(), keys.data(),
                              scratch.data(), &piles));
  const std::size_t largest =
      *std::max_element(piles.sizes, piles.sizes + piles.open);
  if (piles.open > 1 && largest > lines.size() / 2) {
    return merge_way::one_pile_holds_most;
  }
  if (piles.strays > 0) return merge_way::strays_and_piles;
  return piles.open == 1 ? merge_way::one_pile : merge_way::no_strays;
}

class MergeSortRuns : public testing::TestWithParam<merge_case> {};

TEST_P(MergeSortRuns, MergesAndMatchesTheModel) {
  const std::vector<std::string> lines = keyword_set(GetParam().shape);
  ASSERT_EQ(way_of(lines), GetParam().way);
  const std::vector<char> block = record_block_of(lines);
  std::vector<sort_key> keys(lines.size());
  std::vector<sort_key> scratch(lines.size());
  make_keys(block.data(), lines.size(), keys.data(), 0);
  bool failed = true;
  ASSERT_TRUE(merge_sort_runs(block.data(), lines.size(), keys.data(),
                              scratch.data(), &failed));
  EXPECT_FALSE(failed);
  std::vector<std::size_t> got(keys.size());
  for (std::size_t rank = 0; rank < keys.size(); ++rank) {
    got[rank] = keys[rank].index;
  }
  EXPECT_EQ(order_difference(block, got), "");
}

// Two lists dealt in turn fill one pile a little more than half, by chance
// of the texts; three fill none so far.
INSTANTIATE_TEST_SUITE_P(
    Ways, MergeSortRuns,
    testing::Values(merge_case{"Ascending",
                               {.group_sizes = {3000},
                                .tail_order = order::ascending},
                               merge_way::one_pile},
                    merge_case{"OneInTwentyAppended",
                               {.group_sizes = {3000},
                                .tail_order = order::block_appended,
                                .order_part = 20},
                               merge_way::one_pile_holds_most},
                    merge_case{"TwoDealtInTurn",
                               {.group_sizes = {3000},
                                .tail_order = order::interleaved,
                                .order_part = 2},
                               merge_way::one_pile_holds_most},
                    merge_case{"ThreeDealtInTurn",
                               {.group_sizes = {3000},
                                .tail_order = order::interleaved,
                                .order_part = 3},
                               merge_way::no_strays},
                    merge_case{"RisingRunsOfSevenHundred",
                               {.group_sizes = {3000},
                                .tail_order = order::rising_runs,
                                .order_part = 700},
                               merge_way::strays_and_piles}),
    case_name());

// A file too small for the merge to pay, and a random one, on which the
// dealing gives up: both are left to the radix sort, the keys as made.
TEST(MergeSortRuns, LeavesSmallAndRandomFilesWithTheKeysAsMade) {
  for (const keyword_set_shape& shape :
       {keyword_set_shape{.group_sizes = {INSERTION_SORT_MOST},
       .tail_order = order::ascending},
        keyword_set_shape{.group_sizes = {3000}}}) {
    const std::vector<std::string> lines = keyword_set(shape);
    const std::vector<char> block = record_block_of(lines);
    std::vector<sort_key> keys(lines.size());
    std::vector<sort_key> scratch(lines.size());
    make_keys(block.data(), lines.size(), keys.data(), 0);
    const std::vector<sort_key> made = keys;
    bool failed = true;
    EXPECT_FALSE(merge_sort_runs(block.data(), lines.size(), keys.data(),
                                 scratch.data(), &failed))
        << describe(shape);
    EXPECT_FALSE(failed);
    for (std::size_t place = 0; place < keys.size(); ++place) {
      ASSERT_EQ(keys[place].index, made[place].index) << place;
      ASSERT_EQ(keys[place].prefix, made[place].prefix) << place;
    }
  }
}

}  // namespace
