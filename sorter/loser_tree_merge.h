// The merge of the record sort's runs: sorted runs of keys (sort_keys.h)
// merged into one through a tournament tree of losers.
//
// In:    the record block, maybe offset by a start every text shares; from
//        1 to MOST_MERGED_RUNS runs, each a range of clean keys in the order
//        of the sorted list whose prefixes hold their texts' first eight
//        bytes; where `first_in_place`, run 0 stands already at the back of
//        the range the merge fills, so that it ends where that range ends.
// Out:   the keys of all runs stand at `out` on, as many as the runs hold,
//        in the order of the sorted list. Every key of the runs but run 0
//        is written there once; of run 0, where it stands in place, those
//        that come before the last key of the other runs are moved down
//        and the rest stay where they are. The runs but run 0 must not
//        overlap the range filled.
// Owns:  nothing.
// Fails: nothing.
//
// Each inner node of the tree holds the entry of the run that lost the
// match there, the winner going on up, so that each key written replays one
// path of log2(runs) matches (Knuth, The Art of Computer Programming, vol.
// 3, 5.4.1). An entry is the prefix of the run's next key with its lowest
// bits given over to the run's leaf: one comparison of two entries decides
// a match, without a branch, wherever the bits of prefix they keep differ,
// and the keys themselves decide it where they do not. Two runs are merged
// without the tree, key by key or, where one is far smaller, by galloping
// (GALLOP_ONE_IN), and one is copied. A threshold added here is added to
// testing/code_thresholds.h too.

#ifndef KEYSORT_LOSER_TREE_MERGE_H_
#define KEYSORT_LOSER_TREE_MERGE_H_

#include <cstddef>

#include "sort_keys.h"

// The most runs one merge takes: the tree's nodes are arrays of this many
// on the call stack, and its entries give as many low bits of each prefix
// to the leaf as number this many leaves (derived in loser_tree_merge.cc),
// so that more runs leave more matches to the keys themselves.
inline constexpr std::size_t MOST_MERGED_RUNS = 8;

// Two runs, the smaller of which holds at most one key in GALLOP_ONE_IN of
// the larger's, are merged by searching the larger for the place of each of
// the smaller's keys and copying the keys before it in one block, as a
// sorted list with a few keywords added has them: a key of the larger run
// then costs a copy, not a comparison.
inline constexpr std::size_t GALLOP_ONE_IN = 8;

// One run of the merge: its next key and its end.
struct merge_run {
  const sort_key* next;
  const sort_key* end;
};

void merge_runs(const char* record_block, merge_run* runs, std::size_t count,
                sort_key* out, bool first_in_place);

#endif  // KEYSORT_LOSER_TREE_MERGE_H_
