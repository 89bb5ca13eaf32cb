// The keys the record sort moves instead of the records: each caches eight
// bytes of its record's text, the prefix, beside the record's index; and the
// one order of the sorted list, which every part of the sort keeps.
//
// In:    a record block (record_block.h), or the block offset by a start
//        that every text shares, which the functions read as a record block
//        whose texts begin there; indices are those of the records.
// Out:   make_keys and load_prefixes fill keys; compare_texts and
//        sorted_before order them, and compare_with_prefixes any two texts
//        whose prefixes are known; order_equal_texts puts keys of equal
//        texts in the order of the sorted list; texts_equal_from says
//        whether the texts of some keys are all one; shared_start says how
//        many bytes at the start every text shares, where that is eight or
//        more.
// Owns:  nothing: the keys are the caller's, and read the records they
//        point to, which must outlive them.
// Fails: nothing.
//
// A prefix is one word loaded from a byte of the text up to its NUL, which
// may reach past the NUL and past the slot; record_block.h says why those
// bytes are written. What lies past the NUL counts for nothing.

#ifndef KEYSORT_SORT_KEYS_H_
#define KEYSORT_SORT_KEYS_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "record_block.h"
#include "word_bytes.h"

struct sort_key {
  std::uint64_t prefix;  // eight bytes of the record's text, big-endian
  std::size_t index;     // the record's place in the file, from 0
};

// A record takes SLOT_SIZE bytes of the address space, so every index is
// below 2^INDEX_BITS and the INDEX_SPARE_BITS bits above those are free.
// Only the dealing onto piles writes there, while it deals, and it leaves
// every index clean (pile_dealing.h); every other step reads and writes
// clean indices, and relies on them.
static_assert((SLOT_SIZE & (SLOT_SIZE - 1)) == 0, "a slot is a power of two");
inline constexpr unsigned INDEX_SPARE_BITS =
    static_cast<unsigned>(std::countr_zero(SLOT_SIZE));
inline constexpr unsigned INDEX_BITS =
    std::numeric_limits<std::size_t>::digits - INDEX_SPARE_BITS;

inline constexpr std::size_t PREFIX_BYTES = WORD_BYTES;
static_assert(PREFIX_BYTES <= BLOCK_TAIL_BYTES + 1,
              "a prefix loaded at a last slot's NUL stays in the block");

// The eight bytes of `text` from its start, those from its NUL on taken as
// zero, read as a big-endian number: comparing two prefixes orders texts as
// strcmp does as far as the prefixes reach, and a zero last byte says that
// the text ended within them. `text` is a text of a record block, at or
// before its NUL.
inline std::uint64_t prefix_of(const char* text) {
  const std::uint64_t word = load_in_memory_order(text);
  // The flag of the first NUL, alone, less one: ones in every byte before
  // it; no flag, all ones.
  const std::uint64_t flags = zero_byte_flags(word);
  const std::uint64_t before_nul = ((flags & (~flags + 1)) >> 7) - 1;
  return swap_bytes(word & before_nul);
}

inline bool text_ends_within(std::uint64_t prefix) {
  return (prefix & 0xff) == 0;
}

inline const char* text_of(const char* record_block, const sort_key& key) {
  return record_block + SLOT_SIZE * key.index;
}

// How text `a` sorts against text `b`, as strcmp tells, given the prefixes
// of both: the records are read only where the prefixes are equal.
inline int compare_with_prefixes(const char* a, std::uint64_t a_prefix,
                                 const char* b, std::uint64_t b_prefix) {
  if (a_prefix != b_prefix) return a_prefix < b_prefix ? -1 : 1;
  if (text_ends_within(a_prefix)) return 0;  // the texts are equal
  return std::strcmp(a + PREFIX_BYTES, b + PREFIX_BYTES);
}

// How the text of `a` sorts against that of `b`, as strcmp tells, when the
// two agree before `offset` and their prefixes hold their bytes from there.
inline int compare_texts(const char* record_block, const sort_key& a,
                         const sort_key& b, std::size_t offset) {
  // Decided by the prefixes alone, as most comparisons are, before the
  // records' places are worked out.
  if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
  return compare_with_prefixes(text_of(record_block, a) + offset, a.prefix,
                               text_of(record_block, b) + offset, b.prefix);
}

// compare_texts for keys whose prefixes hold their texts' first bytes.
inline int compare_from_start(const char* record_block, const sort_key& a,
                              const sort_key& b) {
  return compare_texts(record_block, a, b, 0);
}

// The order of the sorted list, the one rule that the merge, the radix sort
// and the piles all keep: by text, as `text_order` tells how the texts of
// `a` and `b` compare (its sign as strcmp's), and of equal texts the later
// in the file first. No two keys share an index, so no two keys tie.
inline bool sorted_before(int text_order, const sort_key& a,
                          const sort_key& b) {
  return text_order != 0 ? text_order < 0 : a.index > b.index;
}

// The same order for clean keys whose prefixes hold their texts' eight
// bytes from `offset`, where the texts agree before it.
inline bool sorted_before(const char* record_block, const sort_key& a,
                          const sort_key& b, std::size_t offset) {
  return sorted_before(compare_texts(record_block, a, b, offset), a, b);
}

// Makes the keys of places `first` to count - 1 of the `count` records: the
// key at place i is that of record count - 1 - i, so the keys stand in
// reverse file order, and equal texts as the sorted list has them.
void make_keys(const char* record_block, std::size_t count, sort_key* keys,
               std::size_t first);

// Gives each key the prefix of its text from `offset`. Only texts that go
// on past offset - 1 may be given one, so the bytes read lie within the
// text or at its NUL.
void load_prefixes(const char* record_block, sort_key* keys, std::size_t count,
                   std::size_t offset);

// Puts keys of equal texts in the order of the sorted list, the later in
// the file first. They mostly stand so already, or the other way round,
// which costs a pass; else std::sort orders them.
void order_equal_texts(sort_key* keys, std::size_t count);

// Whether the texts of `count` keys, one or more, which agree before
// `offset` and each go on past offset - 1, are all equal.
bool texts_equal_from(const char* record_block, const sort_key* keys,
                      std::size_t count, std::size_t offset);

// For keys made by make_keys: the number of bytes at the start that every
// text shares, where there are eight or more, and 0 otherwise. The bytes
// counted lie before every text's NUL, so two texts compare as their bytes
// from there on do, and are equal just where those are.
std::size_t shared_start(const char* record_block, const sort_key* keys,
                         std::size_t count);

#endif  // KEYSORT_SORT_KEYS_H_
