#include "keyword_reader.h"

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The bytes as a file on disk, read back from its start.
struct file_stream {
  explicit file_stream(const std::string& bytes) : file(std::tmpfile()) {
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::rewind(file);
  }
  ~file_stream() { EXPECT_EQ(std::fclose(file), 0); }
  std::FILE* file;
};

std::vector<std::string> texts_of(const keyword_records& records) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < records.count; ++i) {
    texts.emplace_back(records.record_block.get() + SLOT_SIZE * i);
  }
  return texts;
}

keyword_records read_all(const std::string& bytes) {
  file_stream stream(bytes);
  return read_keywords(stream.file);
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

const std::string long_comment = "#" + std::string(300, 'c') + "\n";
// A keyword that starts a few bytes before the end of the first read and
// ends in the second.
const std::string across_reads =
    "#" + std::string(LINE_BUFFER_SIZE - 6, 'c') + "\n" + "straddles\n";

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
        kept_case{"NulCutsRecord", "ab\0cd\n"s, {"ab"}},
        kept_case{"LeadingNulIsEmptyRecord", "\0zz\nk\n"s, {"", "k\n"}},
        kept_case{"MissingFinalLineFeed", "a\nb", {"a\n", "b"}},
        kept_case{
            "CarriageReturnPassesUnchanged", "a\r\n\r\n", {"a\r\n", "\r\n"}},
        kept_case{"SixtyTwoBytesAndLineFeedFit",
                  std::string(62, 'k') + "\n",
                  {std::string(62, 'k') + "\n"}},
        kept_case{"SixtyThreeBytesWithoutLineFeedFit",
                  std::string(63, 'k'),
                  {std::string(63, 'k')}},
        kept_case{"LongCommentSkippedWhole", long_comment + "k\n", {"k\n"}},
        kept_case{"LongCommentAtEndWithoutLineFeed",
                  "k\n" + long_comment.substr(0, 299),
                  {"k\n"}},
        kept_case{"KeywordAcrossReads", across_reads, {"straddles\n"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, SlotsAreSixtyFourBytesApartInFileOrder) {
  const keyword_records records = read_all("one\ntwo\nthree\n");
  ASSERT_EQ(records.count, 3u);
  EXPECT_STREQ(records.record_block.get() + 0, "one\n");
  EXPECT_STREQ(records.record_block.get() + 64, "two\n");
  EXPECT_STREQ(records.record_block.get() + 128, "three\n");
}

TEST(Reader, EmptyFileStillHasItsEmptySlot) {
  const keyword_records records = read_all("#\n");
  ASSERT_EQ(records.status, read_status::ok);
  EXPECT_EQ(records.count, 0u);
  EXPECT_STREQ(records.record_block.get(), "");
}

struct too_long_case {
  const char* name;
  std::string input;
  unsigned long line_number;
};

class TooLong : public testing::TestWithParam<too_long_case> {};

TEST_P(TooLong, NamesTheLineAndKeepsNothing) {
  const keyword_records records = read_all(GetParam().input);
  EXPECT_EQ(records.status, read_status::line_too_long);
  EXPECT_EQ(records.line_number, GetParam().line_number);
  EXPECT_EQ(records.record_block, nullptr);
  EXPECT_EQ(records.count, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, TooLong,
    testing::Values(
        too_long_case{"SixtyThreeBytesAndLineFeed", std::string(63, 'k') + "\n",
                      1},
        too_long_case{"SixtyFourBytesWithoutLineFeed", std::string(64, 'k'), 1},
        too_long_case{"CountsCommentAndEmptyLines",
                      "a\n# c\n\n" + std::string(64, 'k') + "\n", 4},
        too_long_case{"CountsBytesAfterNul",
                      "ab\0"s + std::string(61, 'k') + "\n", 1},
        too_long_case{"FarBeyondTheLineBuffer", "k\n" + std::string(10000, 'k'),
                      2}),
    [](const auto& info) { return std::string(info.param.name); });

// A stream that hands out `bytes` a few at a time, then fails with EIO on
// call number `failing_call` (counting from 0).
struct failing_source {
  std::string bytes;
  std::size_t offset = 0;
  int calls = 0;
  int failing_call = 0;
};

ssize_t read_failing(void* cookie, char* buffer, std::size_t size) {
  auto* source = static_cast<failing_source*>(cookie);
  if (source->calls++ == source->failing_call) {
    errno = EIO;
    return -1;
  }
  const std::size_t n =
      std::min<std::size_t>({size, 5, source->bytes.size() - source->offset});
  std::memcpy(buffer, source->bytes.data() + source->offset, n);
  source->offset += n;
  return static_cast<ssize_t>(n);
}

TEST(Reader, ReadErrorIsReportedWhereverItStrikes) {
  for (int failing_call : {0, 1, 3}) {
    failing_source source{"alpha\nbeta\ngamma\ndelta\n", 0, 0, failing_call};
    cookie_io_functions_t functions{read_failing, nullptr, nullptr, nullptr};
    std::FILE* stream = fopencookie(&source, "r", functions);
    ASSERT_NE(stream, nullptr);
    const keyword_records records = read_keywords(stream);
    EXPECT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(records.status, read_status::read_error)
        << "call " << failing_call;
    EXPECT_EQ(records.record_block, nullptr);
  }
}

}  // namespace
