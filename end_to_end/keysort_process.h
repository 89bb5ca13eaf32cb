// Runs the built keysort as a process of its own, with its standard handles
// redirected, waits for it to end, and tells what it wrote and how it ended.
// One header for every platform; each has its own keysort_process_*.cc.
//
// In:    the arguments after the program's name, the name the process is
//        to see as its own, and where its standard output goes. Its
//        standard input is the platform's empty device. The files that take
//        its output are made in `scratch`.
// Out:   the exit status, and the bytes that reached standard output and
//        standard error, exactly as written: on Windows, where both are text
//        streams, each line feed arrives as CR LF (as_written tells the bytes
//        to expect for a text).
// Fails: a run that cannot be started, or that is still running after a
//        minute, fails the test that asked for it and gives status -1.

#ifndef KEYSORT_END_TO_END_KEYSORT_PROCESS_H_
#define KEYSORT_END_TO_END_KEYSORT_PROCESS_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class output_target {
  captured,     // a file, read back when the run ends
  read_only,    // a file open for reading only, so that every write fails
  closed,       // no standard output at all
  reader_gone,  // a pipe whose reader takes a few bytes and then closes it
};

struct run_options {
  std::vector<std::string> args{};
  std::string program{};  // as the process sees it; empty: keysort_path()
  output_target output = output_target::captured;
};

struct run_result {
  int status = -1;
  std::string out;
  std::string err;
};

run_result run_keysort(const run_options& options,
                       const std::filesystem::path& scratch);

// The path of the built keysort, as the platform writes paths.
std::string keysort_path();

// The bytes that the platform's text streams write for `text`: on Windows
// each line feed becomes CR LF; elsewhere they are the same bytes.
std::string as_written(std::string_view text);

#endif  // KEYSORT_END_TO_END_KEYSORT_PROCESS_H_
