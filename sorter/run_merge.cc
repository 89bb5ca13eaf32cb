/*
 * Turns the outcome of a dealing into one or two merge steps and runs them. merge_sort_runs takes
 * its piles from the rising run or else from the dealing, has plan_merge lay out the steps from
 * sizes alone, sorts the strays, then gives each step to carry_out. The plan reads no keys, so it
 * can be made before the strays are sorted, though it names the place they have afterwards.
 */
#include "run_merge.h"

#include <algorithm>

#include "assumption_check.h"
#include "rising_run.h"

namespace {

void add_run(merge_step& step, planned_run run) {
  // No bound is checked here: a step gets at most every pile and the strays, MERGE_PILES + 1 runs,
  // which the header asserts will fit. run_count must start at zero, as plan{} leaves it.
  step.runs[step.run_count++] = run;
}

// Merges the step's runs where the plan says they lie.
void carry_out(const char* record_block, sort_key* keys,
               const sort_key* scratch, const merge_step& step) {
  merge_run runs[MOST_MERGED_RUNS];
  for (std::size_t run = 0; run < step.run_count; ++run) {
    const planned_run& place = step.runs[run];
    const sort_key* const first =
        (place.in_scratch ? scratch : keys) + place.begin;
    runs[run] = merge_run{first, first + place.size};
  }
  merge_runs(record_block, runs, step.run_count, keys + step.out,
             step.first_in_place);
}

}  // namespace

merge_plan plan_merge(const dealt_piles& piles, std::size_t count) {
  check_assumption(piles.open >= 1 && piles.open <= MERGE_PILES,
                   "a dealing to the end opens one pile or more");
  merge_plan plan{};
  plan.strays = piles.strays;
  const planned_run strays{false, count - piles.strays, piles.strays};
  planned_run pile_runs[MERGE_PILES];
  std::size_t begin = 0;
  for (std::size_t pile = 0; pile < piles.open; ++pile) {
    pile_runs[pile] = planned_run{true, begin, piles.sizes[pile]};
    begin += piles.sizes[pile];
  }
  const std::size_t largest = static_cast<std::size_t>(
      std::max_element(piles.sizes, piles.sizes + piles.open) - piles.sizes);
  const std::size_t largest_size = piles.sizes[largest];

  // The division rounds down and the test is strict: of 3001 keys, a pile of 1501 goes last and
  // one of 1500 does not.
  if (piles.open > 1 && largest_size > count / LARGEST_PILE_LAST_ONE_IN) {
    plan.way = merge_way::largest_pile_last;
    const std::size_t rest = count - largest_size;
    merge_step& first = plan.steps[0];
    // With piles of 60 and 30 and 10 strays, rest is 40: this step fills keys [60, 100), where the
    // strays already hold [90, 100), and the second merges those 40 with the pile of 60 into [0,
    // 100).
    first.out = count - rest;
    first.first_in_place = piles.strays > 0;
    // The strays are added before any pile because first_in_place speaks of run 0.
    if (first.first_in_place) add_run(first, strays);
    for (std::size_t pile = 0; pile < piles.open; ++pile) {
      if (pile != largest) add_run(first, pile_runs[pile]);
    }
    merge_step& second = plan.steps[1];
    second.out = 0;
    second.first_in_place = true;
    add_run(second, planned_run{false, count - rest, rest});
    add_run(second, pile_runs[largest]);
    plan.step_count = 2;
    return plan;
  }

  merge_step& only = plan.steps[0];
  only.out = 0;
  only.first_in_place = piles.strays > 0;
  if (only.first_in_place) {
    plan.way = merge_way::strays_and_piles;
    add_run(only, strays);
  } else {
    plan.way = piles.open == 1 ? merge_way::one_pile : merge_way::piles;
  }
  for (std::size_t pile = 0; pile < piles.open; ++pile) {
    add_run(only, pile_runs[pile]);
  }
  plan.step_count = 1;
  return plan;
}

merge_outcome merge_sort_runs(const char* record_block, std::size_t count,
                              sort_key* keys, sort_key* scratch,
                              merge_report* report) {
  if (count < MERGE_LEAST_KEYS) return merge_outcome::left_to_radix_sort;
  *report = merge_report{};
  report->taken_as_run =
      take_rising_run(record_block, count, keys, scratch, &report->piles);
  if (!report->taken_as_run &&
      !deal_onto_piles(record_block, count, keys, scratch, &report->piles)) {
    return merge_outcome::left_to_radix_sort;
  }
  report->plan = plan_merge(report->piles, count);
  const merge_plan& plan = report->plan;
  const std::size_t strays_begin = count - plan.strays;
  if (!radix_sort(record_block, keys, scratch, strays_begin, plan.strays,
                  true)) {
    return merge_outcome::out_of_memory;
  }
  // The merge compares prefixes from the texts' start, which the radix sort
  // does not leave.
  load_prefixes(record_block, keys + strays_begin, plan.strays, 0);
  // The steps must run in order, as a second one reads keys the first wrote.
  for (std::size_t step = 0; step < plan.step_count; ++step) {
    carry_out(record_block, keys, scratch, plan.steps[step]);
  }
  return merge_outcome::merged;
}
