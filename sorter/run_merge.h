// The record sort's adaptive merge: keys (sort_keys.h) dealt onto a few
// rising piles (pile_dealing.h), the strays sorted by the radix sort
// (radix_sort.h), and all merged through a tree of losers
// (loser_tree_merge.h), for files made of few sorted runs.
//
// In:    the record block, maybe offset by a start every text shares; the
//        `count` keys as make_keys makes them, and a scratch array of
//        `count` keys.
// Out:   true where the file fitted the piles: the keys then stand in the
//        key array in the order of the sorted list, their indices clean,
//        their prefixes whatever the merge left. False, with *failed false,
//        where it did not, or where the file is too small for the merge to
//        pay: the key array then holds the keys as make_keys makes them.
//        The scratch array holds nothing of use either way.
// Owns:  nothing past the call; the radix sort of the strays allocates its
//        own stack of waiting groups and releases it.
// Fails: false with *failed true when memory for the radix sort of the
//        strays runs out; the keys are then in no order.
//
// Where one pile holds most keys, as a sorted file with keywords added has
// it, the other runs are merged first, behind the strays, so that each key
// of that pile then costs one comparison rather than one for each level of
// the tree. Nothing here relies on more than the keys it is given: every
// pile, every turned fall and the strays each stand in the order of the
// sorted list before they are merged.

#ifndef KEYSORT_RUN_MERGE_H_
#define KEYSORT_RUN_MERGE_H_

#include <cstddef>

#include "sort_keys.h"

bool merge_sort_runs(const char* record_block, std::size_t count,
                     sort_key* keys, sort_key* scratch, bool* failed);

#endif  // KEYSORT_RUN_MERGE_H_
