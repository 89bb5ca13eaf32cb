// The dealing onto piles on its own: what it leaves where it deals to the
// end (each pile in the order of the sorted list, every key once on a pile
// or among the strays) and where it gives up (the keys as they were made),
// and where it gives up: at the share of strays, from the first key
// counted, and within a fall it has turned.

#include "pile_dealing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "code_thresholds.h"
#include "dealt_layout.h"
#include "keyword_set_tables.h"
#include "keyword_sets.h"
#include "named_cases.h"
#include "sort_checks.h"

namespace {

using ::PrintTo;

// The dealing of a set's keys, as the merge deals them, and what is wrong
// with what it left, or "".
struct dealing {
  bool dealt;
  dealt_piles piles;
  std::string failure;
};

dealing deal(const std::vector<std::string>& lines) {
  const std::size_t count = lines.size();
  const std::vector<char> block = record_block_of(lines);
  std::vector<sort_key> keys(count);
  std::vector<sort_key> scratch(count);
  make_keys(block.data(), count, keys.data(), 0);
  const std::vector<sort_key> made = keys;
  dealing result{};
  result.dealt = deal_onto_piles(block.data(), count, keys.data(),
                                 scratch.data(), &result.piles);
  if (!result.dealt) {
    for (std::size_t place = 0; place < count; ++place) {
      if (keys[place].index != made[place].index ||
          keys[place].prefix != made[place].prefix) {
        result.failure = "given up, the key at place " + std::to_string(place) +
                         " not as it was made";
        return result;
      }
    }
    return result;
  }
  result.failure =
      check_dealt_layout(block.data(), count, scratch.data(), result.piles);
  return result;
}

// More than one key in GIVE_UP_STRAY_SHARE a stray gives up; exactly one in
// that many does not; and none of it counts before GIVE_UP_LEAST_KEYS keys
// are dealt, the first of which does.
TEST(GivesUp, PastTheShareFromTheFirstKeyCounted) {
  constexpr std::size_t share = GIVE_UP_STRAY_SHARE;
  constexpr std::size_t least = GIVE_UP_LEAST_KEYS;
  static_assert(least % share == 0);
  EXPECT_FALSE(gives_up(least / share, least));
  EXPECT_TRUE(gives_up(least / share + 1, least));
  EXPECT_FALSE(gives_up(least - 1, least - 1));
  EXPECT_FALSE(gives_up(least / share + 1, least + share));
  EXPECT_TRUE(gives_up(least / share + 2, least + share));
}

// Nearly every key of a random file is a stray, so it gives up at the first
// key counted, and not before.
TEST(PileDealing, ARandomFileGivesUpAtTheFirstKeyCounted) {
  const dealing result = deal(
      keyword_set(keyword_set_shape{.group_sizes = {3 * GIVE_UP_LEAST_KEYS}}));
  EXPECT_EQ(result.failure, "");
  EXPECT_FALSE(result.dealt);
  EXPECT_EQ(result.piles.gave_up_at, GIVE_UP_LEAST_KEYS);
}

// A file that only falls fills one pile where it is turned; one shorter
// than the turn opens every pile, one key each, and the rest, each smaller
// than every key before it, are strays.
TEST(PileDealing, TurnsAFallFromTheLeastLengthTurned) {
  for (std::size_t fall = TURNED_FALL_LEAST_KEYS - 1;
       fall <= TURNED_FALL_LEAST_KEYS + 1; ++fall) {
    const dealing result = deal(keyword_set(keyword_set_shape{
        .group_sizes = {fall}, .tail_order = order::descending}));
    ASSERT_EQ(result.failure, "") << fall;
    ASSERT_TRUE(result.dealt) << fall;
    if (fall < TURNED_FALL_LEAST_KEYS) {
      EXPECT_EQ(result.piles.open, MERGE_PILES) << fall;
      EXPECT_EQ(result.piles.strays, fall - MERGE_PILES) << fall;
    } else {
      EXPECT_EQ(result.piles.open, 1u) << fall;
      EXPECT_EQ(result.piles.strays, 0u) << fall;
    }
  }
}

// A sorted file with every twentieth record from elsewhere: each such key
// blocks the pile it lands on, and the keys that follow take it off again
// as a stray, so that the file is dealt with no more strays than the shape
// put there, where keys left to block their pile would soon make it give up.
TEST(PileDealing, SetsAsideTheKeysThatBlockAPile) {
  constexpr std::size_t part = 20;
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    const keyword_set_shape shape{.group_sizes = {3000},
                                  .tail_order = order::ascending_with_strays,
                                  .order_part = part,
                                  .seed = seed};
    const dealing result = deal(keyword_set(shape));
    ASSERT_EQ(result.failure, "") << describe(shape);
    ASSERT_TRUE(result.dealt) << describe(shape);
    EXPECT_LE(result.piles.strays, 3000 / part) << describe(shape);
  }
}

// What the dealing leaves, on every order case, whether it deals to the end
// or gives up.
class DealingOfOrderCases : public testing::TestWithParam<std::size_t> {};

TEST_P(DealingOfOrderCases, LeavesPilesInOrderOrTheKeysAsMade) {
  const order_case& order_set = order_cases()[GetParam()];
  for (std::size_t count : {100, 1000, 3000}) {
    const keyword_set_shape shape = order_set.shape_of(count);
    ASSERT_EQ(deal(keyword_set(shape)).failure, "") << describe(shape);
  }
}

INSTANTIATE_TEST_SUITE_P(OrderCases, DealingOfOrderCases,
                         testing::Range(std::size_t{0}, order_cases().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                           return std::string(order_cases()[info.param].name);
                         });

// A file in parts, each a keyword set of its own, one after the other:
// MERGE_PILES rising runs of RUN texts each, which open every pile and
// fill it; then `strays` random texts, which fit no pile and mostly go as
// strays; then a fall of `fall` texts.
constexpr std::size_t RUN = 250;
// The most strays after the runs that leave no more than one key in
// GIVE_UP_STRAY_SHARE a stray, so that the dealing goes on into the fall.
constexpr std::size_t MOST_STRAYS_KEPT =
    MERGE_PILES * RUN / (GIVE_UP_STRAY_SHARE - 1);
static_assert(MERGE_PILES * RUN + MOST_STRAYS_KEPT >= GIVE_UP_LEAST_KEYS,
              "the dealing counts its strays by the fall");

struct fall_case {
  std::string name;
  std::size_t strays;
  std::size_t fall;
  bool gives_up;  // within the fall
};

std::vector<keyword_set_shape> fall_after(const fall_case& test_case,
                                          std::uint32_t seed) {
  return {{.group_sizes = {MERGE_PILES * RUN},
           .tail_order = order::rising_runs,
           .order_part = RUN,
           .seed = seed},
          {.group_sizes = {test_case.strays},
           .tail_order = order::random,
           .seed = seed + 1},
          {.group_sizes = {test_case.fall},
           .tail_order = order::descending,
           .seed = seed + 2}};
}

// A fall one shorter than the piles turn, one as long, and one longer, each
// after full piles, after some strays, and after so many strays that the
// dealing gives up within the fall, once it has been turned: the keys it
// turned must then be made again, though the place dealt has not reached
// the fall's low end.
std::vector<fall_case> falls_around_the_turn() {
  std::vector<fall_case> cases;
  for (const auto& [name, fall] :
       {std::pair{"ShorterThanTheTurn", TURNED_FALL_LEAST_KEYS - 1},
        std::pair{"AsLongAsTheTurn", TURNED_FALL_LEAST_KEYS},
        std::pair{"LongerThanTheTurn", TURNED_FALL_LEAST_KEYS + 1}}) {
    for (const auto& [after, strays] :
         {std::pair{"AfterPiles", std::size_t{0}},
          std::pair{"AfterStrays", MOST_STRAYS_KEPT / 3},
          std::pair{"JustBeforeAGiveUp", MOST_STRAYS_KEPT}}) {
      cases.push_back({std::string(name) + after, strays, fall,
                       strays == MOST_STRAYS_KEPT});
    }
  }
  return cases;
}

class Falls : public testing::TestWithParam<fall_case> {};

// Each case with every seed from 1 to SEEDS_PER_CASE, so that the texts of
// the parts stand against one another in many ways.
constexpr std::uint32_t SEEDS_PER_CASE = 10;

TEST_P(Falls, AreDealtOrGivenUpOnWithEveryKeyOnce) {
  const fall_case& test_case = GetParam();
  const std::size_t before_the_fall = MERGE_PILES * RUN + test_case.strays;
  for (std::uint32_t seed = 1; seed <= SEEDS_PER_CASE; ++seed) {
    const std::vector<std::string> lines =
        keyword_set(fall_after(test_case, seed * 100));
    const dealing result = deal(lines);
    ASSERT_EQ(result.failure, "") << "seed " << seed;
    ASSERT_EQ(result.dealt, !test_case.gives_up) << "seed " << seed;
    if (test_case.gives_up) {
      EXPECT_GT(result.piles.gave_up_at, before_the_fall) << "seed " << seed;
    } else {
      EXPECT_EQ(result.piles.open, MERGE_PILES) << "seed " << seed;
    }
    ASSERT_EQ(check_sort_records(lines), "") << "seed " << seed;
  }
}

INSTANTIATE_TEST_SUITE_P(AroundTheTurn, Falls,
                         testing::ValuesIn(falls_around_the_turn()),
                         case_name());

}  // namespace
