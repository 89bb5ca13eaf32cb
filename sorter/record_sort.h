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
//        lists them. The prefix fields hold whatever the sort left there.
// Owns:  on true the caller owns *sorted, an array of `count` keys. The
//        scratch stays the caller's, and holds nothing of use on return: the
//        tree builder lends the sort the block its nodes go into next, so
//        that no more pages are taken than the nodes and the keys need.
// Fails: false when memory for the keys or for the sort's own space runs
//        out; nothing is then left allocated and *sorted is left as it was.
//
// Each key caches eight bytes of its record's text as a big-endian number,
// the prefix, so that most of the work reads the keys alone and not the
// records. The keys are made in reverse file order, so that a stable sort
// leaves equal texts in their order in the sorted list.
//
// A file nearly in order, two sorted sequences interleaved, or a rise and
// then a fall (organ-pipe order) is dealt in file order onto two rising
// piles, first fit; the few records that fit neither are sorted apart and
// the three runs merged, in little more than linear time. Every other file
// goes through a stable MSD radix sort over the prefixes: a group of keys
// whose texts agree so far skips the bytes they all share, loads the next
// eight bytes of its texts when its prefixes are used up, and is distributed
// by one byte into the other array, or by whole prefixes where a large group
// holds few distinct ones, or sorted by insertion when small. Its time is
// linear in the bytes that tell the texts apart, at most 63 a record.
//
// Nothing recurses: the groups waiting are kept on a stack in a heap block,
// which never holds more than 256 * SLOT_SIZE of them, and no frame
// holds more than a few KiB, so the stack the sort needs does not depend on
// its input.

#ifndef KEYSORT_RECORD_SORT_H_
#define KEYSORT_RECORD_SORT_H_

#include <cstddef>
#include <cstdint>

#include "heap_array.h"

// The sizes at which the sort changes its way, which the tests test around.
// A group this small is sorted by insertion: clearing, summing and walking
// 256 counts would cost it more than its comparisons.
inline constexpr std::size_t INSERTION_SORT_MAX = 32;
// A group of this many keys or more whose prefixes take at most MAX_VALUES
// values is distributed by whole prefixes, in one pass instead of one for
// every byte in which they differ.
inline constexpr std::size_t VALUE_GROUP_MIN = 1024;
inline constexpr std::size_t MAX_VALUES = 256;
// A nearly sorted file is sorted through two piles unless more than one key
// in SET_ASIDE_SHARE would be set aside beside them.
inline constexpr std::size_t SET_ASIDE_SHARE = 16;
// A run of records falling in file order this long is turned around before
// they are dealt onto the piles; in a file in random order such runs are too
// rare to cost anything.
inline constexpr std::size_t LONG_FALL = 64;

struct sort_key {
  std::uint64_t prefix;  // eight bytes of the record's text, big-endian
  std::size_t index;     // the record's place in the file, from 0
};

bool sort_records(const char* record_block, std::size_t count,
                  sort_key* scratch, heap_array<sort_key>* sorted);

#endif  // KEYSORT_RECORD_SORT_H_
