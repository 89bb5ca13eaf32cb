// Sorts the records of a record block into keyword order, for the tree
// builder to link the keyword tree from.
//
// In:    the record block and its count, as read_keywords returns them:
//        record i is the text at record_block + SLOT_SIZE * i; and room for
//        `count` keys at `keys` and as many at `scratch`, apart, which the
//        run's memory gives (run_memory.h).
// Out:   on true, keys[rank].index for rank 0 to count - 1 is a permutation
//        of the record indices, each index exactly once: the texts in strcmp
//        order and, of equal texts, the later in the file first, which is
//        the order in which the tree that insert_node builds lists them. The
//        prefix fields, and the scratch, hold whatever the sort left there.
// Owns:  nothing: the keys and the scratch stay the caller's.
// Fails: false when memory for the stack of waiting groups runs out; nothing
//        is then left allocated, and the keys hold nothing of use.
//
// The sort moves keys (sort_keys.h), each caching eight bytes of its
// record's text, so that most of the work reads the keys alone and not the
// records. The keys are made in reverse file order, so that equal texts
// mostly stand already as the sorted list has them, the later first. Where
// all texts share their first eight bytes or more, the prefixes would tell
// none apart: the bytes every text shares are then skipped once, for the
// whole sort, and the prefixes made from the first byte in which some two
// texts differ. Then a file of MERGE_LEAST_KEYS keys or more goes to the
// adaptive merge (run_merge.h): taken as one rising run and strays, at a
// comparison a record, or else dealt onto piles, at a few comparisons a
// record where its runs fit them. Where it shows too little order for
// either, which each tells from GIVE_UP_LEAST_KEYS keys on, it goes through
// the radix sort (radix_sort.h), in time linear in the bytes that tell the
// texts apart, as a smaller file does at once. A file between the two goes
// through the merge whatever its order, its strays sorted by the radix
// sort.

#ifndef KEYSORT_RECORD_SORT_H_
#define KEYSORT_RECORD_SORT_H_

#include <cstddef>

#include "sort_keys.h"

bool sort_records(const char* record_block, std::size_t count, sort_key* keys,
                  sort_key* scratch);

#endif  // KEYSORT_RECORD_SORT_H_
