// Record blocks that the shapes of keyword_sets.h do not make, held against
// the model of the output order: the sort may read a record only up to the
// NUL that ends its text, whatever the slot holds after it.

#include "record_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyword_reader.h"
#include "named_cases.h"
#include "sort_checks.h"

namespace {

using ::PrintTo;
using namespace std::string_literals;

// `copies` lines of `text`, each cut by a NUL after it and followed there by
// a rest of its own, which a line cut by a NUL leaves in its slot. The rests
// rise and fall along the file, so that an order taken from them is not
// the order of the sorted list.
std::vector<std::string> with_rests(const std::string& text,
                                    std::size_t copies) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < copies; ++i) {
    lines.push_back(text + "\0"s +
                    std::string(1, static_cast<char>('a' + i * 7 % 26)) + "\n");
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
        block_case{"EqualShortTextsWithRests", with_rests("abc", 40)},
        block_case{"EqualLongTextsWithRests", with_rests("abcdefghijkl", 40)},
        block_case{"FewEqualLongTextsWithRests", with_rests("abcdefghijkl", 3)},
        block_case{"EqualSixtyByteTextsWithRests",
                   with_rests(std::string(SLOT_SIZE - 4, 'k'), 40)}),
    case_name());

}  // namespace
