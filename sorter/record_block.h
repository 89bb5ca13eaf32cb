// The record block: the one place the layout of the records is defined, for
// the reader that fills it and for everything that reads it after.
//
// A record block is one heap block of SLOT_SIZE-byte slots, one a kept line,
// in file order: slot i starts at byte SLOT_SIZE * i and holds that line's
// text, at most SLOT_SIZE - 1 bytes, followed by a NUL. Whoever holds the
// record_block_ptr owns the block; everything else that points into it
// (keys, nodes, the sorted list) owns nothing and must not outlive it.
//
// Rules the reader keeps and the steps after it rely on:
// - Every byte of a slot in use is written: after the NUL, with the rest
//   of a line cut by a NUL, bytes of the lines after it, or zeros. So a
//   slot may be read whole, or a word at a time past its text's NUL.
// - BLOCK_TAIL_BYTES bytes after the last slot in use are written too, so
//   that a word (word_bytes.h) loaded from any byte of a slot in use, of
//   its text or past it, lies in written memory of the block, as the keys'
//   prefixes and the comparisons of texts a word at a time load.

#ifndef KEYSORT_RECORD_BLOCK_H_
#define KEYSORT_RECORD_BLOCK_H_

#include <cstddef>

#include "heap_array.h"
#include "word_bytes.h"

// One record per slot: at most SLOT_SIZE - 1 bytes of text and its NUL.
inline constexpr std::size_t SLOT_SIZE = 64;
static_assert(SLOT_SIZE % WORD_BYTES == 0, "a slot is read in whole words");

// A word loaded from a last slot's last byte reaches this far past it.
inline constexpr std::size_t BLOCK_TAIL_BYTES = WORD_BYTES - 1;

using record_block_ptr = heap_array<char>;

#endif  // KEYSORT_RECORD_BLOCK_H_
