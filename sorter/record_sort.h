// Sorts the records of a record block into keyword order, for the tree
// builder to link the keyword tree from.
//
// In:    the record block and its count, as read_keywords returns them:
//        record i is the text at record_block + SLOT_SIZE * i; and room for
//        `count` keys at `scratch`, through which the sort moves the keys.
// Out:   on true, (*sorted)[rank].index is the index of the record of that
//        rank, for every rank from 0 to count - 1: the texts in strcmp order
//        and, of equal texts, the later in the file first, which is the order
//        in which the tree that insert_node builds lists them. The prefix
//        fields hold whatever the sort left there.
// Owns:  on true the caller owns *sorted, an array of `count` keys. The
//        scratch stays the caller's, and holds nothing of use on return: the
//        tree builder lends the sort the block its nodes go into next, so
//        that no more pages are taken than the nodes and the keys need.
// Fails: false when memory for the keys, or for the counts of two-byte
//        passes, runs out; nothing is then left allocated and *sorted is left
//        as it was.
//
// Each key caches eight bytes of its record's text as a big-endian number,
// the prefix, so that most of the work reads the keys alone and not the
// records. Keys nearly in order, two sorted sequences interleaved, or a rise
// then a fall (organ-pipe order) are dealt onto two piles, the few misfits
// sorted apart and everything merged back, in little more than linear time;
// each run of keys whose prefixes are then equal is sorted the same way by
// the next eight bytes of its texts, so that texts sharing a long start keep
// the benefit of their order. Every other order goes through an MSD radix
// sort over the prefixes' bytes, which distributes stably, two bytes at a
// time in groups of 65,536 keys or more, skips the bytes a whole group
// shares, loads a group's next eight bytes when its prefixes are used up,
// and sorts groups of a few keys by insertion: time linear in the bytes that
// tell the texts apart, at most 63 a record, whatever their order. Going one
// byte deeper with each call, it never goes more than 64 calls deep. Equal
// texts are never compared for their order: they stay in file order through
// every pass, and each run of them is read back last to first.

#ifndef KEYSORT_RECORD_SORT_H_
#define KEYSORT_RECORD_SORT_H_

#include <cstddef>
#include <cstdint>

#include "heap_array.h"

struct sort_key {
  std::uint64_t prefix;  // eight bytes of the record's text, big-endian
  std::size_t index;     // the record's place in the file, from 0
};

bool sort_records(const char* record_block, std::size_t count,
                  sort_key* scratch, heap_array<sort_key>* sorted);

#endif  // KEYSORT_RECORD_SORT_H_
