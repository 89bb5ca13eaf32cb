// Runs the built keysort as a process of its own, with its standard handles
// redirected, waits for it to end, and tells what it wrote and how it ended.
// One header for every platform; each has its own keysort_process_*.cc.
//
// In:    the arguments after the program's name, the name the process is
//        to see as its own, and where its standard output goes; on POSIX
//        systems also its standard input, limits on its resources, and
//        strace to run it under. The files that take its output are made in
//        `scratch`. On Windows the arguments and the name are UTF-8, as
//        keysort.exe takes them.
// Out:   the exit status (128 plus the signal's number for a run that a
//        signal ended), and the bytes that reached standard output and
//        standard error, exactly as written: on Windows, where both are text
//        streams, each line feed arrives as CR LF (as_written tells the bytes
//        to expect for a text).
// Fails: a run that cannot be started fails the test that asked for it and
//        gives status -1; on Windows so does one still running after a
//        minute.

#ifndef KEYSORT_TESTING_KEYSORT_PROCESS_H_
#define KEYSORT_TESTING_KEYSORT_PROCESS_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_dir.h"

enum class output_target {
  captured,     // a file, read back when the run ends
  failing,      // an output that refuses every write: /dev/full on POSIX
                // systems, a file open for reading only on Windows
  closed,       // no standard output at all
  reader_gone,  // a pipe whose reader takes a few bytes and then closes it
};

// What only POSIX systems can ask of a run. A limit of 0 is no limit.
struct posix_run_options {
  std::string piped_input{};  // standard input; the empty device when empty
  std::uint64_t address_space_limit = 0;
  std::uint64_t open_files_limit = 0;
  std::uint64_t stack_limit = 0;
  std::uint64_t file_size_limit = 0;
  bool ignore_sigpipe = false;
  // When set, keysort runs under strace: the first is strace itself, the
  // rest its arguments before keysort's own, so that a system call of
  // keysort's can be made to fail.
  std::vector<std::string> strace_args{};

  bool operator==(const posix_run_options&) const = default;
};

struct run_options {
  std::vector<std::string> args{};
  std::string program{};  // as the process sees it; empty: keysort_path()
  output_target output = output_target::captured;
  posix_run_options posix{};  // must be left as it is on Windows
};

struct run_result {
  int status = -1;
  std::string out;
  std::string err;
};

run_result run_keysort(const run_options& options,
                       const std::filesystem::path& scratch);

// The path of the built keysort, as the platform writes paths, in UTF-8.
std::string keysort_path();

// The bytes that the platform's text streams write for `text`: on Windows
// each line feed becomes CR LF; elsewhere they are the same bytes.
std::string as_written(std::string_view text);

// The fixture of the end-to-end tests: runs of keysort on files in a scratch
// folder of the test's own.
class Keysort : public testing::Test {
 protected:
  std::string write_file(const std::string& name, const std::string& bytes) {
    return scratch_.write_file(name, bytes);
  }
  run_result run(const run_options& options) {
    return run_keysort(options, scratch_.path());
  }
  const std::filesystem::path& dir() const { return scratch_.path(); }

 private:
  scratch_dir scratch_;
};

#endif  // KEYSORT_TESTING_KEYSORT_PROCESS_H_
