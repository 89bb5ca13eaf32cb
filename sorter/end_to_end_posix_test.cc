// What the built keysort does that only a POSIX system lets a test see:
// read errors and special files, limits on memory, stack, files and
// descriptors, system calls made to fail under strace, and the signals.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "keysort_process.h"
#include "keyword_sets.h"
#include "keyword_writer.h"
#include "memory_checkers.h"
#include "messages.h"
#include "named_cases.h"
#include "output_order.h"
#include "sort_cases.h"

namespace {

using ::PrintTo;

using namespace std::string_literals;

// Where strace is, or empty when it is not installed.
std::string strace_path() {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    const std::filesystem::path path = std::filesystem::path(dir) / "strace";
    if (access(path.c_str(), X_OK) == 0) return path.string();
  }
  return "";
}

// Why a test cannot run keysort under strace here, or null when it can.
const char* why_not_under_strace() {
  if (strace_path().empty()) return "needs strace";
  if (built_with_sanitizers() || under_valgrind()) {
    return "memory checkers cannot run under strace";
  }
  return nullptr;
}

// Two million keywords, whose records need 128 MiB of slots, twice
// MEMORY_LIMIT.
constexpr std::uint64_t MEMORY_LIMIT = 64u << 20;

std::string keywords_beyond_the_memory_limit() {
  return keywords_file_of(
      keyword_set(keyword_set_shape{.group_sizes = {2'000'000},
                                    .tails = tail_kind::few_kinds,
                                    .tail_length = 1,
                                    .distinct_tails = 1}));
}

// The text stream of a POSIX system hands over every byte as it is, so a
// keywords file written on Windows, its lines ended by CR LF, is read as
// it is on disk: each CR is the last byte of its keyword, which sorts and
// is written with it, and counts towards the 63 bytes; a line of CR LF
// alone is a keyword of one CR, which sorts before every keyword that
// starts with a blank or a printable byte, and after one that starts with
// a tab.
class WindowsLineEnds : public Keysort,
                        public testing::WithParamInterface<sort_case> {};

TEST_P(WindowsLineEnds, KeepEachCarriageReturnInItsKeyword) {
  const run_result result =
      run({.args = {write_file("keywords", GetParam().input)}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, GetParam().output);
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Keysort, WindowsLineEnds,
    testing::Values(
        sort_case{"CarriageReturnsPassUnchanged", "b\r\na\r\n\r\n",
                  "\r\na\r\nb\r\n"},
        sort_case{"LineOfOnlyCarriageReturnSortsBeforeBlanksAndPrintables",
                  "~\r\n!\r\n\r\n a\r\nA\r\n\tt\r\n",
                  "\tt\r\n\r\n a\r\n!\r\nA\r\n~\r\n"},
        sort_case{"SixtyOneBytesAndCarriageReturnLineFeedFit",
                  std::string(61, 'k') + "\r\na\r\n",
                  "a\r\n" + std::string(61, 'k') + "\r\n"}),
    case_name());

TEST_F(Keysort, SixtyTwoBytesAndCarriageReturnLineFeedAreTooLong) {
  const std::string name =
      write_file("keywords", "a\r\n" + std::string(62, 'k') + "\r\nb\r\n");
  const run_result result = run({.args = {name}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, too_long_message(2, name));
  EXPECT_EQ(result.err, "");
}

TEST_F(Keysort, ReadErrorIsNotPassedOffAsSuccess) {
  // Offset 0 of a process's own memory is never mapped: the first read fails.
  const run_result result = run({.args = {"/proc/self/mem"}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, read_error_message("/proc/self/mem"));
  EXPECT_EQ(result.err, "");
}

TEST_F(Keysort, ReadsInputThatCannotSeek) {
  const run_result result = run(
      {.args = {"/dev/stdin"}, .posix = {.piped_input = "# piped\nb\n\na\n"}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "a\nb\n");
}

// Through a pipe, which cannot seek, the marks at the start decide as they
// do in a file.
TEST_F(Keysort, ByteOrderMarksCountInInputThatCannotSeek) {
  const run_result marked =
      run({.args = {"/dev/stdin"},
           .posix = {.piped_input = "\xEF\xBB\xBF# piped\nb\n\na\n"}});
  EXPECT_EQ(marked.status, 0);
  EXPECT_EQ(marked.out, "a\nb\n");
  const run_result utf16 = run({.args = {"/dev/stdin"},
                                .posix = {.piped_input = "\xFF\xFE"
                                                         "b\0\n\0a\0\n\0"s}});
  EXPECT_EQ(utf16.status, 1);
  EXPECT_EQ(utf16.out, utf16_message("/dev/stdin"));
  EXPECT_EQ(utf16.err, "");
}

TEST_F(Keysort, RunningOutOfMemoryPrintsOnlyTheMessage) {
  if (built_with_sanitizers() || under_valgrind()) {
    GTEST_SKIP() << "memory checkers reserve more address space than the limit";
  }
  const std::string name =
      write_file("keywords", keywords_beyond_the_memory_limit());
  const run_result result =
      run({.args = {name}, .posix = {.address_space_limit = MEMORY_LIMIT}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, memory_message(name));
  EXPECT_EQ(result.err, "");
}

// The messages that only a POSIX system lets a test bring about, to
// /dev/full and to no standard output at all, as end_to_end_test.cc has the
// others: the run fails and writes nothing anywhere.
TEST_F(Keysort, FailedWriteOfAReadOrMemoryMessageWritesNothing) {
  // Memory checkers reserve more address space than the limit.
  const bool limits_memory = !built_with_sanitizers() && !under_valgrind();
  const std::string large =
      limits_memory ? write_file("keywords", keywords_beyond_the_memory_limit())
                    : "";
  for (output_target target : {output_target::failing, output_target::closed}) {
    const run_result unread =
        run({.args = {"/proc/self/mem"}, .output = target});
    EXPECT_EQ(unread.status, 1);
    EXPECT_EQ(unread.err, "");
    if (!limits_memory) continue;
    const run_result no_memory =
        run({.args = {large},
             .output = target,
             .posix = {.address_space_limit = MEMORY_LIMIT}});
    EXPECT_EQ(no_memory.status, 1);
    EXPECT_EQ(no_memory.err, "");
  }
}

// An open that fails, made to fail by strace with the given error: memory that
// runs out while the file is opened is memory, not the file; access refused is
// the open error, as root meets it too (on a network file system, say).
struct failed_open_case {
  const char* name;
  const char* error;
  std::string (*message)(const std::string& name, const std::string& line_end);
};

class FailedOpen : public Keysort,
                   public testing::WithParamInterface<failed_open_case> {};

TEST_P(FailedOpen, PrintsItsMessage) {
  if (const char* why = why_not_under_strace()) GTEST_SKIP() << why;
  const std::string name = write_file("keywords", "b\na\n");
  const run_result result = run(
      {.args = {name},
       .posix = {.strace_args = {
                     strace_path(), "-o", "/dev/null", "-P", name, "-e",
                     std::string("inject=openat:error=") + GetParam().error}}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, GetParam().message(name, "\n"));
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Keysort, FailedOpen,
    testing::Values(failed_open_case{"NoMemoryIsNoMemory", "ENOMEM",
                                     memory_message},
                    failed_open_case{"AccessRefusedIsTheOpenError", "EACCES",
                                     open_error_message}),
    case_name());

// A write that fails once, as to a disk full for a moment, must end the
// output there: what reached it is a prefix of the sorted keywords, whole
// pieces, never a list with a piece missing from its middle.
TEST_F(Keysort, AWriteThatFailsOnceEndsTheOutput) {
  if (const char* why = why_not_under_strace()) GTEST_SKIP() << why;
  const std::string name =
      write_file("keywords", keywords_file_of(keyword_set(long_list(20'000))));
  const std::string full = run({.args = {name}}).out;
  const std::size_t pieces =
      (full.size() + OUTPUT_PIECE_SIZE - 1) / OUTPUT_PIECE_SIZE;
  ASSERT_GE(pieces, 3u);
  for (std::size_t failing : {std::size_t{1}, pieces / 2, pieces}) {
    const run_result result =
        run({.args = {name},
             .posix = {.strace_args = {strace_path(), "-o", "/dev/null", "-e",
                                       "inject=write:error=ENOSPC:when=" +
                                           std::to_string(failing)}}});
    EXPECT_EQ(result.status, 1) << "write " << failing;
    EXPECT_EQ(result.err, write_error_message()) << "write " << failing;
    EXPECT_EQ(result.out, full.substr(0, (failing - 1) * OUTPUT_PIECE_SIZE))
        << "write " << failing;
  }
}

// A file with no keyword leaves nothing to write, so /dev/full refuses no
// write and the run succeeds; with no standard output at all, closing it
// fails, and the run reports it as a failed write of the sorted keywords.
TEST_F(Keysort, ClosedOutputFailsEvenWithNothingToWrite) {
  for (const std::string& bytes : {""s, "# comment\n\n# another\n"s}) {
    const std::string name = write_file("keywords", bytes);
    const run_result full =
        run({.args = {name}, .output = output_target::failing});
    EXPECT_EQ(full.status, 0);
    EXPECT_EQ(full.err, "");
    const run_result closed =
        run({.args = {name}, .output = output_target::closed});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, write_error_message());
  }
}

TEST_F(Keysort, FileSizeLimitIsAFailedWrite) {
  const std::string name =
      write_file("keywords", keywords_file_of(keyword_set(long_list(5'000))));
  const std::string full = run({.args = {name}}).out;
  constexpr std::uint64_t LIMIT = 100'000;
  ASSERT_GT(full.size(), LIMIT);
  const run_result result =
      run({.args = {name}, .posix = {.file_size_limit = LIMIT}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, write_error_message());
  EXPECT_LE(result.out.size(), LIMIT);
  EXPECT_EQ(result.out, full.substr(0, result.out.size()));
}

// Nothing large lives on the stack, and how deep the sort goes does not
// depend on the stack, so the smallest stack a program is likely to get will
// do, for the inputs that make the sort go deepest too: texts that are
// prefixes of one another, parted one byte at a time, in rising runs and at
// random, texts that share a long stem before they part, and a trie that
// keeps a group waiting under every byte at every depth; and a long list.
TEST_F(Keysort, SortsWithASmallStack) {
  const keyword_set_shape prefixes = {.group_sizes = {70'000},
                                      .tails = tail_kind::prefixes,
                                      .tail_length = LONGEST_TEXT,
                                      .seed = 5};
  keyword_set_shape prefixes_rising = prefixes;
  prefixes_rising.group_sizes = {1'000};
  prefixes_rising.tail_order = order::rising_runs;
  prefixes_rising.order_parameter = LONGEST_TEXT;
  // Pairs under 250 bytes at each of the 61 depths a line has room for.
  constexpr std::size_t BUCKETS = 250;
  for (const keyword_set_shape& shape :
       {prefixes_rising, prefixes,
        keyword_set_shape{
            .stem_length = 55, .group_sizes = {70'000}, .tail_length = 7},
        keyword_set_shape{.group_sizes = {2 * BUCKETS * (LONGEST_TEXT - 1)},
        .tails = tail_kind::trie_under_least,
        .distinct_tails = BUCKETS},
        long_list(5'000)}) {
    const std::vector<std::string> lines = keyword_set(shape);
    const std::string name = write_file("keywords", keywords_file_of(lines));
    const run_result result =
        run({.args = {name}, .posix = {.stack_limit = 64u << 10}});
    EXPECT_EQ(result.status, 0) << describe(shape);
    EXPECT_TRUE(result.out == expected_output(lines)) << describe(shape);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Keysort, UnreadableFilePrintsOpenError) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  const std::string name = write_file("keywords", "b\na\n");
  ASSERT_EQ(chmod(name.c_str(), 0), 0);
  const run_result result = run({.args = {name}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, open_error_message(name));
  EXPECT_EQ(result.err, "");
}

// With only the three standard descriptors, a program linked dynamically
// cannot start, as its loader needs a fourth to open the libraries; a static
// one starts and cannot open the file. Either way it must not pass for a
// success. With four it must need no more.
TEST_F(Keysort, NeedsOneDescriptorBeyondTheStandardThree) {
  if (under_valgrind()) GTEST_SKIP() << "valgrind needs descriptors of its own";
  const std::string name = write_file("keywords", "b\na\n");
  const run_result starved =
      run({.args = {name}, .posix = {.open_files_limit = 3}});
  EXPECT_NE(starved.status, 0);
  if (!starved.out.empty()) {
    EXPECT_EQ(starved.out, open_error_message(name));
  }

  const run_result enough =
      run({.args = {name}, .posix = {.open_files_limit = 4}});
  EXPECT_EQ(enough.status, 0);
  EXPECT_EQ(enough.out, "a\nb\n");
  EXPECT_EQ(enough.err, "");
}

// The output is far more than a pipe holds, so the run is still writing when
// its reader goes away.
TEST_F(Keysort, ReaderClosingThePipeEarlyEndsTheRun) {
  const std::string name =
      write_file("keywords", keywords_file_of(keyword_set(long_list(2'000))));

  const run_result killed =
      run({.args = {name}, .output = output_target::reader_gone});
  EXPECT_EQ(killed.status, 128 + SIGPIPE);
  EXPECT_EQ(killed.err, "");

  const run_result ignoring = run({.args = {name},
                                   .output = output_target::reader_gone,
                                   .posix = {.ignore_sigpipe = true}});
  EXPECT_EQ(ignoring.status, 1);
  EXPECT_EQ(ignoring.err, write_error_message());
}

}  // namespace
