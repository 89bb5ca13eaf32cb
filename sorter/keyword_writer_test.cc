// The writer on lists given outright, into an output in memory: the line
// feeds it adds and leaves out, and outputs of several pieces, which a run of
// the built tool shows only at great length. Its failed writes are tested in
// faults/stream_faults_test.cc.

#include "keyword_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "keyword_sets.h"
#include "memory_streams.h"
#include "named_cases.h"

namespace {

using ::PrintTo;
using namespace std::string_literals;

// The texts laid out in a record block, whose slots the writer reads whole,
// and written in their order.
std::string written(const std::vector<std::string>& texts) {
  const std::vector<char> block = record_block_of(texts);
  std::vector<const char*> sorted_list;
  sorted_list.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    sorted_list.push_back(block.data() + SLOT_SIZE * i);
  }
  const output_stream output = open_output();
  if (!output.stream) std::abort();
  const write_status status =
      write_keywords(sorted_list.data(), sorted_list.size(), output.stream);
  EXPECT_EQ(status, write_status::written);
  return close_output(output);
}

struct line_feed_case {
  const char* name;
  std::vector<std::string> texts;
  std::string output;
};

class LineFeeds : public testing::TestWithParam<line_feed_case> {};

TEST_P(LineFeeds, EndEveryKeywordButALastWithoutOne) {
  EXPECT_EQ(written(GetParam().texts), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Writer, LineFeeds,
    testing::Values(
        line_feed_case{"NoKeywords", {}, ""},
        line_feed_case{"OwnLineFeedsOnly", {"a\n", "a\n", "b\n"}, "a\na\nb\n"},
        line_feed_case{"LastWithoutLineFeedStaysSo", {"a\n", "b"}, "a\nb"},
        line_feed_case{"CutRecordsGetOne", {"a", "", "b\n"}, "a\n\nb\n"},
        line_feed_case{"LoneCutRecord", {"a"}, "a"},
        line_feed_case{"CarriageReturnIsNoLineFeed", {"a\r", "b"}, "a\r\nb"},
        // The text ends at its NUL, wherever that lies in the slot.
        line_feed_case{"CutAtNulKeepsNoRest", {"ab\0cd\n"s, "e\n"}, "ab\ne\n"},
        line_feed_case{"WholeSlotsOfText",
                       {std::string(SLOT_SIZE - 2, 'x') + "\n",
                        std::string(SLOT_SIZE - 1, 'y')},
                       std::string(SLOT_SIZE - 2, 'x') + "\n" +
                           std::string(SLOT_SIZE - 1, 'y')}),
    case_name());

// Keywords of 45 bytes, so that some straddle each piece boundary, then a
// last one without a line feed that makes the output exactly `size` bytes.
std::vector<std::string> keywords_writing(std::size_t size) {
  constexpr std::size_t LINE = 45;
  const std::size_t tail = size % LINE == 0 ? LINE : size % LINE;
  std::vector<std::string> texts;
  for (std::size_t n = 0; n < (size - tail) / LINE; ++n) {
    char text[LINE + 1];
    static_cast<void>(std::snprintf(text, sizeof text, "%0*zu\n",
                                    static_cast<int>(LINE - 1), n));
    texts.emplace_back(text);
  }
  texts.emplace_back(tail, '~');
  return texts;
}

TEST(Writer, OutputOfSeveralPiecesComesOutWhole) {
  constexpr std::size_t PIECE = OUTPUT_PIECE_SIZE;
  for (std::size_t size : {PIECE - 1, PIECE, PIECE + 1, 2 * PIECE,
                           3 * PIECE - 1, 3 * PIECE, 3 * PIECE + 1}) {
    const std::vector<std::string> texts = keywords_writing(size);
    std::string whole;
    for (const std::string& text : texts) whole += text;
    ASSERT_EQ(whole.size(), size);
    EXPECT_EQ(written(texts), whole) << size << " bytes";
  }
}

}  // namespace
