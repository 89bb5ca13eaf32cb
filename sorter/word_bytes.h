// Eight bytes of memory read as one word: the loads and the byte search
// that the reader, the keys and the writer use in place of a loop or a call
// per byte.
//
// In:    memory that holds WORD_BYTES readable, written bytes at every
//        place a word is loaded from; the record block lays out its slots
//        and its tail so that it does (record_block.h).
// Out:   load_in_memory_order reads a word whose low byte is the first in
//        memory, on any byte order; zero_byte_flags and find_byte say where
//        the first byte of a value stands, exactly.
// Owns:  nothing.
// Fails: nothing.

#ifndef KEYSORT_WORD_BYTES_H_
#define KEYSORT_WORD_BYTES_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr std::size_t WORD_BYTES = sizeof(std::uint64_t);

// Compiled to one byte swap instruction where the machine has one.
inline std::uint64_t swap_bytes(std::uint64_t word) {
  return (word >> 56) | ((word >> 40) & 0xff00) | ((word >> 24) & 0xff0000) |
         ((word >> 8) & 0xff000000) | ((word << 8) & 0xff00000000) |
         ((word << 24) & 0xff0000000000) | ((word << 40) & 0xff000000000000) |
         (word << 56);
}

// The word at `bytes` with the first byte in memory as its lowest: one load
// on a little-endian machine.
inline std::uint64_t load_in_memory_order(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = swap_bytes(word);
  }
  return word;
}

// A flag, the top bit of its byte, at the first zero byte of a word in
// memory order, and maybe at bytes after it, but at none before: the
// subtraction borrows only upwards, from a zero byte into the ones after
// it. Zero where the word holds no zero byte.
inline std::uint64_t zero_byte_flags(std::uint64_t word) {
  constexpr std::uint64_t LOW_ONES = 0x0101010101010101;
  return (word - LOW_ONES) & ~word & (LOW_ONES << 7);
}

// The place, in memory order, of the first byte that is not zero of a word
// loaded in memory order that is not zero.
inline std::size_t first_nonzero_byte(std::uint64_t word) {
  return static_cast<std::size_t>(std::countr_zero(word)) / 8;
}

// The place of the first `byte` in the `words` words at `bytes`, or
// WORD_BYTES * words where there is none. Reads a word at a time, up to the
// word that holds it.
inline std::size_t find_byte(const char* bytes, std::size_t words,
                             unsigned char byte) {
  const std::uint64_t pattern = std::uint64_t{0x0101010101010101} * byte;
  for (std::size_t word = 0; word < words; ++word) {
    const std::uint64_t flags = zero_byte_flags(
        load_in_memory_order(bytes + WORD_BYTES * word) ^ pattern);
    if (flags != 0) {
      return WORD_BYTES * word + first_nonzero_byte(flags);
    }
  }
  return WORD_BYTES * words;
}

// find_byte that also copies each word it reads to `to`, the word that
// holds the byte included: `to` must have room for WORD_BYTES * words
// bytes, though what lies past the byte is whatever followed it.
inline std::size_t copy_to_byte(char* to, const char* bytes, std::size_t words,
                                unsigned char byte) {
  const std::uint64_t pattern = std::uint64_t{0x0101010101010101} * byte;
  for (std::size_t word = 0; word < words; ++word) {
    // One load serves the copy and the search.
    std::uint64_t loaded;
    std::memcpy(&loaded, bytes + WORD_BYTES * word, sizeof loaded);
    std::memcpy(to + WORD_BYTES * word, &loaded, sizeof loaded);
    if constexpr (std::endian::native == std::endian::big) {
      loaded = swap_bytes(loaded);
    }
    const std::uint64_t flags = zero_byte_flags(loaded ^ pattern);
    if (flags != 0) {
      return WORD_BYTES * word + first_nonzero_byte(flags);
    }
  }
  return WORD_BYTES * words;
}

#endif  // KEYSORT_WORD_BYTES_H_
