// The sizes and shares at which the tool's code changes its way, taken from
// the code's own constants, for the tables and the drawn shapes to test one
// below, at and one above each. This list is the one place where the tests
// depend on those constants: a threshold added to the code, renamed or
// dropped is added, renamed or dropped here alone.

#ifndef KEYSORT_TESTING_CODE_THRESHOLDS_H_
#define KEYSORT_TESTING_CODE_THRESHOLDS_H_

#include <cstddef>

#include "record_sort.h"
#include "tree_builder.h"

// A group large enough that any pass meant for large groups takes it.
inline constexpr std::size_t LARGE_GROUP = 65536;

// Group sizes: the tree builder's window of recent places, the share of keys
// the piles may set aside, the groups sorted by insertion, the length of a
// falling run that is turned, the most distinct prefixes and the least keys
// of a group distributed by whole prefixes, and LARGE_GROUP. In ascending
// order.
inline constexpr std::size_t SIZE_THRESHOLDS[] = {
    RECENT_PLACES, SET_ASIDE_SHARE, INSERTION_SORT_MAX, LONG_FALL,
    MAX_VALUES,    VALUE_GROUP_MIN, LARGE_GROUP};

// Shares of a file, as the n of one record in n: the keys the piles may set
// aside.
inline constexpr std::size_t SHARE_THRESHOLDS[] = {SET_ASIDE_SHARE};

// Counts of distinct texts in a group: the most distinct prefixes of a group
// distributed by whole prefixes.
inline constexpr std::size_t DISTINCT_THRESHOLDS[] = {MAX_VALUES};

#endif  // KEYSORT_TESTING_CODE_THRESHOLDS_H_
