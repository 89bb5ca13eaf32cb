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
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string usage_tail =
    " filename [ > out_file ]\n"
    "where filename is the name of the keywords file to sort\n";

std::string open_error(const std::string& name) {
  return "Error: unable to open file \"" + name + "\"\n" +
         "Make sure the file exists and that the path you specified is "
         "correct\n";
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
  bool ignore_sigpipe = false;
};

struct run_result {
  int status = -1;
  std::string out;
  std::string err;
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Keysort : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "keysort-test-XXXXXX")
            .string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string write_file(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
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
    std::vector<char*> argv;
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
      execv(KEYSORT_BINARY, argv.data());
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

  std::filesystem::path dir_;
};

TEST_F(Keysort, MissingOrEmptyArgumentPrintsUsageWithTheInvocationName) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{""},
        std::vector<std::string>{"", "x"}}) {
    const run_result result = run({.args = args});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "Usage: "s + KEYSORT_BINARY + usage_tail);
    EXPECT_EQ(result.err, "");
  }
  const run_result renamed = run({.program = "some/dir/ks"});
  EXPECT_EQ(renamed.out, "Usage: some/dir/ks" + usage_tail);
}

TEST_F(Keysort, UnopenableFileOrDirectoryPrintsOpenError) {
  for (const std::string& name : {(dir_ / "missing").string(), dir_.string(),
                                  "no such dir/%s \"quoted\""s}) {
    const run_result result = run({.args = {name}});
    EXPECT_EQ(result.status, 1) << name;
    EXPECT_EQ(result.out, open_error(name));
    EXPECT_EQ(result.err, "");
  }
}

struct sort_case {
  const char* name;
  std::string input;
  std::string output;
};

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
  EXPECT_EQ(result.out,
            "Error: keyword on line 4 of file \"" + name +
                "\" is too long\n"
                "A keyword line may hold at most 63 bytes, its line "
                "feed included\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(Keysort, ReadErrorIsNotPassedOffAsSuccess) {
  // Offset 0 of a process's own memory is never mapped: the first read fails.
  const run_result result = run({.args = {"/proc/self/mem"}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out,
            "Error: unable to read file \"/proc/self/mem\"\n"
            "The file could not be read to its end, so nothing was sorted\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(Keysort, FailedWriteOfTheSortedListIsReported) {
  const std::string name = write_file("keywords", "b\na\n");
  for (output_target target :
       {output_target::dev_full, output_target::closed}) {
    const run_result result = run({.args = {name}, .output = target});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Error: unable to write the sorted keywords\n");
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
#ifdef KEYSORT_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#endif
  // Two million records need 128 MiB of slots, twice the limit.
  std::string keywords;
  for (int i = 0; i < 2'000'000; ++i) keywords += "k\n";
  const std::string name = write_file("keywords", keywords);
  const run_result result =
      run({.args = {name}, .address_space_limit = 64u << 20});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "Error: not enough memory to sort file \"" + name +
                            "\"\n"
                            "Free some memory or split the keywords file, then "
                            "try again\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(Keysort, UnreadableFilePrintsOpenError) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  const std::string name = write_file("keywords", "b\na\n");
  ASSERT_EQ(chmod(name.c_str(), 0), 0);
  const run_result result = run({.args = {name}});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, open_error(name));
  EXPECT_EQ(result.err, "");
}

// The dynamic loader needs a descriptor of its own before main runs, so no
// limit lets the program start and then leaves its fopen none: with three
// descriptors it cannot start at all, with four it must need no more.
TEST_F(Keysort, NeedsOneDescriptorBeyondTheStandardThree) {
  const std::string name = write_file("keywords", "b\na\n");
  const run_result starved = run({.args = {name}, .open_files_limit = 3});
  EXPECT_NE(starved.status, 0);
  EXPECT_EQ(starved.out, "");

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
  EXPECT_EQ(ignoring.err, "Error: unable to write the sorted keywords\n");
}

}  // namespace
