// The record sort's adaptive merge: keys (sort_keys.h) dealt onto a few
// rising piles (pile_dealing.h), the strays sorted by the radix sort
// (radix_sort.h), and all merged through a tree of losers
// (loser_tree_merge.h), for files made of few sorted runs.
//
// In:    the record block, maybe offset by a start every text shares; the
//        `count` keys as make_keys makes them, and a scratch array of
//        `count` keys.
// Out:   merge_sort_runs returns what it did. merged: the keys stand in the
//        key array in the order of the sorted list, their indices clean,
//        their prefixes whatever the merge left. left_to_radix_sort: the
//        file has fewer than MERGE_LEAST_KEYS keys, or too little order for
//        the piles, and the key array holds the keys as make_keys makes
//        them. The scratch array holds nothing of use either way.
//        plan_merge says, from what the dealing did, the whole way of the
//        merge that merge_sort_runs then carries out.
// Owns:  nothing past the call; the radix sort of two strays or more
//        allocates its own stack of waiting groups and releases it.
// Fails: out_of_memory when memory for the radix sort of the strays runs
//        out; the keys are then in no order.
//
// The way plan_merge takes: largest_pile_last where there are two piles or
// more and the largest, P, holds more than n / LARGEST_PILE_LAST_ONE_IN of
// the n keys; else strays_and_piles where there are strays; else one_pile
// or piles, as there are one or more.
//
// Where the keys lie (s strays; r, the keys not on P). The dealing leaves the
// piles one after another from the scratch's front, in the order they were
// opened, and the strays in its last s places; the strays are sorted
// first, into the key array's last s places. Then, by the way:
//
//   way                step  runs merged, run 0 first       fills, in keys
//   one_pile           1     the pile: scratch [0, n)        [0, n)
//   piles              1     the piles: scratch [0, n)       [0, n)
//   strays_and_piles   1     the strays: keys [n-s, n), in   [0, n)
//                            place; the piles: scratch
//                            [0, n-s)
//   largest_pile_last  1     the strays, where there are     [n-r, n)
//                            any, in place; the piles but
//                            P: scratch
//                      2     step 1's: keys [n-r, n), in     [0, n)
//                            place; P: scratch
//
// A run in place stands at the back of what its merge fills; every other
// run lies in the scratch, apart from it. The merge of the largest pile
// last makes each key of that pile cost one comparison rather than one for
// each level of the tree, which pays where one pile holds most keys, as a
// sorted file with keywords added has it. Nothing here relies on more than
// the keys it is given: every pile, every turned fall and the strays each
// stand in the order of the sorted list before they are merged.
//
// The run memory's table (run_memory.h) holds the keys and the scratch as
// one region each. A threshold added here is added to
// testing/code_thresholds.h too, from which the tests take the sizes around
// every threshold.

#ifndef KEYSORT_RUN_MERGE_H_
#define KEYSORT_RUN_MERGE_H_

#include <cstddef>

#include "loser_tree_merge.h"
#include "pile_dealing.h"
#include "radix_sort.h"
#include "sort_keys.h"

// A file of fewer keys is left to the radix sort, which sorts a group of
// INSERTION_SORT_MOST_KEYS keys or fewer by insertion at once, for less than
// dealing it would cost.
inline constexpr std::size_t MERGE_LEAST_KEYS = INSERTION_SORT_MOST_KEYS + 1;
// A pile that holds more than count / LARGEST_PILE_LAST_ONE_IN keys, where
// there are other piles, is merged last, two-way, with the rest merged
// first.
inline constexpr std::size_t LARGEST_PILE_LAST_ONE_IN = 2;

static_assert(MERGE_PILES + 1 <= MOST_MERGED_RUNS,
              "the piles and the strays are merged in one merge");

enum class merge_way { one_pile, piles, strays_and_piles, largest_pile_last };

// Where a run's keys lie: `size` places from `begin`, in the scratch array
// or in the key array.
struct planned_run {
  bool in_scratch;
  std::size_t begin;
  std::size_t size;
};

// One merge of the plan: its runs, and where in the key array their keys
// land, from `out` on, as many as they hold. Where `first_in_place`, run 0
// lies in the key array at the back of that range already.
struct merge_step {
  planned_run runs[MOST_MERGED_RUNS];
  std::size_t run_count;
  std::size_t out;
  bool first_in_place;
};

// The whole way of a merge: the strays, sorted first from the scratch's
// last `strays` places into the key array's, then the steps in turn.
struct merge_plan {
  merge_way way;  // read by the tests alone, which ask it the way taken
  std::size_t strays;
  merge_step steps[2];
  std::size_t step_count;
};

// For a dealing that dealt `count` keys to the end, and so opened one pile
// or more (checked in checked builds).
merge_plan plan_merge(const dealt_piles& piles, std::size_t count);

enum class merge_outcome { merged, left_to_radix_sort, out_of_memory };

// What merge_sort_runs did where it merged: whether the rising run took the
// file, what the run or the dealing reported, and the plan carried out. A
// report for the tests, which ask it the way a file took.
struct merge_report {
  bool taken_as_run;
  dealt_piles piles;
  merge_plan plan;
};

merge_outcome merge_sort_runs(const char* record_block, std::size_t count,
                              sort_key* keys, sort_key* scratch,
                              merge_report* report);

#endif  // KEYSORT_RUN_MERGE_H_
