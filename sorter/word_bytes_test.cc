// The byte search on every place of a slot, beside every other byte value:
// the carries and borrows of a word's arithmetic must flag the byte looked
// for alone, never a neighbour of it.

#include "word_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>

namespace {

constexpr std::size_t WORDS = 8;

TEST(FindByte, FindsTheFirstOfAByteAmongAnyOthers) {
  for (const unsigned char sought : {0x00, 0x0a, 0x7f, 0x80, 0xff}) {
    for (unsigned other = 0; other < 256; ++other) {
      if (other == sought) continue;
      std::array<char, WORDS * WORD_BYTES> bytes;
      bytes.fill(static_cast<char>(other));
      ASSERT_EQ(find_byte(bytes.data(), WORDS, sought), bytes.size())
          << "none of " << +sought << " among " << other;
      for (std::size_t place = 0; place < bytes.size(); ++place) {
        bytes.fill(static_cast<char>(other));
        bytes[place] = static_cast<char>(sought);
        // A second one further on must not be taken for the first.
        if (place + 1 < bytes.size()) bytes.back() = static_cast<char>(sought);
        ASSERT_EQ(find_byte(bytes.data(), WORDS, sought), place)
            << +sought << " at " << place << " among " << other;
      }
    }
  }
}

}  // namespace
