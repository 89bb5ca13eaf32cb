// Replays the fuzz corpus and the kept regression inputs through the oracle;
// shows that the model of the output gives each output of the shared table
// of sorts, and that the oracle rejects runs that are wrong in each way a
// run can be, and accepts the odd cases that are right.

#include "oracle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "byte_order_marks.h"
#include "messages.h"
#include "named_cases.h"
#include "scratch_dir.h"
#include "sort_cases.h"

namespace {

using namespace std::string_literals;
using ::PrintTo;

class Replay : public testing::TestWithParam<const char*> {};

// Each file directly in the directory is run through the pipeline and judged. EXPECT_EQ lets the
// loop go on after a failure, so one run of the test names every input that fails.
TEST_P(Replay, EveryInputPassesTheOracle) {
  const std::filesystem::path dir =
      std::filesystem::path(KEYSORT_FUZZ_DIR) / GetParam();
  std::size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    EXPECT_EQ(check_pipeline(read_file(entry.path())), "") << entry.path();
    ++replayed;
  }
  // An empty directory would otherwise pass without a single input having been checked.
  EXPECT_GT(replayed, 0u) << "nothing to replay in " << dir;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, testing::Values("corpus", "regressions"),
                         [](const auto& info) {
                           // The parameter is a plain string without a `name` member, so case_name
                           // does not accept it and the directory's name serves as the test's
                           // name.
                           return std::string(info.param);
                         });

// The model and the hand-written table are written apart; each holds the
// other to the rules.
class Model : public testing::TestWithParam<sort_case> {};

// The tool is not run here: the table's input goes through split_reference and expected_output
// alone, so a failure points at the reference, the model or the table.
TEST_P(Model, GivesTheOutputOfTheTableOfSorts) {
  EXPECT_EQ(expected_output(split_reference(GetParam().input).records),
            GetParam().output);
}

// The mark has to be gone before the lines are split. Left in place, it would become part of the
// first record and change both its bytes and its place in the order.
TEST_P(Model, GivesTheSameOutputBehindAUtf8Mark) {
  EXPECT_EQ(
      expected_output(split_reference(UTF8_MARK + GetParam().input).records),
      GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(Oracle, Model, testing::ValuesIn(SORT_CASES),
                         case_name());

// A run made up by hand and the verdict it should get. `input` is a std::string so that it can
// hold NUL bytes, and case_name reads `name`.
struct judged_run {
  const char* name;
  std::string input;
  pipeline_run run;
  bool right;
};

class Judges : public testing::TestWithParam<judged_run> {};

// check_run is called directly on the made-up run, so the oracle is tested without the tool. For a
// wrong run any non-empty text will do; its wording is not compared.
TEST_P(Judges, TellsARightRunFromAWrongOne) {
  const judged_run& judged = GetParam();
  const std::string failure = check_run(judged.input, judged.run);
  if (judged.right) {
    EXPECT_EQ(failure, "");
  } else {
    EXPECT_NE(failure, "");
  }
}

// 64 bytes with its line feed, one more than a kept line may have.
const std::string LONG_LINE = std::string(63, 'k') + "\n";
const std::string TOO_LONG_ON_LINE_2 = too_long_message(2, PIPELINE_FILE_NAME);
// The literal is in two pieces because a hex escape takes in all hex digits that follow, and the
// `b` would be read as part of \xFE. The suffix s applies to the joined literal and keeps the NUL
// bytes, where a conversion from a plain char pointer would stop at the first.
const std::string UTF16_TEXT =
    "\xFF\xFE"
    "b\0\n\0a\0\n\0"s;
const std::string UTF16_REFUSED = utf16_message(PIPELINE_FILE_NAME);

// Some verdicts rest on single bytes. In LineFeedTakesPart the tab (0x09) sorts before the line
// feed (0x0a), so "key\t\n" should come first. In NulCutRecordGetsALineFeed the first line is cut
// to "ab", which sorts before "ab\t\n" as its prefix and gains a line feed because a record
// follows. In SixtyTwoBytesBehindAUtf8MarkTooLong the line is 63 bytes once the mark is dropped,
// so refusing it is wrong. In Utf8MarkOnALaterLineDropped the mark belongs to the record, whose
// first byte 0xEF sorts it after "b\n".
INSTANTIATE_TEST_SUITE_P(
    Oracle, Judges,
    testing::Values(
        judged_run{"Sorted", "b\na\n", {0, "a\nb\n"}, true},
        judged_run{"WrongStatus", "b\na\n", {1, "a\nb\n"}, false},
        judged_run{"DroppedRecord", "b\na\n", {0, "a\n"}, false},
        judged_run{"DuplicatedRecord", "b\na\n", {0, "a\nb\nb\n"}, false},
        judged_run{"SharedLine", "b\na", {0, "ab\n"}, false},
        judged_run{"LineFeedAfterTheLast", "a\nb", {0, "a\nb\n"}, false},
        judged_run{"OutOfOrder", "a\nb\n", {0, "b\na\n"}, false},
        judged_run{
            "LineFeedTakesPart", "key\nkey\t\n", {0, "key\nkey\t\n"}, false},
        judged_run{"CommentKept", "#c\na\n", {0, "#c\na\n"}, false},
        judged_run{"EmptyLineKept", "\na\n", {0, "\na\n"}, false},
        judged_run{
            "TooLongMissed", "a\n" + LONG_LINE, {0, "a\n" + LONG_LINE}, false},
        judged_run{"TooLongOnTheWrongLine",
                   "a\n" + LONG_LINE,
                   {1, too_long_message(1, PIPELINE_FILE_NAME)},
                   false},
        judged_run{"TooLongReported",
                   "a\n" + LONG_LINE,
                   {1, TOO_LONG_ON_LINE_2},
                   true},
        judged_run{"FailureWhereItSorts",
                   std::string(62, 'k') + "\n",
                   {1, TOO_LONG_ON_LINE_2},
                   false},
        judged_run{"NulCutRecordGetsALineFeed",
                   "ab\0cd\nab\t\n"s,
                   {0, "ab\nab\t\n"},
                   true},
        judged_run{"EmptyRecordIsAnEmptyLine", "\0\na\n"s, {0, "\na\n"}, true},
        judged_run{"Utf16Refused", UTF16_TEXT, {1, UTF16_REFUSED}, true},
        judged_run{"BigEndianUtf16Refused",
                   "\xFE\xFF\0b\0\n"s,
                   {1, UTF16_REFUSED},
                   true},
        judged_run{"Utf16SortedAsBytes", UTF16_TEXT, {0, "\0\n\0\n"s}, false},
        judged_run{"Utf16RefusedWithStatusZero",
                   UTF16_TEXT,
                   {0, UTF16_REFUSED},
                   false},
        judged_run{
            "OneByteOfAUtf16MarkRefused", "\xFF\n", {1, UTF16_REFUSED}, false},
        judged_run{"Utf16MarkBehindAUtf8MarkRefused",
                   UTF8_MARK + "\xFF\xFE\n",
                   {1, UTF16_REFUSED},
                   false},
        judged_run{
            "Utf8MarkDropped", UTF8_MARK + "b\na\n", {0, "a\nb\n"}, true},
        judged_run{"Utf8MarkKept",
                   UTF8_MARK + "b\na\n",
                   {0, "a\n" + UTF8_MARK + "b\n"},
                   false},
        judged_run{"Utf8MarkOnALaterLineDropped",
                   "b\n" + UTF8_MARK + "a\n",
                   {0, "a\nb\n"},
                   false},
        judged_run{"TooLongBehindAUtf8MarkOnLineOne",
                   UTF8_MARK + LONG_LINE,
                   {1, too_long_message(1, PIPELINE_FILE_NAME)},
                   true},
        judged_run{"SixtyTwoBytesBehindAUtf8MarkTooLong",
                   UTF8_MARK + std::string(62, 'k') + "\n",
                   {1, too_long_message(1, PIPELINE_FILE_NAME)},
                   false}),
    case_name());

}  // namespace
