// Record blocks that the shapes of keyword_sets.h do not make, laid out from
// lines and held against the model of the output order, or read from a file
// as the reader fills them: the sort may read a record only up to the NUL
// that ends its text, whatever the slot holds after it.

#include "record_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "code_thresholds.h"
#include "heap_array.h"
#include "keyword_reader.h"
#include "keyword_sets.h"
#include "memory_streams.h"
#include "named_cases.h"
#include "sort_checks.h"

namespace {

using ::PrintTo;
using namespace std::string_literals;

// `copies` lines of `text`, each cut by a NUL after it and followed there by
// a rest of its own, `rest_size` times one letter, which a line cut by a NUL
// leaves in its slot. The rests rise and fall along the file, so that an
// order taken from them is not the order of the sorted list.
std::vector<std::string> with_rests(const std::string& text, std::size_t copies,
                                    std::size_t rest_size) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < copies; ++i) {
    lines.push_back(
        text + "\0"s +
        std::string(rest_size, static_cast<char>('a' + i * 7 % 26)) + "\n");
  }
  return lines;
}

struct block_case {
  const char* name;
  std::vector<std::string> lines;
};

class RecordSort : public testing::TestWithParam<block_case> {};

TEST_P(RecordSort, ReadsNoRecordPastItsText) {
  EXPECT_EQ(check_sort_records(GetParam().lines), "");
}

// Texts that are all equal share every byte up to their NUL and none after
// it: bytes past the NUL must not decide the order of equal texts, which is
// the later first.
INSTANTIATE_TEST_SUITE_P(
    SharedStart, RecordSort,
    testing::Values(
        block_case{"EqualShortTextsWithRests", with_rests("abc", 40, 1)},
        block_case{"EqualLongTextsWithRests",
                   with_rests("abcdefghijkl", 40, 1)},
        block_case{"FewEqualLongTextsWithRests",
                   with_rests("abcdefghijkl", 3, 1)},
        block_case{"EqualSixtyByteTextsWithRests",
                   with_rests(std::string(SLOT_SIZE - 4, 'k'), 40, 1)}),
    case_name());

// The reader fills a slot with one copy of SLOT_SIZE bytes while that many
// are buffered, so behind a short line's NUL its slot holds the next lines'
// bytes, to its very end, where a block laid out from lines holds zeros.
// Equal texts then still stand the later first, read however far the sort
// may look.
TEST(RecordSort, EqualTextsAsReadStandTheLaterFirst) {
  const std::string file =
      keywords_file_of(with_rests("abcdefghijkl", 200, 20));
  std::FILE* input = open_input(file);
  ASSERT_NE(input, nullptr);
  const keyword_records records = read_keywords(input);
  EXPECT_EQ(std::fclose(input), 0);
  ASSERT_EQ(records.status, read_status::ok);
  ASSERT_EQ(records.count, 200u);

  std::vector<sort_key> scratch(records.count);
  heap_array<sort_key> sorted;
  ASSERT_TRUE(sort_records(records.record_block.get(), records.count,
                           scratch.data(), &sorted));
  for (std::size_t rank = 0; rank < records.count; ++rank) {
    ASSERT_EQ(sorted[rank].index, records.count - 1 - rank) << "rank " << rank;
  }
}

// A file in parts, each a keyword set of its own, one after the other.
struct parts_case {
  std::string name;
  std::vector<keyword_set_shape> parts;
};

class RecordSortOfParts : public testing::TestWithParam<parts_case> {};

// Each case with every seed from 1 to SEEDS_PER_CASE, so that the texts of
// the parts stand against one another in many ways.
constexpr std::uint32_t SEEDS_PER_CASE = 10;

TEST_P(RecordSortOfParts, MatchesTheModel) {
  for (std::uint32_t seed = 1; seed <= SEEDS_PER_CASE; ++seed) {
    std::vector<keyword_set_shape> parts = GetParam().parts;
    for (std::size_t part = 0; part < parts.size(); ++part) {
      parts[part].seed = seed * 100 + static_cast<std::uint32_t>(part);
    }
    ASSERT_EQ(check_sort_records(keyword_set(parts)), "") << "seed " << seed;
  }
}

// Four rising runs of 250 random texts, which open every pile and fill it;
// then `strays` random texts, which fit no pile and mostly go as strays;
// then a fall of `fall` texts.
std::vector<keyword_set_shape> fall_after(std::size_t strays,
                                          std::size_t fall) {
  return {{.group_sizes = {4 * 250},
           .tail_order = order::rising_runs,
           .order_part = 250},
          {.group_sizes = {strays}, .tail_order = order::random},
          {.group_sizes = {fall}, .tail_order = order::descending}};
}

// A fall shorter than the piles turn, one as long, and one longer, each
// after full piles, after some strays, and after so many strays that the
// piles give up within the fall, once it has been turned: the keys it
// turned must then be made again, though the place dealt has not reached
// its low end.
std::vector<parts_case> falls_around_the_turn() {
  std::vector<parts_case> cases;
  for (const auto& [name, fall] :
       {std::pair{"ShorterThanTheTurn", TURNED_FALL_LEAST_KEYS - 1},
        std::pair{"AsLongAsTheTurn", TURNED_FALL_LEAST_KEYS},
        std::pair{"LongerThanTheTurn", TURNED_FALL_LEAST_KEYS + 1}}) {
    for (const auto& [after, strays] :
         {std::pair{"AfterPiles", 0}, std::pair{"AfterStrays", 100},
          std::pair{"JustBeforeAGiveUp", 333}}) {
      cases.push_back({std::string(name) + after, fall_after(strays, fall)});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Falls, RecordSortOfParts,
                         testing::ValuesIn(falls_around_the_turn()),
                         case_name());

}  // namespace
