// The keys: their prefixes, read only up to each text's NUL; the order of
// the sorted list they are compared in; and the start that all texts share.

#include "sort_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "keyword_sets.h"
#include "named_cases.h"

namespace {

using ::PrintTo;
using namespace std::string_literals;

// The keys of `lines` as make_keys makes them, beside their record block.
struct made_keys {
  std::vector<char> block;
  std::vector<sort_key> keys;
};

made_keys keys_of(const std::vector<std::string>& lines) {
  made_keys made{record_block_of(lines), std::vector<sort_key>(lines.size())};
  make_keys(made.block.data(), lines.size(), made.keys.data(), 0);
  return made;
}

struct prefix_case {
  const char* name;
  std::string slot;  // a NUL ends the text; what follows it is the slot's rest
  std::uint64_t prefix;
};

class Prefix : public testing::TestWithParam<prefix_case> {};

TEST_P(Prefix, HoldsTheTextsFirstEightBytesBigEndian) {
  EXPECT_EQ(prefix_of(record_block_of({GetParam().slot}).data()),
            GetParam().prefix);
}

// A prefix is one word loaded from any byte of a text up to its NUL: from a
// last slot's last bytes it reaches into the block's tail, which the
// sanitizers check is there.
TEST(Prefix, LoadedNearTheLastSlotsEndStaysInTheBlock) {
  const std::string longest(SLOT_SIZE - 1, 'z');
  const std::vector<char> block = record_block_of({"a\n", longest});
  const char* const last = block.data() + SLOT_SIZE;
  for (std::size_t offset = SLOT_SIZE - PREFIX_BYTES; offset < SLOT_SIZE;
       ++offset) {
    const std::size_t left = SLOT_SIZE - 1 - offset;
    const std::uint64_t bytes_left =
        left == 0 ? 0 : ~std::uint64_t{0} << (8 * (PREFIX_BYTES - left));
    EXPECT_EQ(prefix_of(last + offset), 0x7a7a7a7a7a7a7a7a & bytes_left)
        << "from byte " << offset;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Prefix,
    testing::Values(
        prefix_case{"Empty", "", 0},
        prefix_case{"OneByte", "a", 0x6100000000000000},
        prefix_case{"SevenBytes", "abcdefg", 0x6162636465666700},
        prefix_case{"EightBytes", "abcdefgh", 0x6162636465666768},
        prefix_case{"LongerThanEight", "abcdefghij", 0x6162636465666768},
        // The bytes after a NUL are the rest of a cut line, not the text.
        prefix_case{"CutByNul", "ab\0cdefgh"s, 0x6162000000000000},
        // Bytes from 0x80 on sort after the others, as strcmp has them.
        prefix_case{"HighBytes", "\xff\x80"s, 0xff80000000000000}),
    case_name());

// The keys are made in reverse file order, so that equal texts stand the
// later first; a text that ends at its eighth byte does not end within its
// prefix, one that ends before does.
TEST(MakeKeys, StandInReverseFileOrderWithTheirPrefixes) {
  const made_keys made = keys_of({"abcdefgh", "abc", "abcdefghi"});
  ASSERT_EQ(made.keys.size(), 3u);
  EXPECT_EQ(made.keys[0].index, 2u);
  EXPECT_EQ(made.keys[1].index, 1u);
  EXPECT_EQ(made.keys[2].index, 0u);
  EXPECT_FALSE(text_ends_within(made.keys[2].prefix));
  EXPECT_TRUE(text_ends_within(made.keys[1].prefix));
}

struct pair_case {
  const char* name;
  std::vector<std::string> lines;  // two records: 0 and 1
  bool first_before;  // whether record 0 comes first in the sorted list
};

class SortedBefore : public testing::TestWithParam<pair_case> {};

TEST_P(SortedBefore, OrdersByTextThenTheLaterFirst) {
  const made_keys made = keys_of(GetParam().lines);
  const sort_key& first = made.keys[1];  // record 0
  const sort_key& second = made.keys[0];
  EXPECT_EQ(sorted_before(made.block.data(), first, second, 0),
            GetParam().first_before);
  EXPECT_EQ(sorted_before(made.block.data(), second, first, 0),
            !GetParam().first_before);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SortedBefore,
    testing::Values(
        pair_case{"SmallerPrefix", {"abc", "abd"}, true},
        pair_case{"GreaterPrefix", {"abd", "abc"}, false},
        pair_case{"PrefixOfTheOther", {"abc", "abcd"}, true},
        // Equal prefixes: the bytes after them tell.
        pair_case{"SmallerPastThePrefix", {"abcdefghij", "abcdefghik"}, true},
        pair_case{"GreaterPastThePrefix", {"abcdefghik", "abcdefghij"}, false},
        // Equal texts: the later first, whether they end within the prefix
        // or after it, and whatever follows their NULs.
        pair_case{"EqualShortTexts", {"abc", "abc"}, false},
        pair_case{"EqualLongTexts", {"abcdefghij", "abcdefghij"}, false},
        pair_case{"EqualTextsWithOtherRests", {"abc\0z"s, "abc\0a"s}, false}),
    case_name());

// Past an offset, only the bytes from there are compared, read from the
// prefixes loaded at that offset and the texts after them.
TEST(CompareTexts, ComparesFromTheOffsetOn) {
  made_keys made = keys_of({"0123456789abcdefghijX", "9123456789abcdefghijA"});
  load_prefixes(made.block.data(), made.keys.data(), 2, 1);
  EXPECT_GT(compare_texts(made.block.data(), made.keys[1], made.keys[0], 1), 0);
  EXPECT_LT(compare_texts(made.block.data(), made.keys[0], made.keys[1], 1), 0);
}

TEST(OrderEqualTexts, PutsTheLaterFirstFromAnyOrder) {
  for (const std::vector<std::size_t>& indices :
       {std::vector<std::size_t>{5, 3, 1}, std::vector<std::size_t>{1, 3, 5},
        std::vector<std::size_t>{3, 5, 1, 4}}) {
    std::vector<sort_key> keys(indices.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
      keys[i] = sort_key{7, indices[i]};
    }
    order_equal_texts(keys.data(), keys.size());
    for (std::size_t i = 1; i < keys.size(); ++i) {
      EXPECT_GT(keys[i - 1].index, keys[i].index) << "at " << i;
    }
  }
}

// Texts that agree on their first `offset` bytes, equal from there or not.
struct equal_from_case {
  std::string name;
  std::vector<std::string> lines;
  std::size_t offset;
  bool equal;
};

class TextsEqualFrom : public testing::TestWithParam<equal_from_case> {};

TEST_P(TextsEqualFrom, TellsWhetherEveryTextIsTheFirst) {
  const equal_from_case& test_case = GetParam();
  const made_keys made = keys_of(test_case.lines);
  EXPECT_EQ(texts_equal_from(made.block.data(), made.keys.data(),
                             test_case.lines.size(), test_case.offset),
            test_case.equal);
}

// The texts' ends in every place of a word, from offsets on a word's start
// and off it; a text that parts at its last byte, at the first's NUL or at
// its own, and one whose rest past a NUL differs; and texts that fill their
// slots, whose last words reach into the block's tail. The keys stand in
// reverse file order, so the last line is the first compared with.
std::vector<equal_from_case> equal_from_cases() {
  std::vector<equal_from_case> cases = {
      {"PartingAtTheLastByte", {"abcdefghijkX\n", "abcdefghijkY\n"}, 8, false},
      {"OneEndingSooner", {"abcdefghijk\n", "abcdefghijk"}, 8, false},
      {"OneGoingOn", {"abcdefghijk", "abcdefghijk\n"}, 8, false},
      {"EqualButPastTheirNul",
       {"abcdefghij\0xyz"s, "abcdefghij\0uvw"s, "abcdefghij"},
       8,
       true},
      {"PartingOnlyAtTheThird",
       {"abcdefghijk\n", "abcdefghijk\n", "abcdefghijK\n", "abcdefghijk\n"},
       8,
       false},
      {"FillingTheirSlots",
       {std::string(SLOT_SIZE - 1, 'a'), std::string(SLOT_SIZE - 1, 'a')},
       8,
       true},
      {"FillingTheirSlotsPartingAtTheLastByte",
       {std::string(SLOT_SIZE - 2, 'a') + "X",
        std::string(SLOT_SIZE - 2, 'a') + "Y"},
       8,
       false},
  };
  for (const std::size_t offset : {8, 13, 16}) {
    for (std::size_t rest = 1; rest <= 2 * WORD_BYTES + 1; ++rest) {
      std::string text(offset + rest, 'a');
      for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>('a' + i % 26);
      }
      std::string parted = text;
      parted.back() = '#';
      const std::string name =
          "From" + std::to_string(offset) + "Rest" + std::to_string(rest);
      cases.push_back({name + "Equal", {text, text, text}, offset, true});
      cases.push_back(
          {name + "PartingAtTheLast", {text, text, parted}, offset, false});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Texts, TextsEqualFrom,
                         testing::ValuesIn(equal_from_cases()), case_name());

struct shared_case {
  const char* name;
  std::vector<std::string> lines;
  std::size_t shared;
};

class SharedStart : public testing::TestWithParam<shared_case> {};

TEST_P(SharedStart, CountsTheBytesEveryTextShares) {
  const made_keys made = keys_of(GetParam().lines);
  EXPECT_EQ(shared_start(made.block.data(), made.keys.data(),
                         GetParam().lines.size()),
            GetParam().shared);
}

// Fewer than eight bytes shared count as none; so does one text alone. A
// text that ends where the others go on ends what is shared, as does a byte
// where one of them parts from the first.
INSTANTIATE_TEST_SUITE_P(
    Texts, SharedStart,
    testing::Values(
        shared_case{"OneText", {"abcdefghijkl"}, 0},
        shared_case{"SevenBytes", {"abcdefgXa", "abcdefgYb"}, 0},
        shared_case{"AShortText", {"abcdefghij", "abc"}, 0},
        shared_case{"EightBytes", {"abcdefghXa", "abcdefghYb"}, 8},
        shared_case{"TwelveBytes", {"abcdefghijklX", "abcdefghijklY"}, 12},
        shared_case{"EndingWhereTheOthersGoOn",
                    {"abcdefghijklmn", "abcdefghij", "abcdefghijklmo"},
                    10},
        shared_case{"PartingLater",
                    {"abcdefghijklmn", "abcdefghijklmo", "abcdefghijkXmn",
                     "abcdefghijklmp"},
                    11},
        shared_case{"PartingAtAWordsStart",
                    {"abcdefghijklmnopX", "abcdefghijklmnopY"},
                    16},
        shared_case{"PartingInALaterWord",
                    {std::string(41, 'a') + "X", std::string(41, 'a') + "Y"},
                    41},
        // The third agrees with the first past where the second ends, in
        // the word where the second parts.
        shared_case{"AgreeingPastWhatIsShared",
                    {"abcdefghijklmnop", "abcdefghijkl", "abcdefghijklmnXp"},
                    12},
        shared_case{"CutByANulWithTheRestAlike",
                    {"abcdefghijklmnop", "abcdefghij\0lmnop"s},
                    10},
        // Texts that fill their slots, the last one's words reaching into
        // the block's tail.
        shared_case{"FillingTheirSlots",
                    {std::string(SLOT_SIZE - 2, 'a') + "X",
                     std::string(SLOT_SIZE - 2, 'a') + "Y"},
                    SLOT_SIZE - 2},
        shared_case{"AllEqual", {"abcdefghij", "abcdefghij"}, 10},
        shared_case{
            "EqualPastTheirNul", {"abcdefghij\0x"s, "abcdefghij\0y"s}, 10}),
    case_name());

}  // namespace
