// The byte search on every place of a slot, beside every other byte value:
// the carries and borrows of a word's arithmetic must flag the byte looked
// for alone, never a neighbour of it; and the search that copies as it
// goes, which must find the same and copy no word past it.

#include "word_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

namespace {

constexpr std::size_t WORDS = 8;

// copy_to_byte's place, which must be find_byte's, and what it copied: the
// words up to the one that holds the byte, and nothing after them, or "".
std::string check_copy(const std::array<char, WORDS * WORD_BYTES>& bytes,
                       unsigned char sought) {
  std::array<char, WORDS * WORD_BYTES> copy;
  copy.fill('?');
  const std::size_t place =
      copy_to_byte(copy.data(), bytes.data(), WORDS, sought);
  if (place != find_byte(bytes.data(), WORDS, sought)) {
    return "copy_to_byte found " + std::to_string(place);
  }
  const std::size_t copied =
      place == bytes.size() ? place : (place / WORD_BYTES + 1) * WORD_BYTES;
  for (std::size_t i = 0; i < copy.size(); ++i) {
    if (copy[i] != (i < copied ? bytes[i] : '?')) {
      return "byte " + std::to_string(i) + " of the copy";
    }
  }
  return "";
}

TEST(FindByte, FindsTheFirstOfAByteAmongAnyOthers) {
  for (const unsigned char sought : {0x00, 0x0a, 0x7f, 0x80, 0xff}) {
    for (unsigned other = 0; other < 256; ++other) {
      if (other == sought || other == '?') continue;
      std::array<char, WORDS * WORD_BYTES> bytes;
      bytes.fill(static_cast<char>(other));
      ASSERT_EQ(find_byte(bytes.data(), WORDS, sought), bytes.size())
          << "none of " << +sought << " among " << other;
      ASSERT_EQ(check_copy(bytes, sought), "")
          << "none of " << +sought << " among " << other;
      for (std::size_t place = 0; place < bytes.size(); ++place) {
        bytes.fill(static_cast<char>(other));
        bytes[place] = static_cast<char>(sought);
        // A second one further on must not be taken for the first.
        if (place + 1 < bytes.size()) bytes.back() = static_cast<char>(sought);
        ASSERT_EQ(find_byte(bytes.data(), WORDS, sought), place)
            << +sought << " at " << place << " among " << other;
        ASSERT_EQ(check_copy(bytes, sought), "")
            << +sought << " at " << place << " among " << other;
      }
    }
  }
}

}  // namespace
