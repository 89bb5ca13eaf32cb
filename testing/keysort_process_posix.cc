// Starts keysort with fork and exec, its standard handles redirected in the
// child, and its limits set there before exec.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "keysort_process.h"
#include "scratch_dir.h"

namespace {

// Sets the soft and the hard limit alike. It is called in the child alone, so the test program
// keeps its own limits.
void limit(int resource, std::uint64_t value) {
  if (value == 0) return;
  const rlimit limit{value, value};
  setrlimit(resource, &limit);
}

}  // namespace

std::string keysort_path() { return KEYSORT_BINARY; }

std::string as_written(std::string_view text) { return std::string(text); }

run_result run_keysort(const run_options& options,
                       const std::filesystem::path& scratch) {
  const posix_run_options& posix = options.posix;
  const std::string out_path = (scratch / "stdout").string();
  const std::string err_path = (scratch / "stderr").string();
  int input_pipe[2] = {-1, -1};
  if (!posix.piped_input.empty()) {
    EXPECT_EQ(pipe(input_pipe), 0);
    EXPECT_LT(posix.piped_input.size(), 65536u) << "must fit the pipe";
    // The whole input is written before a reader exists, so more than the pipe holds would block
    // here for good.
    EXPECT_EQ(write(input_pipe[1], posix.piped_input.data(),
                    posix.piped_input.size()),
              static_cast<ssize_t>(posix.piped_input.size()));
    // Closed before the fork, or the child would inherit a write end and never see the end of its
    // input.
    close(input_pipe[1]);
  }
  const std::string program =
      options.program.empty() ? keysort_path() : options.program;
  // Holds pointers into the strings of `options` and into `program`, which must stay unchanged
  // until execv.
  std::vector<char*> argv;
  for (const std::string& arg : posix.strace_args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : options.args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  // The file to execute is chosen apart from argv, so keysort can run under another name. Under
  // strace that name is instead the command strace is given to start.
  const std::string binary =
      posix.strace_args.empty() ? keysort_path() : posix.strace_args.front();
  int output_pipe[2] = {-1, -1};
  if (options.output == output_target::reader_gone) {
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
      case output_target::failing:
        dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        break;
      case output_target::closed:
        close(STDOUT_FILENO);
        break;
      case output_target::reader_gone:
        dup2(output_pipe[1], STDOUT_FILENO);
        // A read end left open here would make keysort a reader of its own pipe, and its writes
        // would not fail once the test closes its end.
        close(output_pipe[0]);
        close(output_pipe[1]);
        break;
    }
    // Set in both cases, because an ignored signal stays ignored across exec and the test may have
    // inherited it so.
    if (signal(SIGPIPE, posix.ignore_sigpipe ? SIG_IGN : SIG_DFL) == SIG_ERR) {
      _exit(127);
    }
    limit(RLIMIT_AS, posix.address_space_limit);
    if (posix.open_files_limit != 0) {
      // The limit bounds descriptor numbers, so leftovers would use up the low ones: with a limit
      // of 4 and the three standard handles open, keysort can open just one file at a time.
      close_range(3, ~0U, 0);  // the descriptors opened above included
      limit(RLIMIT_NOFILE, posix.open_files_limit);
    }
    limit(RLIMIT_STACK, posix.stack_limit);
    limit(RLIMIT_FSIZE, posix.file_size_limit);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails. _exit ends the child without running the test program's exit
    // handlers or going on with its tests.
    _exit(127);
  }
  if (input_pipe[0] >= 0) close(input_pipe[0]);
  if (output_pipe[0] >= 0) {
    // Without this the read below would wait forever if keysort ended without writing.
    close(output_pipe[1]);
    char first_bytes[16];
    // Waits until keysort has written something, so that the close that follows hits it while or
    // after it writes, not before it starts.
    EXPECT_GT(read(output_pipe[0], first_bytes, sizeof first_bytes), 0);
    close(output_pipe[0]);
  }
  int wait_status = 0;
  EXPECT_EQ(waitpid(pid, &wait_status, 0), pid);
  run_result result;
  // A run ended by SIGPIPE, signal 13, gives 141.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status)
                                         : 128 + WTERMSIG(wait_status);
  if (options.output == output_target::captured) {
    result.out = read_file(out_path);
  }
  result.err = read_file(err_path);
  return result;
}
