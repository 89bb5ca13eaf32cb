// The sizes, lengths and shares at which the record sort, the tree builder
// and the tree's walk change their way, taken from their own constants, for
// the tables, the drawn shapes, the structured tests and the merge's plan to
// test at and around each (keyword_set_tables.cc, drawn_shapes.cc,
// kept_structures.cc, structured_test.cc, pile_dealing_test.cc,
// radix_sort_test.cc and run_merge_test.cc say which sizes). Every such
// threshold of that code is a named constant in the header of the module that
// has it, and is listed here: a threshold added to that code, renamed or
// dropped is added, renamed or dropped here, which each of those headers says.
// A list that no test reads tests nothing, so a new kind of threshold comes
// with the test that reads its list. A module's own tests may name its
// constants too, for the cases that show what each one decides.
//
// The drawn shapes pick from the size, share and distinct lists by place,
// so a change to the length or order of one of those changes what the
// structure-aware fuzz target's kept inputs give: drawn_shapes.h says what
// that asks. The kept tries on kin stems hold groups of
// VALUE_GROUP_LEAST_KEYS + 1 keys, which bounds that constant by the records
// of a drawn shape (kept_structures.cc asserts it). (The eight bytes of
// a key's prefix, after which the sort skips a start every text shares,
// are a size of the keys' layout, which the stems of keyword_sets.h vary
// around; the slot, the reader's read and the writer's piece are sizes of
// the layout and of the input and output, which the tests of those take
// from the headers that define them.)

#ifndef KEYSORT_TESTING_CODE_THRESHOLDS_H_
#define KEYSORT_TESTING_CODE_THRESHOLDS_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "keyword_tree.h"
#include "pile_dealing.h"
#include "radix_sort.h"
#include "run_merge.h"
#include "tree_builder.h"

// A group large enough that any pass meant for large groups takes it.
inline constexpr std::size_t LARGE_GROUP = 65536;

// Group sizes: the record sort's piles and the keys it keeps of each pile's
// end; the groups sorted by insertion; the length of a falling run that is
// turned; the most distinct prefixes and the least keys of a group
// distributed by whole prefixes; the least keys dealt before the merge may
// give up; the count from which the tree builder's sample leaves pairs out;
// and LARGE_GROUP. Some of them may be equal.
inline constexpr std::size_t SIZES_WHERE_THE_CODE_CHANGES[] = {
    MERGE_PILES,
    KEYS_KEPT_AT_PILE_END,
    INSERTION_SORT_MOST_KEYS,
    TURNED_FALL_LEAST_KEYS,
    VALUE_GROUP_MOST_VALUES,
    VALUE_GROUP_LEAST_KEYS,
    GIVE_UP_LEAST_KEYS,
    2 * SAMPLE_PAIRS,
    LARGE_GROUP};

// A list's values ascending, each once: two thresholds that come to be
// equal, or that change places, change the list alone.
template <std::size_t N>
constexpr std::array<std::size_t, N> sorted_copy(const std::size_t (&list)[N]) {
  std::array<std::size_t, N> sorted{};
  std::ranges::copy(list, sorted.begin());
  std::ranges::sort(sorted);
  return sorted;
}
template <std::size_t N>
constexpr std::size_t distinct_in(const std::size_t (&list)[N]) {
  auto sorted = sorted_copy(list);
  return static_cast<std::size_t>(std::unique(sorted.begin(), sorted.end()) -
                                  sorted.begin());
}
template <std::size_t DISTINCT, std::size_t N>
constexpr std::array<std::size_t, DISTINCT> ascending_once(
    const std::size_t (&list)[N]) {
  const auto sorted = sorted_copy(list);
  std::array<std::size_t, DISTINCT> once{};
  std::unique_copy(sorted.begin(), sorted.end(), once.begin());
  return once;
}

// Those sizes ascending, each once, as the tables name a family after each
// size.
inline constexpr auto SIZE_THRESHOLDS =
    ascending_once<distinct_in(SIZES_WHERE_THE_CODE_CHANGES)>(
        SIZES_WHERE_THE_CODE_CHANGES);
// The merge's least keys are left out, as the sizes around the insertion
// sort's most hold both sides of it.
static_assert(MERGE_LEAST_KEYS == INSERTION_SORT_MOST_KEYS + 1,
              "the sizes around INSERTION_SORT_MOST_KEYS hold both sides of "
              "MERGE_LEAST_KEYS, else it goes into the list on its own");

// Lengths of runs in file order: the least length of a falling run that is
// turned before it is dealt; and the shortest falling run whose chain of
// left links fills the tree walk's stack.
inline constexpr std::size_t RUN_THRESHOLDS[] = {TURNED_FALL_LEAST_KEYS,
                                                 WALK_STACK_NODES + 2};

// Shares of a file, as the n of one record in n: the strays past which the
// merge gives up; and, near one in GALLOP_ONE_IN + 1, the strays that the
// merge gallops in among the rest. Either may be the greater.
inline constexpr std::size_t SHARES_WHERE_THE_CODE_CHANGES[] = {
    GIVE_UP_ONE_STRAY_IN, GALLOP_ONE_IN};
inline constexpr auto SHARE_THRESHOLDS =
    ascending_once<distinct_in(SHARES_WHERE_THE_CODE_CHANGES)>(
        SHARES_WHERE_THE_CODE_CHANGES);

// Shares of the keys, as the n of one key in n, that one pile must hold
// past for the merge to take it last: the merge's plan is tested with
// piles one key below, at and one above each.
inline constexpr std::size_t PILE_SHARE_THRESHOLDS[] = {
    LARGEST_PILE_LAST_ONE_IN};

// Counts of distinct texts in a group: the most distinct prefixes of a group
// distributed by whole prefixes.
inline constexpr std::size_t DISTINCT_THRESHOLDS[] = {VALUE_GROUP_MOST_VALUES};

#endif  // KEYSORT_TESTING_CODE_THRESHOLDS_H_
