// Runs the built keysort as a separate process and checks what it writes and
// the status it exits with, on every platform; what only one platform does
// is tested in end_to_end_posix_test.cc and end_to_end_windows_test.cc.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "byte_order_marks.h"
#include "keysort_process.h"
#include "memory_checkers.h"
#include "messages.h"
#include "named_cases.h"
#include "scratch_dir.h"
#include "sort_cases.h"

namespace {

using namespace std::string_literals;
using ::PrintTo;

TEST_F(Keysort, MissingOrEmptyArgumentPrintsUsageWithTheInvocationName) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{""},
        std::vector<std::string>{"", "x"}}) {
    const run_result result = run({.args = args});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, as_written(usage_message(keysort_path())));
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Keysort, UsageShowsTheNameAsInvoked) {
  if (under_valgrind()) GTEST_SKIP() << "valgrind passes a name of its own";
  const run_result renamed = run({.program = "some/dir/ks"});
  EXPECT_EQ(renamed.out, as_written(usage_message("some/dir/ks")));
}

TEST_F(Keysort, UnopenableFileOrDirectoryPrintsOpenError) {
  for (const std::string& name : {(dir() / "missing").string(), dir().string(),
                                  "no such dir/%s \"quoted\""s}) {
    const run_result result = run({.args = {name}});
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.out, as_written(open_error_message(name)));
    EXPECT_EQ(result.err, "");
  }
}

class Sorts : public Keysort, public testing::WithParamInterface<sort_case> {};

TEST_P(Sorts, WritesKeptLinesInByteOrder) {
  const run_result result =
      run({.args = {write_file("keywords", GetParam().input)}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, as_written(GetParam().output));
  EXPECT_EQ(result.err, "");
}

// An editor may save UTF-8 with its byte-order mark in front, which is then
// no part of the first line, whatever that line is.
TEST_P(Sorts, SortsTheSameBehindAUtf8Mark) {
  const run_result result =
      run({.args = {write_file("keywords", UTF8_MARK + GetParam().input)}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, as_written(GetParam().output));
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Keysort, Sorts, testing::ValuesIn(SORT_CASES),
                         case_name());

// b and a, each on a line of its own with CR LF, in UTF-16 as Windows
// PowerShell 5.1 writes it with `>`, and in the other byte order.
TEST_F(Keysort, Utf16FileIsRefusedWithItsMessage) {
  for (const std::string& input : {"\xFF\xFE"
                                   "b\0\r\0\n\0a\0\r\0\n\0"s,
                                   "\xFE\xFF\0b\0\r\0\n\0a\0\r\0\n"s}) {
    const std::string name = write_file("keywords", input);
    const run_result result = run({.args = {name}});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, as_written(utf16_message(name)));
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Keysort, ArgumentsAfterTheFirstAreIgnored) {
  const run_result result = run({.args = {write_file("keywords", "b\na\n"),
                                          (dir() / "missing").string()}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, as_written("a\nb\n"));
}

TEST_F(Keysort, TooLongLineStopsTheRunWithItsLineNumber) {
  const std::string name = write_file(
      "keywords", "a\n# comment\n\n" + std::string(63, 'k') + "\nb\n");
  const run_result result = run({.args = {name}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, as_written(too_long_message(4, name)));
  EXPECT_EQ(result.err, "");
}

TEST_F(Keysort, TooLongFirstLineBehindAUtf8MarkIsLineOne) {
  const std::string name =
      write_file("keywords", UTF8_MARK + std::string(63, 'k') + "\nb\n");
  const run_result result = run({.args = {name}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, as_written(too_long_message(1, name)));
  EXPECT_EQ(result.err, "");
}

TEST_F(Keysort, FailedWriteOfTheSortedListIsReported) {
  const std::string name = write_file("keywords", "b\na\n");
  for (output_target target : {output_target::failing, output_target::closed}) {
    const run_result result = run({.args = {name}, .output = target});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, as_written(write_error_message()));
  }
}

// A message whose own write fails, to an output that refuses every write
// or to none at all: it is not the sorted list, so no other message says
// so, but the run still fails, and nothing is written anywhere, neither on
// standard error nor in the keywords file.
enum class message_argument { none, missing_file, keywords_file };

struct unwritable_message_case {
  const char* name;
  message_argument argument;
  std::string file;  // the keywords file's bytes, for keywords_file
};

class FailedWriteOfAMessage
    : public Keysort,
      public testing::WithParamInterface<unwritable_message_case> {};

TEST_P(FailedWriteOfAMessage, StillFailsAndWritesNothing) {
  std::vector<std::string> args;
  std::string name;
  switch (GetParam().argument) {
    case message_argument::none:
      break;
    case message_argument::missing_file:
      args = {(dir() / "missing.txt").string()};
      break;
    case message_argument::keywords_file:
      name = write_file("keywords", GetParam().file);
      args = {name};
      break;
  }
  for (output_target target : {output_target::failing, output_target::closed}) {
    const run_result result = run({.args = args, .output = target});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
    if (!name.empty()) {
      EXPECT_EQ(read_file(name), GetParam().file);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keysort, FailedWriteOfAMessage,
    testing::Values(
        unwritable_message_case{"Usage", message_argument::none, ""},
        unwritable_message_case{"OpenError", message_argument::missing_file,
                                ""},
        unwritable_message_case{"TooLong", message_argument::keywords_file,
                                "b\n" + std::string(63, 'k') + "\na\n"},
        unwritable_message_case{"Utf16", message_argument::keywords_file,
                                "\xFF\xFE"
                                "b\0\n\0"s}),
    case_name());

}  // namespace
