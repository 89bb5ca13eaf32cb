// Runs the built keysort as a separate process and checks what it writes and
// the status it exits with.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "keysort.h"
#include "memory_checkers.h"
#include "messages.h"
#include "scratch_dir.h"

namespace {

using namespace std::string_literals;

// Keywords in scrambled order whose sorted output fills several pieces.
std::string many_keywords(int count) {
  std::string keywords;
  for (int i = 0; i < count; ++i) {
    keywords += "keyword " + std::to_string(i * 7919 % count) +
                " of a file that sorts to several pieces\n";
  }
  return keywords;
}

// pipe_closed_early: a pipe whose reader takes a few bytes and then closes it.
enum class output_target { captured, dev_full, closed, pipe_closed_early };

struct run_options {
  std::vector<std::string> args{};
  std::string program = KEYSORT_BINARY;  // as the process will see it
  output_target output = output_target::captured;
  std::string piped_input{};  // standard input; /dev/null when empty
  rlim_t address_space_limit = RLIM_INFINITY;
  rlim_t open_files_limit = RLIM_INFINITY;
  rlim_t stack_limit = RLIM_INFINITY;
  rlim_t file_size_limit = RLIM_INFINITY;
  bool ignore_sigpipe = false;
  // When set, keysort runs under strace with these arguments before its own,
  // so that a system call of its can be made to fail.
  std::vector<std::string> strace_args{};
};

struct run_result {
  int status = -1;
  std::string out;
  std::string err;
};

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

class Keysort : public testing::Test {
 protected:
  std::string write_file(const std::string& name, const std::string& bytes) {
    return scratch_.write_file(name, bytes);
  }

  run_result run(const run_options& options) {
    const std::string out_path = (dir_ / "stdout").string();
    const std::string err_path = (dir_ / "stderr").string();
    int input_pipe[2] = {-1, -1};
    if (!options.piped_input.empty()) {
      EXPECT_EQ(pipe(input_pipe), 0);
      EXPECT_LT(options.piped_input.size(), 65536u) << "must fit the pipe";
      EXPECT_EQ(write(input_pipe[1], options.piped_input.data(),
                      options.piped_input.size()),
                static_cast<ssize_t>(options.piped_input.size()));
      close(input_pipe[1]);
    }
    const std::string strace = strace_path();
    std::vector<char*> argv;
    if (!options.strace_args.empty()) {
      argv.push_back(const_cast<char*>(strace.c_str()));
      for (const std::string& arg : options.strace_args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
      }
    }
    argv.push_back(const_cast<char*>(options.program.c_str()));
    for (const std::string& arg : options.args) {
      argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    int output_pipe[2] = {-1, -1};
    if (options.output == output_target::pipe_closed_early) {
      EXPECT_EQ(pipe(output_pipe), 0);
    }

    EXPECT_EQ(std::fflush(nullptr), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      const int in =
          input_pipe[0] >= 0 ? input_pipe[0] : open("/dev/null", O_RDONLY);
      dup2(in, STDIN_FILENO);
      // Standard error first, so that a closed standard output stays closed.
      dup2(open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
           STDERR_FILENO);
      switch (options.output) {
        case output_target::captured:
          dup2(open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
               STDOUT_FILENO);
          break;
        case output_target::dev_full:
          dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
          break;
        case output_target::closed:
          close(STDOUT_FILENO);
          break;
        case output_target::pipe_closed_early:
          dup2(output_pipe[1], STDOUT_FILENO);
          close(output_pipe[0]);
          close(output_pipe[1]);
          break;
      }
      if (signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL) ==
          SIG_ERR) {
        _exit(127);
      }
      if (options.address_space_limit != RLIM_INFINITY) {
        const rlimit limit{options.address_space_limit,
                           options.address_space_limit};
        setrlimit(RLIMIT_AS, &limit);
      }
      if (options.open_files_limit != RLIM_INFINITY) {
        close_range(3, ~0U, 0);  // the descriptors opened above included
        const rlimit limit{options.open_files_limit, options.open_files_limit};
        setrlimit(RLIMIT_NOFILE, &limit);
      }
      if (options.stack_limit != RLIM_INFINITY) {
        const rlimit limit{options.stack_limit, options.stack_limit};
        setrlimit(RLIMIT_STACK, &limit);
      }
      if (options.file_size_limit != RLIM_INFINITY) {
        const rlimit limit{options.file_size_limit, options.file_size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      execv(options.strace_args.empty() ? KEYSORT_BINARY : strace.c_str(),
            argv.data());
      _exit(127);
    }
    if (input_pipe[0] >= 0) close(input_pipe[0]);
    if (output_pipe[0] >= 0) {
      close(output_pipe[1]);
      char first_bytes[16];
      EXPECT_GT(read(output_pipe[0], first_bytes, sizeof first_bytes), 0);
      close(output_pipe[0]);
    }
    int wait_status = 0;
    EXPECT_EQ(waitpid(pid, &wait_status, 0), pid);
    run_result result;
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status)
                                           : 128 + WTERMSIG(wait_status);
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    return result;
  }

  // Sorts `input` from a file and expects success.
  std::string sorted(const std::string& input) {
    const run_result result = run({.args = {write_file("keywords", input)}});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    return result.out;
  }

  scratch_dir scratch_;
  const std::filesystem::path& dir_ = scratch_.path();
};

TEST_F(Keysort, MissingOrEmptyArgumentPrintsUsageWithTheInvocationName) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{""},
        std::vector<std::string>{"", "x"}}) {
    const run_result result = run({.args = args});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, usage_message(KEYSORT_BINARY));
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Keysort, UsageShowsTheNameAsInvoked) {
  if (under_valgrind()) GTEST_SKIP() << "valgrind passes a name of its own";
  const run_result renamed = run({.program = "some/dir/ks"});
  EXPECT_EQ(renamed.out, usage_message("some/dir/ks"));
}

TEST_F(Keysort, UnopenableFileOrDirectoryPrintsOpenError) {
  for (const std::string& name : {(dir_ / "missing").string(), dir_.string(),
                                  "no such dir/%s \"quoted\""s}) {
    const run_result result = run({.args = {name}});
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.out, open_error_message(name));
    EXPECT_EQ(result.err, "");
  }
}

struct sort_case {
  const char* name;
  std::string input;
  std::string output;
};

void PrintTo(const sort_case& sort, std::ostream* out) { *out << sort.name; }

class Sorts : public Keysort, public testing::WithParamInterface<sort_case> {};

TEST_P(Sorts, WritesKeptLinesInByteOrder) {
  EXPECT_EQ(sorted(GetParam().input), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Keysort, Sorts,
    testing::Values(
        sort_case{"EmptyFile", "", ""},
        sort_case{"OnlyCommentsAndEmptyLines", "# a\n\n#\n\n", ""},
        sort_case{"SkipsCommentsAndEmptyLines",
                  "# fruit\n\nbanana\napple\n\n# more\ncherry\n",
                  "apple\nbanana\ncherry\n"},
        sort_case{"ByteOrder",
                  "key\nkey word\nkey\t\nkeys\napple\nZebra\n\xff\n\x80\n~\n",
                  "Zebra\napple\nkey\t\nkey\nkey word\nkeys\n~\n\x80\n\xff\n"},
        sort_case{"BlanksAndHashKept", "b\n #not a comment\n  \n\t\n",
                  "\t\n  \n #not a comment\nb\n"},
        sort_case{"DuplicatesAllKept", "b\na\nb\na\nb\n", "a\na\nb\nb\nb\n"},
        sort_case{"LastLineWithoutLineFeedGetsOneWhenFollowed", "b\na",
                  "a\nb\n"},
        sort_case{"GreatestWithoutLineFeedEndsOutput", "a\nz", "a\nz"},
        sort_case{"LastLineWithoutLineFeedBeforeItsLongerKin",
                  "z\nz\t\nz\tx\nz", "z\nz\t\nz\tx\nz\n"},
        sort_case{"NulCutRecordGetsLineFeed", "b\nab\0cd\n\0\n"s, "\nab\nb\n"},
        sort_case{"CarriageReturnsPassUnchanged", "b\r\na\r\n\r\n",
                  "\r\na\r\nb\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keysort, ArgumentsAfterTheFirstAreIgnored) {
  const run_result result = run({.args = {write_file("keywords", "b\na\n"),
                                          (dir_ / "missing").string()}});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "a\nb\n");
}

TEST_F(Keysort, TooLongLineStopsTheRunWithItsLineNumber) {
  const std::string name = write_file(
      "keywords", "a\n# comment\n\n" + std::string(63, 'k') + "\nb\n");
  const run_result result = run({.args = {name}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, too_long_message(4, name));
  EXPECT_EQ(result.err, "");
}

TEST_F(Keysort, ReadErrorIsNotPassedOffAsSuccess) {
  // Offset 0 of a process's own memory is never mapped: the first read fails.
  const run_result result = run({.args = {"/proc/self/mem"}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, read_error_message("/proc/self/mem"));
  EXPECT_EQ(result.err, "");
}

TEST_F(Keysort, FailedWriteOfTheSortedListIsReported) {
  const std::string name = write_file("keywords", "b\na\n");
  for (output_target target :
       {output_target::dev_full, output_target::closed}) {
    const run_result result = run({.args = {name}, .output = target});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, write_error_message());
  }
}

TEST_F(Keysort, FailedWriteOfAMessageStillFails) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{},
        std::vector<std::string>{(dir_ / "missing").string()}}) {
    const run_result result =
        run({.args = args, .output = output_target::dev_full});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
  }
}

TEST_F(Keysort, ReadsInputThatCannotSeek) {
  const run_result result =
      run({.args = {"/dev/stdin"}, .piped_input = "# piped\nb\n\na\n"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "a\nb\n");
}

TEST_F(Keysort, RunningOutOfMemoryPrintsOnlyTheMessage) {
  if (built_with_sanitizers() || under_valgrind()) {
    GTEST_SKIP() << "memory checkers reserve more address space than the limit";
  }
  // Two million records need 128 MiB of slots, twice the limit.
  std::string keywords;
  for (int i = 0; i < 2'000'000; ++i) keywords += "k\n";
  const std::string name = write_file("keywords", keywords);
  const run_result result =
      run({.args = {name}, .address_space_limit = 64u << 20});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, memory_message(name));
  EXPECT_EQ(result.err, "");
}

// Opening the file takes memory too, and what runs out there is memory, not
// the file.
TEST_F(Keysort, NoMemoryToOpenTheFileIsNoMemory) {
  if (const char* why = why_not_under_strace()) GTEST_SKIP() << why;
  const std::string name = write_file("keywords", "b\na\n");
  const run_result result =
      run({.args = {name},
           .strace_args = {"-o", "/dev/null", "-P", name, "-e",
                           "inject=openat:error=ENOMEM"}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, memory_message(name));
  EXPECT_EQ(result.err, "");
}

// A write that fails once, as to a disk full for a moment, must end the
// output there: what reached it is a prefix of the sorted keywords, whole
// pieces, never a list with a piece missing from its middle.
TEST_F(Keysort, AWriteThatFailsOnceEndsTheOutput) {
  if (const char* why = why_not_under_strace()) GTEST_SKIP() << why;
  const std::string name = write_file("keywords", many_keywords(20'000));
  const std::string full = run({.args = {name}}).out;
  const std::size_t pieces =
      (full.size() + OUTPUT_PIECE_SIZE - 1) / OUTPUT_PIECE_SIZE;
  ASSERT_GE(pieces, 3u);
  for (std::size_t failing : {std::size_t{1}, pieces / 2, pieces}) {
    const run_result result =
        run({.args = {name},
             .strace_args = {
                 "-o", "/dev/null", "-e",
                 "inject=write:error=ENOSPC:when=" + std::to_string(failing)}});
    EXPECT_EQ(result.status, 1) << "write " << failing;
    EXPECT_EQ(result.err, write_error_message()) << "write " << failing;
    EXPECT_EQ(result.out, full.substr(0, (failing - 1) * OUTPUT_PIECE_SIZE))
        << "write " << failing;
  }
}

TEST_F(Keysort, FileSizeLimitIsAFailedWrite) {
  const std::string name = write_file("keywords", many_keywords(5'000));
  const std::string full = run({.args = {name}}).out;
  constexpr rlim_t LIMIT = 100'000;
  ASSERT_GT(full.size(), LIMIT);
  const run_result result = run({.args = {name}, .file_size_limit = LIMIT});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, write_error_message());
  EXPECT_LE(result.out.size(), LIMIT);
  EXPECT_EQ(result.out, full.substr(0, result.out.size()));
}

// Nothing large lives on the stack, so the smallest stack a program is
// likely to get will do.
TEST_F(Keysort, SortsWithASmallStack) {
  if (built_with_sanitizers() || under_valgrind()) {
    GTEST_SKIP() << "memory checkers need a larger stack of their own";
  }
  const std::string name = write_file("keywords", many_keywords(5'000));
  const std::string full = run({.args = {name}}).out;
  const run_result result = run({.args = {name}, .stack_limit = 64u << 10});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, full);
  EXPECT_EQ(result.err, "");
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
  const run_result starved = run({.args = {name}, .open_files_limit = 3});
  EXPECT_NE(starved.status, 0);
  if (!starved.out.empty()) {
    EXPECT_EQ(starved.out, open_error_message(name));
  }

  const run_result enough = run({.args = {name}, .open_files_limit = 4});
  EXPECT_EQ(enough.status, 0);
  EXPECT_EQ(enough.out, "a\nb\n");
  EXPECT_EQ(enough.err, "");
}

// The output is far more than a pipe holds, so the run is still writing when
// its reader goes away.
TEST_F(Keysort, ReaderClosingThePipeEarlyEndsTheRun) {
  std::string keywords;
  for (int i = 0; i < 2'000; ++i) {
    keywords += "keyword " + std::to_string(i * 7919 % 2'000) +
                " of a file that sorts to twice what a pipe holds\n";
  }
  const std::string name = write_file("keywords", keywords);

  const run_result killed =
      run({.args = {name}, .output = output_target::pipe_closed_early});
  EXPECT_EQ(killed.status, 128 + SIGPIPE);
  EXPECT_EQ(killed.err, "");

  const run_result ignoring = run({.args = {name},
                                   .output = output_target::pipe_closed_early,
                                   .ignore_sigpipe = true});
  EXPECT_EQ(ignoring.status, 1);
  EXPECT_EQ(ignoring.err, write_error_message());
}

}  // namespace
