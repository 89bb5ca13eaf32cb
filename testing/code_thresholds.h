// The sizes, lengths and shares at which the record sort and the tree
// builder change their way, taken from their own constants, for the tables
// and the drawn shapes to test one below, at and one above each. This list
// is the one place where the tests take those constants, or a number made
// from one: a threshold added to that code, renamed or dropped is added,
// renamed or dropped here alone. (The slot, the reader's read and the
// writer's piece are sizes of the layout and of the input and output, which
// the tests of those take from the headers that define them.)

#ifndef KEYSORT_TESTING_CODE_THRESHOLDS_H_
#define KEYSORT_TESTING_CODE_THRESHOLDS_H_

#include <cstddef>

#include "pile_dealing.h"
#include "radix_sort.h"
#include "tree_builder.h"

// A group large enough that any pass meant for large groups takes it.
inline constexpr std::size_t LARGE_GROUP = 65536;

// Group sizes: the record sort's piles, which is also the keys it keeps of
// each pile's end; the groups sorted by insertion; the length of a falling
// run that is turned; the most distinct prefixes and the least keys of a
// group distributed by whole prefixes, which is also the least keys dealt
// before the merge may give up; the count from which the tree builder's
// sample leaves pairs out; and LARGE_GROUP. In ascending order.
inline constexpr std::size_t SIZE_THRESHOLDS[] = {MERGE_PILES,
                                                  INSERTION_SORT_MOST,
                                                  TURNED_FALL_LEAST_KEYS,
                                                  VALUE_GROUP_MOST_VALUES,
                                                  VALUE_GROUP_LEAST_KEYS,
                                                  2 * SAMPLE_PAIRS,
                                                  LARGE_GROUP};
// Thresholds the list holds once because they are equal now; should one
// change, it goes into the list on its own.
static_assert(PILE_END_KEYS == MERGE_PILES &&
              GIVE_UP_LEAST_KEYS == VALUE_GROUP_LEAST_KEYS);

// Lengths of runs in file order: the least length of a falling run that is
// turned before it is dealt.
inline constexpr std::size_t RUN_THRESHOLDS[] = {TURNED_FALL_LEAST_KEYS};

// Shares of a file, as the n of one record in n: the strays past which the
// merge gives up.
inline constexpr std::size_t SHARE_THRESHOLDS[] = {GIVE_UP_STRAY_SHARE};

// Counts of distinct texts in a group: the most distinct prefixes of a group
// distributed by whole prefixes.
inline constexpr std::size_t DISTINCT_THRESHOLDS[] = {VALUE_GROUP_MOST_VALUES};

#endif  // KEYSORT_TESTING_CODE_THRESHOLDS_H_
