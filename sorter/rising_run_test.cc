// The rising run on its own: the strays it sets apart on the files it is
// for, every key once and the run in the order of the sorted list, and
// where it gives up.

#include "rising_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dealt_layout.h"
#include "keyword_set_tables.h"
#include "keyword_sets.h"
#include "named_cases.h"
#include "run_merge.h"
#include "sort_checks.h"

namespace {

using ::PrintTo;

// The run taken from a file's keys, as the merge takes it, and what is
// wrong with what it left, or "".
struct taking {
  bool taken;
  dealt_piles piles;
  std::string failure;
};

taking take(const std::vector<std::string>& lines) {
  const std::size_t count = lines.size();
  const std::vector<char> block = record_block_of(lines);
  std::vector<sort_key> keys(count);
  std::vector<sort_key> scratch(count);
  make_keys(block.data(), count, keys.data(), 0);
  taking result{};
  result.taken = take_rising_run(block.data(), count, keys.data(),
                                 scratch.data(), &result.piles);
  if (result.taken) {
    result.failure =
        check_dealt_layout(block.data(), count, scratch.data(), result.piles);
  }
  return result;
}

// A sorted list of `count` distinct keywords "k00000\n", "k00001\n", ...
std::vector<std::string> sorted_list(std::size_t count) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    char line[32];
    static_cast<void>(std::snprintf(line, sizeof line, "k%05zu\n", i));
    lines.emplace_back(line);
  }
  return lines;
}

std::vector<std::string> with_at(std::vector<std::string> lines,
                                 std::size_t place,
                                 const std::vector<std::string>& added) {
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place),
               added.begin(), added.end());
  return lines;
}

struct stray_case {
  const char* name;
  std::vector<std::string> lines;
  std::size_t most_strays;
};

class Strays : public testing::TestWithParam<stray_case> {};

TEST_P(Strays, AreFewWhereASortedListWasAddedTo) {
  const taking result = take(GetParam().lines);
  ASSERT_TRUE(result.taken);
  EXPECT_EQ(result.failure, "");
  EXPECT_EQ(result.piles.open, 1u);
  EXPECT_LE(result.piles.strays, GetParam().most_strays);
  ASSERT_EQ(check_sort_records(GetParam().lines), "");
}

constexpr std::size_t LIST = 3000;
// Keywords put in together, each of which, and one beside it, may stray.
constexpr std::size_t ADDED = 4;

INSTANTIATE_TEST_SUITE_P(
    RisingRun, Strays,
    testing::Values(
        stray_case{"NoKeys", {}, 0},
        stray_case{"NoneInASortedList", sorted_list(LIST), 0},
        stray_case{"OneKeywordAtTheTop", with_at(sorted_list(LIST), 0, {"z\n"}),
                   1},
        stray_case{"OneSmallKeywordAtTheTop",
                   with_at(sorted_list(LIST), 0, {"a\n"}), 0},
        stray_case{"OneKeywordAppended",
                   with_at(sorted_list(LIST), LIST, {"a\n"}), 2},
        stray_case{"OneKeywordAboveItsPlace",
                   with_at(sorted_list(LIST), 100, {"z\n"}), 1},
        stray_case{"OneKeywordBelowItsPlace",
                   with_at(sorted_list(LIST), 100, {"a\n"}), 2},
        // Each keyword put in above its place would block every keyword
        // after it, were it not taken off the run again.
        stray_case{
            "KeywordsAboveTheirPlaceInARow",
            with_at(sorted_list(LIST), 100, {"x\n", "y\n", "z\n", "zz\n"}),
            2 * ADDED},
        stray_case{
            "KeywordsAboveTheirPlaceFalling",
            with_at(sorted_list(LIST), 100, {"zz\n", "z\n", "y\n", "x\n"}),
            2 * ADDED},
        // Equal texts in the run stand the later first, those among the
        // strays anyhow, for the merge to order.
        stray_case{"RepeatsOfOneKeyword",
                   with_at(sorted_list(LIST), 100,
                           {"k00099\n", "k00099\n", "k00099\n"}),
                   0},
        stray_case{"RepeatsAboveTheirPlace",
                   with_at(sorted_list(LIST), 100,
                           {"k02000\n", "k02000\n", "k00099\n", "k02000\n"}),
                   2 * ADDED}),
    case_name());

// More than one key in GIVE_UP_ONE_STRAY_IN a stray gives up, once
// GIVE_UP_LEAST_KEYS keys are taken or at the end, and no fewer strays do.
TEST(RunGivesUp, PastTheShareFromTheLeastKeysOrAtTheEnd) {
  constexpr std::size_t share = GIVE_UP_ONE_STRAY_IN;
  constexpr std::size_t least = GIVE_UP_LEAST_KEYS;
  constexpr std::size_t count = 2 * least;
  EXPECT_FALSE(run_gives_up(least / share, least, count));
  EXPECT_TRUE(run_gives_up(least / share + 1, least, count));
  EXPECT_FALSE(run_gives_up(least / share + 1, least - 1, count));
  EXPECT_FALSE(run_gives_up(least / share - 1, least - share, least - share));
  EXPECT_TRUE(run_gives_up(least / share, least - share, least - share));
}

// A random file has nearly every key a stray, and one too small to be
// judged on the way is judged at its end, whichever way its last key goes.
TEST(RisingRun, GivesUpOnARandomFileOfAnySize) {
  for (const std::size_t count :
       {MERGE_LEAST_KEYS, GIVE_UP_LEAST_KEYS - 1, 3 * GIVE_UP_LEAST_KEYS}) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
      const taking result = take(
          keyword_set(keyword_set_shape{.group_sizes = {count}, .seed = seed}));
      EXPECT_FALSE(result.taken) << count << " keys, seed " << seed;
    }
  }
}

// What the run leaves, on every order case, where it is taken.
class RunOfOrderCases : public testing::TestWithParam<std::size_t> {};

TEST_P(RunOfOrderCases, HoldsEveryKeyOnceWhereTaken) {
  const order_case& order_set = order_cases()[GetParam()];
  for (std::size_t count : {100, 1000, 3000}) {
    const keyword_set_shape shape = order_set.shape_of(count);
    ASSERT_EQ(take(keyword_set(shape)).failure, "") << describe(shape);
  }
}

INSTANTIATE_TEST_SUITE_P(OrderCases, RunOfOrderCases,
                         testing::Range(std::size_t{0}, order_cases().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                           return std::string(order_cases()[info.param].name);
                         });

}  // namespace
