// What the reader does with a stream that only a POSIX system lets a test
// make: one whose reads below the C library bring a byte or two at a time,
// as a pipe may at first. The first bytes of the file must decide how it is
// read however they arrive.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "fault_streams.h"
#include "keyword_reader.h"
#include "named_cases.h"

namespace {

using ::PrintTo;

using namespace std::string_literals;

struct start_case {
  const char* name;
  std::string input;
  read_status status;
  std::vector<std::string> records;
};

class FileStart : public testing::TestWithParam<start_case> {};

TEST_P(FileStart, DecidesHoweverFewBytesEachReadBrings) {
  for (std::size_t chunk : {1, 2, 3}) {
    byte_source source{.bytes = GetParam().input, .chunk = chunk};
    std::FILE* stream = open_source(source);
    ASSERT_NE(stream, nullptr);
    const keyword_records records = read_keywords(stream);
    EXPECT_EQ(std::fclose(stream), 0);
    ASSERT_EQ(records.status, GetParam().status) << "chunk " << chunk;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < records.count; ++i) {
      texts.emplace_back(records.record_block.get() + SLOT_SIZE * i);
    }
    EXPECT_EQ(texts, GetParam().records) << "chunk " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reader, FileStart,
    testing::Values(
        start_case{"Utf8MarkBeforeAKeyword",
                   "\xEF\xBB\xBF"
                   "pear\napple\n",
                   read_status::ok,
                   {"pear\n", "apple\n"}},
        start_case{"Utf8MarkBeforeAComment",
                   "\xEF\xBB\xBF# c\nk\n",
                   read_status::ok,
                   {"k\n"}},
        start_case{
            "PartOfAUtf8Mark", "\xEF\xBBx\n", read_status::ok, {"\xEF\xBBx\n"}},
        start_case{"Utf16LittleEndian",
                   "\xFF\xFE"
                   "b\0\n\0"s,
                   read_status::utf16_text,
                   {}},
        start_case{
            "Utf16BigEndian", "\xFE\xFF\0b\0\n"s, read_status::utf16_text, {}},
        start_case{
            "OneByteOfAUtf16Mark", "\xFFx\n", read_status::ok, {"\xFFx\n"}}),
    case_name());

}  // namespace
