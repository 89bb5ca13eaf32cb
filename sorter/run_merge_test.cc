// The adaptive merge on its own: the plan it makes of each dealing, which
// must take every key once from where the dealing or an earlier step left
// it and end with all of them in the key array; files of each of the ways
// it merges, the way asked of the plan and the keys merged by the plan
// checked against the model; and the files it leaves to the radix sort,
// with the keys as they were made.

#include "run_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "code_thresholds.h"
#include "dealt_layout.h"
#include "keyword_sets.h"
#include "named_cases.h"
#include "sort_checks.h"

namespace {

using ::PrintTo;

const char* name_of(merge_way way) {
  switch (way) {
    case merge_way::one_pile:
      return "one_pile";
    case merge_way::piles:
      return "piles";
    case merge_way::strays_and_piles:
      return "strays_and_piles";
    case merge_way::largest_pile_last:
      return "largest_pile_last";
  }
  return "?";
}

// What is wrong with the places the plan merges from and into, or "". The
// keys are followed by where the dealing left them, each by a number of
// its own: the piles from the scratch's front, the strays at its back, and
// these sorted first into the same places of the key array. Each step must
// take each of its runs' places from keys that stand there, run 0 in place
// at the back of what the step fills and every other run apart from it,
// and leaves its keys in what it fills; the last must leave every key in
// the key array, once.
std::string check_layout(const dealt_piles& piles, std::size_t count,
                         const merge_plan& plan) {
  constexpr long NONE = -1;
  std::vector<long> in_scratch(count);
  std::iota(in_scratch.begin(), in_scratch.end(), 0);
  std::vector<long> in_keys(count, NONE);
  if (plan.strays != piles.strays) return "the strays are not the dealing's";
  for (std::size_t place = count - plan.strays; place < count; ++place) {
    in_keys[place] = in_scratch[place];
    in_scratch[place] = NONE;
  }
  for (std::size_t s = 0; s < plan.step_count; ++s) {
    const merge_step& step = plan.steps[s];
    const std::string at = "step " + std::to_string(s + 1) + ": ";
    std::size_t filled = 0;
    for (std::size_t run = 0; run < step.run_count; ++run) {
      filled += step.runs[run].size;
    }
    if (step.out + filled > count) return at + "fills past the end";
    std::vector<long> taken;
    for (std::size_t run = 0; run < step.run_count; ++run) {
      const planned_run& from = step.runs[run];
      const bool in_place = run == 0 && step.first_in_place;
      if (in_place &&
          (from.in_scratch || from.begin + from.size != step.out + filled)) {
        return at + "run 0 is not at the back of what it fills";
      }
      if (!in_place && !from.in_scratch && from.begin < step.out + filled &&
          step.out < from.begin + from.size) {
        return at + "run " + std::to_string(run) + " overlaps what it fills";
      }
      std::vector<long>& array = from.in_scratch ? in_scratch : in_keys;
      for (std::size_t place = from.begin; place < from.begin + from.size;
           ++place) {
        if (array[place] == NONE) {
          return at + "run " + std::to_string(run) + " takes a place no key " +
                 "stands in";
        }
        taken.push_back(array[place]);
        array[place] = NONE;
      }
    }
    std::copy(taken.begin(), taken.end(),
              in_keys.begin() + static_cast<long>(step.out));
  }
  std::sort(in_keys.begin(), in_keys.end());
  for (std::size_t key = 0; key < count; ++key) {
    if (in_keys[key] != static_cast<long>(key)) {
      return "the key array does not end with every key once";
    }
  }
  return "";
}

// A dealing as the dealer reports one: its piles' sizes, the rest strays.
struct dealing_case {
  std::string name;
  std::vector<std::size_t> pile_sizes;
  std::size_t count;
  merge_way way;
};

dealt_piles dealt(const dealing_case& test_case) {
  dealt_piles piles{};
  piles.open = test_case.pile_sizes.size();
  std::size_t on_piles = 0;
  for (std::size_t pile = 0; pile < piles.open; ++pile) {
    piles.sizes[pile] = test_case.pile_sizes[pile];
    on_piles += test_case.pile_sizes[pile];
  }
  piles.strays = test_case.count - on_piles;
  return piles;
}

// Each way, with strays and without; and every pile open, the largest one
// key below, at and one above its share of the file and the others sharing
// the rest, on an even and an odd count, the largest at each place among
// the piles. Sharing the rest, the others are each smaller than the
// largest only where its share is less than the piles; the files of the
// ways below rely on it too.
static_assert(std::ranges::all_of(PILE_SHARE_THRESHOLDS,
                                  [](std::size_t share) {
                                    return share < MERGE_PILES;
                                  }),
              "a share of the piles is less than the piles, so that piles "
              "sharing the rest evenly each hold less than it");

// Every pile open, each holding `each` keys but the one at `at`, which
// holds `more` more than the other piles and `strays` strays together, and
// so more than half the keys.
dealing_case every_pile(std::string name, std::size_t each, std::size_t at,
                        std::size_t more, std::size_t strays, merge_way way) {
  dealing_case test_case{std::move(name), std::vector(MERGE_PILES, each), 0,
                         way};
  test_case.pile_sizes[at] = each * (MERGE_PILES - 1) + strays + more;
  test_case.count = std::accumulate(test_case.pile_sizes.begin(),
                                    test_case.pile_sizes.end(), strays);
  return test_case;
}

std::vector<dealing_case> dealing_cases() {
  std::vector<dealing_case> cases = {
      {"OnePile", {100}, 100, merge_way::one_pile},
      {"OnePileAndStrays", {90}, 100, merge_way::strays_and_piles},
      {"EveryPile", std::vector<std::size_t>(MERGE_PILES, 25), 25 * MERGE_PILES,
       merge_way::piles},
      every_pile("EveryPileTheLastHoldingMost", 10, MERGE_PILES - 1, 40, 0,
                 merge_way::largest_pile_last),
      every_pile("EveryPileAndStraysTheSecondHoldingMost", 10, 1, 20, 10,
                 merge_way::largest_pile_last),
  };
  std::vector<std::size_t> one_short(MERGE_PILES, 25);
  one_short[0] = 20;
  cases.push_back({"EveryPileAndStrays", one_short, 25 * MERGE_PILES,
                   merge_way::strays_and_piles});
  for (const std::size_t share : PILE_SHARE_THRESHOLDS) {
    for (const std::size_t count : {3000, 3001}) {
      for (const std::size_t strays : {0, 7}) {
        const std::size_t most = count / share;
        for (const std::size_t largest : {most - 1, most, most + 1}) {
          const std::size_t rest = count - strays - largest;
          for (std::size_t at = 0; at < MERGE_PILES; ++at) {
            dealing_case test_case;
            test_case.name = "Largest" + std::to_string(largest) + "Of" +
                             std::to_string(count) + "With" +
                             std::to_string(strays) + "StraysAtPile" +
                             std::to_string(at);
            constexpr std::size_t others = MERGE_PILES - 1;
            for (std::size_t other = 0; other < others; ++other) {
              test_case.pile_sizes.push_back(rest * (other + 1) / others -
                                             rest * other / others);
            }
            test_case.pile_sizes.insert(
                test_case.pile_sizes.begin() + static_cast<long>(at), largest);
            test_case.count = count;
            test_case.way = largest > most ? merge_way::largest_pile_last
                            : strays > 0   ? merge_way::strays_and_piles
                                           : merge_way::piles;
            cases.push_back(test_case);
          }
        }
      }
    }
  }
  return cases;
}

class PlanMerge : public testing::TestWithParam<dealing_case> {};

TEST_P(PlanMerge, TakesTheWayMeantAndLandsEveryKeyOnce) {
  const dealt_piles piles = dealt(GetParam());
  const merge_plan plan = plan_merge(piles, GetParam().count);
  EXPECT_STREQ(name_of(plan.way), name_of(GetParam().way));
  EXPECT_EQ(check_layout(piles, GetParam().count, plan), "");
}

INSTANTIATE_TEST_SUITE_P(Dealings, PlanMerge,
                         testing::ValuesIn(dealing_cases()), case_name());

struct merge_case {
  const char* name;
  keyword_set_shape shape;
  bool taken_as_run;  // else dealt onto piles
  merge_way way;
};

class MergeSortRuns : public testing::TestWithParam<merge_case> {};

// The merge reports whether the rising run took the file, what was dealt
// and the plan it carried out, which must lay every key out once, and the
// keys must come out in the order of the model.
TEST_P(MergeSortRuns, MergesByThePlanToTheModel) {
  const std::vector<std::string> lines = keyword_set(GetParam().shape);
  const std::size_t count = lines.size();
  keys_of_file file = keys_of(lines);
  merge_report report{};
  ASSERT_EQ(merge_sort_runs(file.block.data(), count, file.keys.data(),
                            file.scratch.data(), &report),
            merge_outcome::merged);
  const dealt_piles& piles = report.piles;
  EXPECT_EQ(report.taken_as_run, GetParam().taken_as_run);
  EXPECT_STREQ(name_of(report.plan.way), name_of(GetParam().way))
      << "of " << count << " keys, " << piles.strays << " strays, on piles of "
      << testing::PrintToString(
             std::vector<std::size_t>(piles.sizes, piles.sizes + piles.open));
  EXPECT_EQ(check_layout(piles, count, report.plan), "");
  std::vector<std::size_t> got(count);
  for (std::size_t rank = 0; rank < count; ++rank) {
    got[rank] = file.keys[rank].index;
  }
  EXPECT_EQ(order_difference(file.block, got), "");
}

// Rising runs of RISING_RUN keys, each on a pile of its own, and one run
// more than the piles, which comes after every pile has a run's greatest
// keys on its end and fits none, so that its keys are strays: it is made
// as short as that many strays keep the dealing from giving up.
constexpr std::size_t RISING_RUN = 700;
constexpr std::size_t RUN_PAST_THE_PILES =
    std::min(RISING_RUN, MERGE_PILES* RISING_RUN / GIVE_UP_ONE_STRAY_IN);

// Lists dealt in turn fill each a pile about evenly: two fill one a little
// more than half, by chance of the texts; one more than the largest pile's
// share of them, and so no more than the piles, fill none past that share.
INSTANTIATE_TEST_SUITE_P(
    Ways, MergeSortRuns,
    testing::Values(
        merge_case{"Ascending",
                   {.group_sizes = {3000}, .tail_order = order::ascending},
                   true,
                   merge_way::one_pile},
        merge_case{"OneInTwentyAppended",
                   {.group_sizes = {3000},
                    .tail_order = order::block_appended,
                    .order_parameter = 20},
                   true,
                   merge_way::strays_and_piles},
        merge_case{"TwoDealtInTurn",
                   {.group_sizes = {3000},
                    .tail_order = order::interleaved,
                    .order_parameter = 2},
                   false,
                   merge_way::largest_pile_last},
        merge_case{"OneMoreThanTheLargestShareDealtInTurn",
                   {.group_sizes = {3000},
                    .tail_order = order::interleaved,
                    .order_parameter = LARGEST_PILE_LAST_ONE_IN + 1},
                   false,
                   merge_way::piles},
        merge_case{
            "RisingRunsOfSevenHundred",
            {.group_sizes = {MERGE_PILES * RISING_RUN + RUN_PAST_THE_PILES},
             .tail_order = order::rising_runs,
             .order_parameter = RISING_RUN},
            false,
            merge_way::strays_and_piles},
        // Two sorted lists on stems of their own dealt in turn,
        // one twice as long as the other: the lists fall at
        // every other key, and one pile holds two keys in three.
        merge_case{"ListsDealtInTurnOneTwiceTheOther",
                   {.stem_length = 4,
                    .group_sizes = {2000, 1000},
                    .mingled = true,
                    .tail_order = order::ascending},
                   false,
                   merge_way::largest_pile_last}),
    case_name());

// A file too small for the merge to pay, and a random one, on which the
// dealing gives up: both are left to the radix sort, the keys as made.
TEST(MergeSortRuns, LeavesSmallAndRandomFilesWithTheKeysAsMade) {
  for (const keyword_set_shape& shape :
       {keyword_set_shape{.group_sizes = {MERGE_LEAST_KEYS - 1},
       .tail_order = order::ascending},
        keyword_set_shape{.group_sizes = {3000}}}) {
    const std::vector<std::string> lines = keyword_set(shape);
    keys_of_file file = keys_of(lines);
    merge_report report{};
    EXPECT_EQ(merge_sort_runs(file.block.data(), lines.size(), file.keys.data(),
                              file.scratch.data(), &report),
              merge_outcome::left_to_radix_sort)
        << describe(shape);
    EXPECT_EQ(check_keys_as_made(file), "") << describe(shape);
  }
}

}  // namespace
