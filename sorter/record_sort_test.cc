// Record blocks that the shapes of keyword_sets.h do not make, laid out from
// lines and held against the model of the output order, or read from a file
// as the reader fills them: the sort may read a record only up to the NUL
// that ends its text, whatever the slot holds after it.

#include "record_sort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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

}  // namespace
