// The MSD radix sort of the record sort: sorts keys (sort_keys.h) by their
// records' texts into the order of the sorted list.
//
// In:    the record block, maybe offset by a start every text shares; the
//        key array and a scratch array of the same length; a range of
//        places [begin, begin + count), whose keys stand in the key array
//        (or, where `in_scratch`, in the scratch array), each with the
//        prefix of its text from the block's start. Neither the keys' order
//        nor their prefixes' use past the sort is relied on.
// Out:   on true the keys of the range stand at its places in the key
//        array in the order of the sorted list (sort_keys.h), their indices
//        clean; their prefix fields hold whatever the sort left there. The
//        scratch array's places of the range hold nothing of use, and no
//        place outside the range of either array is read or written.
// Owns:  for two keys or more, the stack of waiting groups, a heap block
//        released on return.
// Fails: false, having sorted nothing, when that stack cannot be allocated.
//
// A string radix sort that caches the next bytes of each text in its key,
// as Kärkkäinen and Rantala's ("Engineering radix sort for strings") caches
// a character: a group of keys whose texts agree so far skips the bytes
// they all share, loads the next eight bytes of its texts when its prefixes
// are used up, and is distributed stably by one byte into the other array,
// or by whole prefixes where a large group holds few distinct ones, or
// sorted by insertion when small. Its time is linear in the bytes that tell
// the texts apart, at most SLOT_SIZE - 1 a record.
//
// Rules a change here must keep:
// - The groups waiting are kept on a stack in a heap block, never the call
//   stack. A group waits only while it holds more than
//   INSERTION_SORT_MOST_KEYS keys, two or more, so no more than count / 2
//   wait; and each split is at a later byte than the one
//   before, within a slot, so no more than 256 * SLOT_SIZE (16,384 groups,
//   512 KiB), a cap no input reaches (one built to fill the stack reached
//   about 15,750) that keeps the stack from growing with the file. A
//   checked build checks every push against the room (assumption_check.h).
// - Nothing recurses but std::sort, on a group's few distinct prefixes and
//   on a run of equal texts in neither order of the file, no deeper than
//   the logarithm of what it sorts; no frame holds more than 10 KiB, which
//   radix_sort.cc asserts beside the value group's tables.
// - Whether a group is done, sorted by insertion or left to wait is decided
//   in one place, finish_or_wait (radix_sort.cc), for the whole range and
//   every bucket. A waiting group carries how many bytes of its prefixes
//   all its keys share, and where its first and last keys differ at the
//   byte after those, it is distributed by that byte without a pass over
//   its keys: so the count may fall short of what they share, but must
//   never exceed it.
// - A threshold added here goes into testing/code_thresholds.h too.

#ifndef KEYSORT_RADIX_SORT_H_
#define KEYSORT_RADIX_SORT_H_

#include <cstddef>

#include "sort_keys.h"

// The sizes at which the radix sort changes its way.
//
// A group this small is sorted by insertion: clearing, summing and walking
// 256 counts would cost it more than its comparisons.
inline constexpr std::size_t INSERTION_SORT_MOST_KEYS = 32;
// A group of this many keys or more whose prefixes take at most
// VALUE_GROUP_MOST_VALUES values is distributed by whole prefixes, in one
// pass instead of one for every byte in which they differ.
inline constexpr std::size_t VALUE_GROUP_LEAST_KEYS = 1024;
inline constexpr std::size_t VALUE_GROUP_MOST_VALUES = 256;

bool radix_sort(const char* record_block, sort_key* keys, sort_key* scratch,
                std::size_t begin, std::size_t count, bool in_scratch);

#endif  // KEYSORT_RADIX_SORT_H_
