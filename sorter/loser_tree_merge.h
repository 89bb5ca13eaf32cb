// The merge of the record sort's runs: sorted runs of keys (sort_keys.h)
// merged into one through a tournament tree of losers.
//
// In:    the record block, maybe offset by a start every text shares; from
//        1 to MOST_MERGED_RUNS runs, each a range of clean keys in the order
//        of the sorted list whose prefixes hold their texts' first eight
//        bytes; where `first_in_place`, run 0 stands already at the back of
//        the array that `out` points into, where what is written ends.
// Out:   the keys of all runs at `out` on, in the order of the sorted list:
//        `keys_left` keys are written, all there are, or where
//        `first_in_place`, those of runs 1 on and as many of run 0 as come
//        before their last, the rest of run 0 standing where it belongs.
//        The runs but run 0 must not overlap what is written.
// Owns:  nothing.
// Fails: nothing.
//
// Each inner node of the tree holds the run that lost the match there, the
// winner going on up, so that each key written replays one path of
// log2(runs) matches (Knuth, The Art of Computer Programming, vol. 3,
// 5.4.1). Two runs are merged without the tree, and one is copied.

#ifndef KEYSORT_LOSER_TREE_MERGE_H_
#define KEYSORT_LOSER_TREE_MERGE_H_

#include <cstddef>

#include "pile_dealing.h"
#include "sort_keys.h"

// The piles and the strays.
inline constexpr std::size_t MOST_MERGED_RUNS = MERGE_PILES + 1;

// One run of the merge: its next key and its end.
struct merge_run {
  const sort_key* next;
  const sort_key* end;
};

void merge_runs(const char* record_block, merge_run* runs, std::size_t count,
                sort_key* out, std::size_t keys_left, bool first_in_place);

#endif  // KEYSORT_LOSER_TREE_MERGE_H_
