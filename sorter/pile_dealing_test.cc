// The dealing onto piles on its own: what it leaves where it deals to the
// end (each pile in the order of the sorted list, every key once on a pile
// or among the strays) and where it gives up (the keys as they were made),
// and where it gives up: at the share of strays, from the first key
// counted, and within a fall it has turned.

#include "pile_dealing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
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

// The dealing of a set's keys, as the merge deals them, what it left in
// the file's arrays, and what is wrong with that, or "".
struct dealing {
  bool dealt;
  dealt_piles piles;
  std::string failure;
  keys_of_file file;
};

dealing deal(const std::vector<std::string>& lines) {
  dealing result{false, {}, "", keys_of(lines)};
  keys_of_file& file = result.file;
  result.dealt =
      deal_onto_piles(file.block.data(), lines.size(), file.keys.data(),
                      file.scratch.data(), &result.piles);
  if (!result.dealt) {
    const std::string made = check_keys_as_made(file);
    if (!made.empty()) result.failure = "given up, " + made;
    return result;
  }
  result.failure = check_dealt_layout(file.block.data(), lines.size(),
                                      file.scratch.data(), result.piles);
  return result;
}

// More than one key in GIVE_UP_ONE_STRAY_IN a stray gives up, and no fewer
// strays do; and none of it counts before GIVE_UP_LEAST_KEYS keys are
// dealt, the first of which does.
TEST(GivesUp, PastTheShareFromTheFirstKeyCounted) {
  constexpr std::size_t share = GIVE_UP_ONE_STRAY_IN;
  constexpr std::size_t least = GIVE_UP_LEAST_KEYS;
  EXPECT_FALSE(gives_up(least / share, least));
  EXPECT_TRUE(gives_up(least / share + 1, least));
  EXPECT_FALSE(gives_up(least - 1, least - 1));
  EXPECT_FALSE(gives_up(least / share + 1, least + share));
  EXPECT_TRUE(gives_up(least / share + 2, least + share));
}

// A file whose keys, once the first MERGE_PILES have opened every pile,
// each fit none and have none to take off a pile's end, and so are strays,
// but for `fitting` keys from the first counted on, which fit the pile
// that ends highest: it gives up at the first key counted that fits none.
TEST(PileDealing, AFileOfStraysGivesUpAtTheFirstKeyCountedThatFitsNoPile) {
  constexpr std::size_t most_fitting = 2;
  static_assert(MERGE_PILES + 1 < TURNED_FALL_LEAST_KEYS,
                "the keys that open the piles fall too short to be turned");
  static_assert((GIVE_UP_LEAST_KEYS - MERGE_PILES) * GIVE_UP_ONE_STRAY_IN >
                    GIVE_UP_LEAST_KEYS + most_fitting,
                "the strays are past the share by the first key counted");
  for (std::size_t fitting = 0; fitting <= most_fitting; ++fitting) {
    std::vector<std::string> lines;
    char line[32];
    for (std::size_t pile = MERGE_PILES; pile-- > 0;) {
      static_cast<void>(std::snprintf(line, sizeof line, "z%05zu\n", pile));
      lines.emplace_back(line);
    }
    while (lines.size() < 2 * GIVE_UP_LEAST_KEYS) {
      const std::size_t dealt = lines.size() + 1;
      const bool fits =
          dealt >= GIVE_UP_LEAST_KEYS && dealt < GIVE_UP_LEAST_KEYS + fitting;
      static_cast<void>(std::snprintf(line, sizeof line,
                                      fits ? "zz%05zu\n" : "a%05zu\n", dealt));
      lines.emplace_back(line);
    }
    const dealing result = deal(lines);
    EXPECT_EQ(result.failure, "") << fitting;
    EXPECT_FALSE(result.dealt) << fitting;
    EXPECT_EQ(result.piles.gave_up_at, GIVE_UP_LEAST_KEYS + fitting) << fitting;
  }
}

// Nearly every key of a random file is a stray, so it gives up: at a key
// counted, which fits none of the piles that the keys before it were dealt
// onto, and where the strays, with the most that key may set aside, are
// past the share. A random file holds no fall long enough to be turned, so
// the keys before it are dealt the same on their own.
TEST(PileDealing, ARandomFileGivesUpAtAKeyCountedThatFitsNoPile) {
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::vector<std::string> lines = keyword_set(keyword_set_shape{
        .group_sizes = {3 * GIVE_UP_LEAST_KEYS}, .seed = seed});
    const dealing result = deal(lines);
    ASSERT_EQ(result.failure, "");
    ASSERT_FALSE(result.dealt);
    const std::size_t at = result.piles.gave_up_at;
    ASSERT_GE(at, GIVE_UP_LEAST_KEYS);
    ASSERT_LE(at, lines.size());

    const dealing before(deal(
        {lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(at - 1)}));
    ASSERT_EQ(before.failure, "");
    ASSERT_TRUE(before.dealt);
    EXPECT_TRUE(gives_up(before.piles.strays + KEYS_KEPT_AT_PILE_END - 1, at));
    const char* const block = result.file.block.data();
    const char* const key = block + SLOT_SIZE * (at - 1);
    std::size_t pile_end = 0;
    for (std::size_t pile = 0; pile < before.piles.open; ++pile) {
      pile_end += before.piles.sizes[pile];
      const char* const last =
          block + SLOT_SIZE * before.file.scratch[pile_end - 1].index;
      EXPECT_LT(std::strcmp(key, last), 0) << "pile " << pile;
    }
  }
}

// A file that only falls fills one pile where it is turned; one shorter
// than the turn opens every pile, one key each, and the rest, each smaller
// than every key before it, are strays.
TEST(PileDealing, TurnsAFallFromTheLeastLengthTurned) {
  static_assert(MERGE_PILES + 1 < TURNED_FALL_LEAST_KEYS &&
                    TURNED_FALL_LEAST_KEYS <= GIVE_UP_LEAST_KEYS,
                "a fall shorter than the turn opens every pile and is too "
                "short to be given up on");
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
                                  .order_parameter = part,
                                  .seed = seed};
    const dealing result = deal(keyword_set(shape));
    ASSERT_EQ(result.failure, "") << describe(shape);
    ASSERT_TRUE(result.dealt) << describe(shape);
    EXPECT_LE(result.piles.strays, 3000 / part) << describe(shape);
  }
}

// Keys that fit no pile, once every pile is open with one key: a pile's end
// holds nothing below its last key, so there is nothing to take off and
// each is a stray, however its text stands to the keys not yet dealt.
// Both lie below every pile's key and equal the file's last, which a look
// below the last key into a slot that holds none would meet.
TEST(PileDealing, ComparesOnlyWithTheKeysAPileHolds) {
  static_assert(MERGE_PILES == 4, "the file opens each pile with one key");
  const std::vector<std::string> lines = {"m\n", "l\n", "k\n",
                                          "j\n", "c\n", "c\n"};
  const dealing result = deal(lines);
  ASSERT_EQ(result.failure, "");
  ASSERT_TRUE(result.dealt);
  EXPECT_EQ(result.piles.open, MERGE_PILES);
  ASSERT_EQ(result.piles.strays, 2u);
  const sort_key* const strays = result.file.scratch.data() + lines.size() - 2;
  EXPECT_EQ(std::min(strays[0].index, strays[1].index), 4u);
  EXPECT_EQ(std::max(strays[0].index, strays[1].index), 5u);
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
// fill it, each key on the pile of the one before it; then `strays` random
// texts, all below every text of the runs, so that each fits no pile and
// has none to take off a pile's end, and is a stray; then a fall of `fall`
// texts, below the runs too. The runs alone are as many keys as the
// dealing deals before it may give up.
constexpr std::size_t RUN =
    (GIVE_UP_LEAST_KEYS + MERGE_PILES - 1) / MERGE_PILES;
// The most strays after the runs that leave no more than one key in
// GIVE_UP_ONE_STRAY_IN a stray, so that the dealing goes on into the fall,
// where the next stray gives up.
constexpr std::size_t MOST_STRAYS_KEPT =
    MERGE_PILES * RUN / (GIVE_UP_ONE_STRAY_IN - 1);
static_assert(MERGE_PILES * RUN + MOST_STRAYS_KEPT >= GIVE_UP_LEAST_KEYS,
              "the dealing counts its strays by the fall");
static_assert((MOST_STRAYS_KEPT / 3 + TURNED_FALL_LEAST_KEYS + 1) *
                      (GIVE_UP_ONE_STRAY_IN - 1) <=
                  MERGE_PILES * RUN,
              "the cases that go on past the fall keep within the share");

struct fall_case {
  std::string name;
  std::size_t strays;
  std::size_t fall;
  bool gives_up;  // within the fall
};

// The lines of a shape, each behind `start`.
std::vector<std::string> behind(const std::string& start,
                                const keyword_set_shape& shape) {
  std::vector<std::string> lines = keyword_set(shape);
  for (std::string& line : lines) line.insert(0, start);
  return lines;
}

std::vector<std::string> fall_after(const fall_case& test_case,
                                    std::uint32_t seed) {
  std::vector<std::string> lines =
      behind("b", {.group_sizes = {MERGE_PILES * RUN},
                   .tail_order = order::rising_runs,
                   .order_parameter = RUN,
                   .seed = seed});
  for (const std::vector<std::string>& part :
       {behind("a", {.group_sizes = {test_case.strays},
                    .tail_order = order::random,
                    .seed = seed + 1}),
        behind("a", {.group_sizes = {test_case.fall},
                    .tail_order = order::descending,
                    .seed = seed + 2})}) {
    lines.insert(lines.end(), part.begin(), part.end());
  }
  return lines;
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
    const std::vector<std::string> lines = fall_after(test_case, seed * 100);
    const dealing result = deal(lines);
    ASSERT_EQ(result.failure, "") << "seed " << seed;
    ASSERT_EQ(result.dealt, !test_case.gives_up) << "seed " << seed;
    if (test_case.gives_up) {
      EXPECT_GT(result.piles.gave_up_at, before_the_fall) << "seed " << seed;
      EXPECT_LE(result.piles.gave_up_at, before_the_fall + test_case.fall)
          << "seed " << seed;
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
