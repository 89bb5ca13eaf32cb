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
// records. The keys are made in reverse file order, so that a stable sort
// by text leaves equal texts in their order in the sorted list.
//
// A file of few sorted runs is sorted by an adaptive merge: records are
// dealt in file order onto at most MERGE_PILES rising piles, first fit, as
// in patience sorting, with long falling runs turned around before they are
// dealt and a pile's last key set aside where it blocks the next; the
// strays that fit no pile are sorted by the radix sort below, and the piles
// and the strays merged through a tree of losers (the P3 sort of
// Chandramouli and Goldstein, with bounded piles). It costs a comparison or
// a few a record where the runs fit the piles, and gives up within the
// first GIVE_UP_LEAST_KEYS keys of a file in random order.
//
// Every other file, and the strays, go through an MSD radix sort with
// cached prefixes (Kärkkäinen and Rantala): a group of keys whose texts
// agree so far skips the bytes they all share, loads the next eight bytes
// of its texts when its prefixes are used up, and is distributed stably by
// one byte into the other array, or by whole prefixes where a large group
// holds few distinct ones, or sorted by insertion when small. Its time is
// linear in the bytes that tell the texts apart, at most 63 a record.
//
// The radix sort keeps the groups waiting on a stack in a heap block, sized
// by what the input can need; it calls std::sort for the few distinct
// prefixes of a group, and the merge calls it for a long run of equal texts
// whose order in the file it cannot read off, each recursing no deeper than
// the logarithm of what it sorts. No frame holds more than about ten KiB.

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
inline constexpr std::size_t MOST_WAITING_GROUPS = 256 * 64;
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
// stray, counted from GIVE_UP_LEAST_KEYS keys dealt on.
inline constexpr std::size_t GIVE_UP_STRAY_SHARE = 4;
inline constexpr std::size_t GIVE_UP_LEAST_KEYS = 1024;

bool sort_records(const char* record_block, std::size_t count,
                  sort_key* scratch, heap_array<sort_key>* sorted);

#endif  // KEYSORT_RECORD_SORT_H_
