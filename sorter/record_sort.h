// Sorts the records of a record block into keyword order, for the tree
// builder to link the keyword tree from.
//
// In:    the record block and its count, as read_keywords returns them:
//        record i is the text at record_block + SLOT_SIZE * i; and room for
//        `count` keys at `scratch`, through which the sort moves the keys.
// Out:   on true, (*sorted)[rank].index for rank 0 to count - 1 is a
//        permutation of the record indices, each index exactly once: the
//        texts in strcmp order and, of equal texts, the later in the file
//        first, which is the order in which the tree that insert_node builds
//        lists them. The prefix fields hold whatever the sort left there,
//        free for the caller.
// Owns:  on true the caller owns *sorted, an array of `count` keys. The
//        scratch stays the caller's, and holds nothing of use on return: the
//        tree builder lends the sort the block its nodes go into next, so
//        that no more pages are taken than the nodes and the keys need.
// Fails: false when memory for the keys or for the stack of waiting groups
//        runs out; nothing is then left allocated and *sorted is left as it
//        was.
//
// Each key caches eight bytes of its record's text as a big-endian number,
// the prefix, so that most of the work reads the keys alone and not the
// records. Of equal texts the sorted list wants the later first: the merge
// orders keys by text and then by index, falling, and the radix sort and
// the piles put each run of equal texts they find in that order. The keys
// are made in reverse file order, so that they mostly stand so already.
// Where all texts share their first eight bytes or more, the prefixes would
// tell none apart: the bytes every text shares are then skipped once, for
// the whole sort, and the prefixes made from the first byte in which some
// two texts differ.
//
// A file of few sorted runs goes through an adaptive merge sort: bounded
// patience piles, then a merge through a tree of losers. In one pass in
// file order each record is dealt onto the first of at most MERGE_PILES
// rising piles whose last text is not greater (first fit, as in patience
// sorting); a run that falls for TURNED_FALL_LEAST_KEYS records or more is
// turned around before it is dealt; a record that fits no pile takes up to
// PILE_END_KEYS - 1 keys that block it off the end of a recent pile; what
// fits nowhere is a stray. The strays are sorted by the radix sort below,
// and the piles and the strays merged through a tree of losers (Knuth, The
// Art of Computer Programming, vol. 3, 5.4.1), the smaller runs first where
// one pile holds most keys. Each record costs a few comparisons where the
// runs fit the piles. Once more than one key in GIVE_UP_STRAY_SHARE is a
// stray, counted from GIVE_UP_LEAST_KEYS keys dealt, it gives up: on a
// random file within the first of them, on a file that turns random later
// after that much work.
//
// Every other file, and the strays, go through an MSD radix sort with
// cached prefixes (Kärkkäinen and Rantala, "Engineering radix sort for
// strings"): a group of keys whose texts agree so far skips the bytes they
// all share, loads the next eight bytes of its texts when its prefixes are
// used up, and is distributed stably by one byte into the other array, or
// by whole prefixes where a large group holds few distinct ones, or sorted
// by insertion when small. Its time is linear in the bytes that tell the
// texts apart, at most 63 a record.
//
// The radix sort keeps the groups waiting on a stack in a heap block, sized
// by what the input can need, not by the call stack. std::sort orders the
// few distinct prefixes of a group, and a run of equal texts that stands in
// neither order of the file, recursing no deeper than the logarithm of what
// it sorts; nothing else recurses, and no frame holds more than about ten
// KiB.

#ifndef KEYSORT_RECORD_SORT_H_
#define KEYSORT_RECORD_SORT_H_

#include <cstddef>
#include <cstdint>

#include "heap_array.h"

struct sort_key {
  std::uint64_t prefix;  // eight bytes of the record's text, big-endian
  std::size_t index;     // the record's place in the file, from 0
};

// The sizes at which the sort changes its way, for the tests to take.
//
// A group this small is sorted by insertion: clearing, summing and walking
// 256 counts would cost it more than its comparisons.
inline constexpr std::size_t INSERTION_SORT_MOST = 32;
// A group of this many keys or more whose prefixes take at most
// VALUE_GROUP_MOST_VALUES values is distributed by whole prefixes, in one
// pass instead of one for every byte in which they differ.
inline constexpr std::size_t VALUE_GROUP_LEAST_KEYS = 1024;
inline constexpr std::size_t VALUE_GROUP_MOST_VALUES = 256;
// The most groups that ever wait: 256 for every byte of a slot.
inline constexpr std::size_t MOST_WAITING_GROUPS = std::size_t{256} * 64;
// The piles of the merge. Each more costs every key dealt a comparison, and
// with more than four the merge no longer beat the radix sort on lists
// dealt in turn.
inline constexpr std::size_t MERGE_PILES = 4;
// A key that fits no pile may take up to PILE_END_KEYS - 1 keys off the
// end of one, as strays, to go there instead.
inline constexpr std::size_t PILE_END_KEYS = 4;
// A run of records that falls in file order this long is turned around
// before it is dealt; shorter falls are dealt as they are.
inline constexpr std::size_t TURNED_FALL_LEAST_KEYS = 64;
// The merge gives up once more than one key in GIVE_UP_STRAY_SHARE is a
// stray, counted from GIVE_UP_LEAST_KEYS keys dealt on (a round share, not
// tuned: a sorted file with a twentieth appended has a twentieth strays).
inline constexpr std::size_t GIVE_UP_STRAY_SHARE = 4;
inline constexpr std::size_t GIVE_UP_LEAST_KEYS = 1024;

bool sort_records(const char* record_block, std::size_t count,
                  sort_key* scratch, heap_array<sort_key>* sorted);

#endif  // KEYSORT_RECORD_SORT_H_
