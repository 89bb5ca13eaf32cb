#include "keyword_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "byte_order_marks.h"
#include "named_cases.h"
#include "scratch_dir.h"
#include "too_long_cases.h"

namespace {

using ::PrintTo;

using namespace std::string_literals;

std::vector<std::string> texts_of(const keyword_records& records) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < records.count; ++i) {
    texts.emplace_back(records.record_block.get() + SLOT_SIZE * i);
  }
  return texts;
}

// The bytes as a file on disk, read back unchanged: what a text stream makes
// of them is the platform's, and the end-to-end tests show it.
keyword_records read_all(const std::string& bytes) {
  const scratch_dir dir;
  std::FILE* stream =
      std::fopen(dir.write_file("keywords", bytes).c_str(), "rb");
  if (!stream) {
    ADD_FAILURE() << "cannot open the scratch file";
    return {};
  }
  keyword_records records = read_keywords(stream);
  EXPECT_EQ(std::fclose(stream), 0);
  return records;
}

struct kept_case {
  const char* name;
  std::string input;
  std::vector<std::string> records;
};

class KeptLines : public testing::TestWithParam<kept_case> {};

TEST_P(KeptLines, StoresEachKeptLineInItsSlot) {
  const keyword_records records = read_all(GetParam().input);
  ASSERT_EQ(records.status, read_status::ok);
  ASSERT_NE(records.record_block, nullptr);
  EXPECT_EQ(texts_of(records), GetParam().records);
}

// Each line of these cases again, now with a slot's worth of bytes buffered
// after its start, which the reader stores by another path. Empty lines
// after the last line feed add no record; a last line without one ends the
// file, and has nothing after it in any file.
TEST_P(KeptLines, StoresTheSameWithASlotsWorthBuffered) {
  const std::string& input = GetParam().input;
  if (!input.empty() && input.back() != '\n') return;
  const keyword_records records =
      read_all(input + std::string(SLOT_SIZE, '\n'));
  ASSERT_EQ(records.status, read_status::ok);
  EXPECT_EQ(texts_of(records), GetParam().records);
}

// A comment longer than a read.
const std::string LONG_COMMENT =
    "#" + std::string(READ_BUFFER_SIZE + 44, 'c') + "\n";
// A keyword that starts a few bytes before the end of the first read and
// ends in the second.
const std::string ACROSS_READS =
    "#" + std::string(READ_BUFFER_SIZE - 6, 'c') + "\n" + "straddles\n";
// Lines whose line feed is the last byte of the first read.
const std::string COMMENT_FILLING_A_READ =
    "#" + std::string(READ_BUFFER_SIZE - 2, 'c') + "\n";
const std::string KEYWORD_ENDING_A_READ =
    "#" + std::string(READ_BUFFER_SIZE - 12, 'c') + "\n" + "keyword89\n";
// Behind a UTF-8 mark, a keyword that starts a few bytes before the end of
// the first read and ends in the second.
const std::string MARKED_ACROSS_READS = UTF8_MARK + "#" +
                                        std::string(READ_BUFFER_SIZE - 9, 'c') +
                                        "\n" + "straddles\n";

INSTANTIATE_TEST_SUITE_P(
    Reader, KeptLines,
    testing::Values(
        kept_case{"EmptyFile", "", {}},
        kept_case{"OnlyCommentsAndEmptyLines", "# one\n\n#two\n\n\n", {}},
        kept_case{"FileOrderKept", "b\n# c\n\na\n", {"b\n", "a\n"}},
        kept_case{"BlanksAndTabsKept",
                  "  x \n\t\n   \n",
                  {"  x \n", "\t\n", "   \n"}},
        kept_case{"HashCountsOnlyFirst", " #x\nx#\n", {" #x\n", "x#\n"}},
        kept_case{"TwoHashesMakeAComment", "##x\n##\nk\n", {"k\n"}},
        kept_case{"NulCutsRecord", "ab\0cd\n"s, {"ab"}},
        kept_case{"LeadingNulIsEmptyRecord", "\0zz\nk\n"s, {"", "k\n"}},
        kept_case{"MissingFinalLineFeed", "a\nb", {"a\n", "b"}},
        kept_case{"CommentMarkEndsTheFile", "b\n#", {"b\n"}},
        kept_case{"CommentMarkAloneIsTheFile", "#", {}},
        kept_case{
            "CarriageReturnPassesUnchanged", "a\r\n\r\n", {"a\r\n", "\r\n"}},
        kept_case{"SixtyTwoBytesAndLineFeedFit",
                  std::string(62, 'k') + "\n",
                  {std::string(62, 'k') + "\n"}},
        kept_case{"SixtyThreeBytesWithoutLineFeedFit",
                  std::string(63, 'k'),
                  {std::string(63, 'k')}},
        kept_case{"LongCommentSkippedWhole", LONG_COMMENT + "k\n", {"k\n"}},
        kept_case{"LongCommentAtEndWithoutLineFeed",
                  "k\n" + LONG_COMMENT.substr(0, LONG_COMMENT.size() - 1),
                  {"k\n"}},
        kept_case{"KeywordAcrossReads", ACROSS_READS, {"straddles\n"}},
        kept_case{
            "CommentEndingWithARead", COMMENT_FILLING_A_READ + "k\n", {"k\n"}},
        kept_case{"KeywordEndingWithARead",
                  KEYWORD_ENDING_A_READ + "k\n",
                  {"keyword89\n", "k\n"}},
        kept_case{"Utf8MarkIsNoPartOfTheFirstKeyword",
                  UTF8_MARK + "pear\napple\n",
                  {"pear\n", "apple\n"}},
        kept_case{"Utf8MarkBeforeAComment", UTF8_MARK + "# c\nk\n", {"k\n"}},
        kept_case{"Utf8MarkBeforeAnEmptyLine", UTF8_MARK + "\nk\n", {"k\n"}},
        kept_case{"Utf8MarkBeforeSixtyTwoBytesAndLineFeed",
                  UTF8_MARK + std::string(62, 'k') + "\n",
                  {std::string(62, 'k') + "\n"}},
        kept_case{"Utf8MarkBeforeSixtyThreeBytesWithoutLineFeed",
                  UTF8_MARK + std::string(63, 'k'),
                  {std::string(63, 'k')}},
        kept_case{"Utf8MarkBeforeALongComment",
                  UTF8_MARK + LONG_COMMENT + "k\n",
                  {"k\n"}},
        kept_case{"Utf8MarkBeforeAKeywordAcrossReads",
                  MARKED_ACROSS_READS,
                  {"straddles\n"}},
        kept_case{"Utf8MarkAloneIsNoKeyword", UTF8_MARK, {}},
        kept_case{"SecondUtf8MarkIsKept",
                  UTF8_MARK + UTF8_MARK + "b\n",
                  {UTF8_MARK + "b\n"}},
        kept_case{"Utf8MarkOnALaterLineIsKept",
                  "a\n" + UTF8_MARK + "b\n",
                  {"a\n", UTF8_MARK + "b\n"}},
        kept_case{"Utf8MarkStartingTheSecondReadIsKept",
                  COMMENT_FILLING_A_READ + UTF8_MARK + "k\n",
                  {UTF8_MARK + "k\n"}},
        kept_case{"Utf16MarkBehindAUtf8MarkIsKept",
                  UTF8_MARK + "\xFF\xFE" + "b\n",
                  {"\xFF\xFE"
                   "b\n"}},
        kept_case{"Utf16MarksOnLaterLinesAreKept",
                  "a\n\xFF\xFE\n\xFE\xFF\n",
                  {"a\n", "\xFF\xFE\n", "\xFE\xFF\n"}}),
    case_name());

// The first bytes of a file that start a byte-order mark but are not one,
// as the whole file and as the start of its first line: each is a keyword's.
TEST(Reader, KeepsTheFirstBytesThatAreNoByteOrderMark) {
  for (const std::string start :
       {"\xEF", "\xEF\xBB", "\xEF\xBB\xBE", "\xEF\xBF", "\xBB\xBF", "\xFF",
        "\xFE", "\xFF\xFF", "\xFE\xFE", "\xFF\xFD", "\xFD\xFE", "\xFF\xEF"}) {
    for (const std::string rest : {"", "\n", "x\n"}) {
      const std::string input = start + rest;
      const keyword_records records = read_all(input);
      ASSERT_EQ(records.status, read_status::ok)
          << testing::PrintToString(input);
      EXPECT_EQ(texts_of(records), std::vector<std::string>{input})
          << testing::PrintToString(input);
    }
  }
}

TEST(Reader, SlotsAreSixtyFourBytesApartInFileOrder) {
  const keyword_records records = read_all("one\ntwo\nthree\n");
  ASSERT_EQ(records.count, 3u);
  EXPECT_STREQ(records.record_block.get() + 0, "one\n");
  EXPECT_STREQ(records.record_block.get() + 64, "two\n");
  EXPECT_STREQ(records.record_block.get() + 128, "three\n");
}

TEST(Reader, FileWithoutKeywordsStillHasItsEmptySlot) {
  for (const std::string input : {"", "#\n", "\n\n"}) {
    const keyword_records records = read_all(input);
    ASSERT_EQ(records.status, read_status::ok) << input;
    EXPECT_EQ(records.count, 0u) << input;
    ASSERT_NE(records.record_block, nullptr) << input;
    EXPECT_STREQ(records.record_block.get(), "") << input;
  }
}

// A line of filler `size` bytes long, its line feed included: a comment, or
// an empty line where there is room for no more.
std::string filler_of_size(std::size_t size) {
  std::string filler(size, 'c');
  filler.front() = size == 1 ? '\n' : '#';
  filler.back() = '\n';
  return filler;
}

// A line that starts `before` bytes before the end of a read, and so may
// end in the next, after one line of filler: for every place a line of up
// to twice the limit can start there, at the first read boundary and at a
// later one, lines just short enough, just too long and twice too long, each
// with its line feed and then another line, or last and without one. The
// limit holds for the whole line, whatever part of it each read holds.
TEST(Reader, HoldsTheLimitForLinesAcrossEachReadBoundary) {
  for (std::size_t boundary : {READ_BUFFER_SIZE, 3 * READ_BUFFER_SIZE}) {
    for (std::size_t before = 1; before <= 2 * SLOT_SIZE; ++before) {
      const std::string start = filler_of_size(boundary - before);
      for (std::size_t length : {SLOT_SIZE - 1, SLOT_SIZE, 2 * SLOT_SIZE}) {
        for (bool line_feed : {true, false}) {
          SCOPED_TRACE(std::to_string(length) + " bytes from " +
                       std::to_string(before) + " before byte " +
                       std::to_string(boundary) +
                       (line_feed ? ", line feed last" : ", no line feed"));
          const std::string line =
              std::string(length - (line_feed ? 1 : 0), 'k') +
              (line_feed ? "\n" : "");
          const std::string after = line_feed ? "next\n" : "";
          std::string input = start;
          input += line;
          input += after;
          const keyword_records records = read_all(input);
          if (length < SLOT_SIZE) {
            ASSERT_EQ(records.status, read_status::ok);
            std::vector<std::string> expected = {line};
            if (line_feed) expected.push_back(after);
            ASSERT_EQ(texts_of(records), expected);
          } else {
            ASSERT_EQ(records.status, read_status::line_too_long);
            ASSERT_EQ(records.line_number, 2u);
          }
        }
      }
    }
  }
}

// Every line counts towards the number a too-long line is named by,
// wherever it lies: here empty lines, short keywords and comments, in turn,
// stand on both sides of a read boundary, the comment of filler ending
// anywhere up to twice a slot before it, so that each kind of line falls in
// the part of a read that holds a slot's worth after it and in the part that
// does not, then a line too long.
TEST(Reader, CountsEveryLineAcrossEachReadBoundary) {
  const std::string lines = "\nk\n\n#\n";
  std::string around;
  while (around.size() < 4 * SLOT_SIZE) around += lines;
  for (std::size_t boundary : {READ_BUFFER_SIZE, 3 * READ_BUFFER_SIZE}) {
    for (std::size_t before = 1; before <= 2 * SLOT_SIZE; ++before) {
      SCOPED_TRACE("filler ending " + std::to_string(before) +
                   " bytes before byte " + std::to_string(boundary));
      std::string input = filler_of_size(boundary - before);
      input += around;
      const auto line_feeds = static_cast<unsigned long long>(
          std::count(input.begin(), input.end(), '\n'));
      input += std::string(SLOT_SIZE, 'k') + "\n";
      const keyword_records records = read_all(input);
      ASSERT_EQ(records.status, read_status::line_too_long);
      ASSERT_EQ(records.line_number, line_feeds + 1);
    }
  }
}

// A comment whose "#" is the last byte of a read, at the first read
// boundary and at a later one: the comment goes on in the next read, or
// ends there, or the file ends with the "#" alone.
TEST(Reader, TakesACommentMarkThatEndsAReadForAComment) {
  for (std::size_t boundary : {READ_BUFFER_SIZE, 3 * READ_BUFFER_SIZE}) {
    const std::string start = "k\n" + filler_of_size(boundary - 3) + "#";
    for (const std::string& rest :
         {""s, "\n"s, "\nnext\n"s, "c\nnext\n"s,
          std::string(2 * SLOT_SIZE, 'c') + "\nnext\n"}) {
      SCOPED_TRACE("\"#\" at byte " + std::to_string(boundary) + " before " +
                   testing::PrintToString(rest.substr(0, 8)));
      const keyword_records records = read_all(start + rest);
      ASSERT_EQ(records.status, read_status::ok);
      std::vector<std::string> expected = {"k\n"};
      if (rest.ends_with("next\n")) expected.push_back("next\n");
      EXPECT_EQ(texts_of(records), expected);
    }
  }
}

class TooLong : public testing::TestWithParam<too_long_case> {};

TEST_P(TooLong, NamesTheLineAndKeepsNothing) {
  const keyword_records records = read_all(GetParam().input);
  EXPECT_EQ(records.status, read_status::line_too_long);
  EXPECT_EQ(records.line_number, GetParam().line_number);
  EXPECT_EQ(records.record_block, nullptr);
  EXPECT_EQ(records.count, 0u);
}

INSTANTIATE_TEST_SUITE_P(Reader, TooLong,
                         testing::ValuesIn(too_long_cases("\n")), case_name());

struct utf16_case {
  const char* name;
  std::string input;
};

class Utf16 : public testing::TestWithParam<utf16_case> {};

TEST_P(Utf16, IsRefusedWholeAndKeepsNothing) {
  const keyword_records records = read_all(GetParam().input);
  EXPECT_EQ(records.status, read_status::utf16_text);
  EXPECT_EQ(records.record_block, nullptr);
  EXPECT_EQ(records.count, 0u);
  EXPECT_EQ(records.line_number, 0u);
}

// Only the first two bytes decide, whatever follows them.
INSTANTIATE_TEST_SUITE_P(
    Reader, Utf16,
    testing::Values(
        // b and a, each with CR LF, as Windows PowerShell 5.1 writes them.
        utf16_case{"LittleEndian",
                   "\xFF\xFE"
                   "b\0\r\0\n\0a\0\r\0\n\0"s},
        utf16_case{"BigEndian",
                   "\xFE\xFF"
                   "\0b\0\r\0\n\0a\0\r\0\n"s},
        utf16_case{"Utf32LittleEndian",
                   "\xFF\xFE\0\0"
                   "b\0\0\0\n\0\0\0"s},
        utf16_case{"LittleEndianMarkAlone", "\xFF\xFE"},
        utf16_case{"BigEndianMarkAlone", "\xFE\xFF"},
        utf16_case{"MarkBeforeBytesWithoutNul",
                   "\xFF\xFE"
                   "b\na\n"},
        utf16_case{"MarkBeforeALineTooLong",
                   "\xFE\xFF" + std::string(100, 'k') + "\n"},
        utf16_case{"MarkBeforeMoreThanARead",
                   "\xFF\xFE" + std::string(READ_BUFFER_SIZE, 'k')}),
    case_name());

}  // namespace
