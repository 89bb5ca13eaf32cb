// Replays the fuzz corpus and the kept regression inputs through the oracle,
// and shows that the oracle rejects runs that are wrong in each way it
// checks, and accepts the odd cases that are right.

#include "oracle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "messages.h"
#include "scratch_dir.h"

namespace {

using namespace std::string_literals;

class Replay : public testing::TestWithParam<const char*> {};

TEST_P(Replay, EveryInputPassesTheOracle) {
  const std::filesystem::path dir =
      std::filesystem::path(KEYSORT_FUZZ_DIR) / GetParam();
  std::size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    EXPECT_EQ(check_pipeline(read_file(entry.path())), "") << entry.path();
    ++replayed;
  }
  EXPECT_GT(replayed, 0u) << "nothing to replay in " << dir;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, testing::Values("corpus", "regressions"),
                         [](const auto& info) {
                           return std::string(info.param);
                         });

struct judged_run {
  const char* name;
  std::string input;
  pipeline_run run;
  pipeline_run rerun;
  std::string failure;  // what check_run must say; empty when it must pass
};

void PrintTo(const judged_run& judged, std::ostream* out) {
  *out << judged.name;
}

class Judges : public testing::TestWithParam<judged_run> {};

TEST_P(Judges, TellsWhatIsWrong) {
  const judged_run& judged = GetParam();
  const std::string failure = check_run(judged.input, judged.run, judged.rerun);
  if (judged.failure.empty()) {
    EXPECT_EQ(failure, "");
  } else {
    EXPECT_NE(failure.find(judged.failure), std::string::npos) << failure;
  }
}

const std::string LONG_LINE = std::string(63, 'k') + "\n";
const std::string TOO_LONG_ON_LINE_2 = too_long_message(2, PIPELINE_FILE_NAME);

INSTANTIATE_TEST_SUITE_P(
    Oracle, Judges,
    testing::Values(
        judged_run{"Sorted", "b\na\n", {0, "a\nb\n"}, {0, "a\nb\n"}, ""},
        judged_run{"DroppedRecord",
                   "b\na\n",
                   {0, "a\n"},
                   {0, "a\n"},
                   "exactly the kept records"},
        judged_run{"DuplicatedRecord",
                   "b\na\n",
                   {0, "a\nb\nb\n"},
                   {0, "a\nb\nb\n"},
                   "exactly the kept records"},
        judged_run{"SharedLine",
                   "b\na",
                   {0, "ab\n"},
                   {0, "ab\n"},
                   "exactly the kept records"},
        judged_run{"OutOfOrder",
                   "a\nb\n",
                   {0, "b\na\n"},
                   {0, "a\nb\n"},
                   "out of keyword order"},
        judged_run{"LineFeedTakesPart",
                   "key\nkey\t\n",
                   {0, "key\nkey\t\n"},
                   {0, "key\t\nkey\n"},
                   "out of keyword order"},
        judged_run{"CommentKept",
                   "#c\na\n",
                   {0, "#c\na\n"},
                   {0, "a\n"},
                   "comment line"},
        judged_run{"EmptyLineKept",
                   "\na\n",
                   {0, "\na\n"},
                   {0, "a\n"},
                   "empty output lines"},
        judged_run{"TooLongMissed",
                   "a\n" + LONG_LINE,
                   {0, "a\n" + LONG_LINE},
                   {1, TOO_LONG_ON_LINE_2},
                   "too long"},
        judged_run{"TooLongOnTheWrongLine",
                   "a\n" + LONG_LINE,
                   {1, too_long_message(1, PIPELINE_FILE_NAME)},
                   {},
                   "line 2 is too long"},
        judged_run{"TooLongReported",
                   "a\n" + LONG_LINE,
                   {1, TOO_LONG_ON_LINE_2},
                   {},
                   ""},
        judged_run{"FailureWhereItSorts",
                   std::string(62, 'k') + "\n",
                   {1, TOO_LONG_ON_LINE_2},
                   {},
                   "status 1 for a file that sorts"},
        judged_run{"SortingAgainChangesIt",
                   "b\na\n",
                   {0, "a\nb\n"},
                   {0, "b\na\n"},
                   "sorting the output again"},
        // A record cut at a NUL gets a line feed that moves it in the order
        // of the second run, so the two runs rightly differ.
        judged_run{"NulCutRecordMayMove",
                   "ab\0\nab\t\n"s,
                   {0, "ab\nab\t\n"},
                   {0, "ab\t\nab\n"},
                   ""},
        judged_run{"EmptyRecordIsAnEmptyLine",
                   "\0\na\n"s,
                   {0, "\na\n"},
                   {0, "a\n"},
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
