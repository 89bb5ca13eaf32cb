// The record block: the one place the layout of the records is defined, for
// the reader that fills it and for everything that reads it after.
//
// A record block is one heap block of SLOT_SIZE-byte slots, one a kept line,
// in file order: slot i starts at byte SLOT_SIZE * i and holds that line's
// text, at most SLOT_SIZE - 1 bytes, followed by a NUL. The bytes after the
// NUL are undefined. Whoever holds the record_block_ptr owns the block;
// everything else that points into it (keys, nodes, the sorted list) owns
// nothing and must not outlive it.

#ifndef KEYSORT_RECORD_BLOCK_H_
#define KEYSORT_RECORD_BLOCK_H_

#include <cstddef>

#include "heap_array.h"

// One record per slot: at most SLOT_SIZE - 1 bytes of text and its NUL.
inline constexpr std::size_t SLOT_SIZE = 64;

using record_block_ptr = heap_array<char>;

#endif  // KEYSORT_RECORD_BLOCK_H_
