// The radix sort on its own, on every order case at counts around each of
// its thresholds: from the key array and from the scratch array, on a range
// of places that does not start at 0, with the places outside the range
// left as they were.

#include "radix_sort.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "code_thresholds.h"
#include "keyword_set_tables.h"
#include "keyword_sets.h"
#include "sort_checks.h"

namespace {

// Keys that stand outside the range sorted, which must stay as they are.
constexpr std::size_t MARGIN = 3;
constexpr sort_key UNTOUCHED{0x0123456789abcdef, 0x5a5a5a};

// One below, at and one above each size threshold short of LARGE_GROUP,
// and a few thousand.
std::vector<std::size_t> counts() {
  std::vector<std::size_t> around = {0, 1, 2, 5000};
  for (std::size_t threshold : SIZE_THRESHOLDS) {
    if (threshold >= LARGE_GROUP) continue;
    around.insert(around.end(), {threshold - 1, threshold, threshold + 1});
  }
  return around;
}

// What is wrong with the radix sort of `lines`, the keys taken from the
// scratch array where `in_scratch`, or "" where nothing is.
std::string check_radix_sort(const std::vector<std::string>& lines,
                             bool in_scratch) {
  const std::size_t count = lines.size();
  const std::vector<char> block = record_block_of(lines);
  std::vector<sort_key> keys(count + 2 * MARGIN, UNTOUCHED);
  std::vector<sort_key> scratch(count + 2 * MARGIN, UNTOUCHED);
  make_keys(block.data(), count, (in_scratch ? scratch : keys).data() + MARGIN,
            0);
  if (!radix_sort(block.data(), keys.data(), scratch.data(), MARGIN, count,
                  in_scratch)) {
    return "radix_sort failed";
  }
  for (const std::vector<sort_key>* array : {&keys, &scratch}) {
    for (std::size_t i = 0; i < MARGIN; ++i) {
      for (const sort_key& key : {(*array)[i], (*array)[count + MARGIN + i]}) {
        if (key.prefix != UNTOUCHED.prefix || key.index != UNTOUCHED.index) {
          return "a key outside the range written";
        }
      }
    }
  }
  std::vector<std::size_t> got(count);
  for (std::size_t rank = 0; rank < count; ++rank) {
    got[rank] = keys[MARGIN + rank].index;
  }
  return order_difference(block, got);
}

class RadixSort : public testing::TestWithParam<std::size_t> {};

TEST_P(RadixSort, MatchesTheModel) {
  const order_case& order_set = order_cases()[GetParam()];
  for (std::size_t count : counts()) {
    const keyword_set_shape shape = order_set.shape_of(count);
    const std::vector<std::string> lines = keyword_set(shape);
    for (bool in_scratch : {false, true}) {
      ASSERT_EQ(check_radix_sort(lines, in_scratch), "")
          << describe(shape) << (in_scratch ? ", from the scratch" : "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(OrderCases, RadixSort,
                         testing::Range(std::size_t{0}, order_cases().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                           return std::string(order_cases()[info.param].name);
                         });

// Groups of one below, at and one above each count of distinct texts
// where the sort changes its way, at each size around each threshold from
// there to a few thousand, so that groups large enough to be distributed by
// whole prefixes have about as many distinct ones as that may take.
TEST(RadixSort, GroupsOfAboutTheMostDistinctValues) {
  for (std::size_t threshold : DISTINCT_THRESHOLDS) {
    for (std::size_t distinct = threshold - 1; distinct <= threshold + 1;
         ++distinct) {
      for (std::size_t count : counts()) {
        if (count < distinct) continue;
        for (std::size_t stem : {0, 9}) {
          const keyword_set_shape shape{.stem_length = stem,
                                        .group_sizes = {count},
                                        .tails = tail_kind::few_kinds,
                                        .distinct_tails = distinct};
          ASSERT_EQ(check_radix_sort(keyword_set(shape), false), "")
              << describe(shape);
        }
      }
    }
  }
}

}  // namespace
