// Runs of the tool's pipeline in memory, for the tests and the fuzz target.
//
// run_pipeline runs on `input` what main runs on an open keywords file,
// sort_keywords_file, into an output in memory, and returns the exit status
// and the bytes written. run_on_stream does the same on an input stream the
// caller made (a failing one, say), which it takes over. A caller that must
// act around the run, such as arming a countdown, passes steps of its own
// that call sort_as_main_does.
// Owns: everything returned is a value; the runs close their own streams.
// Fails: aborts when a stream in memory cannot be made, which is a fault of
// the test machine, not of the tool.

#ifndef KEYSORT_TESTING_PIPELINE_H_
#define KEYSORT_TESTING_PIPELINE_H_

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

struct pipeline_run {
  int status = -1;
  std::string output;
};

// The name the runs give their input, as it appears in the messages.
inline constexpr const char* PIPELINE_FILE_NAME = "keywords";

// sort_keywords_file on `input` named PIPELINE_FILE_NAME.
int sort_as_main_does(std::FILE* input, std::FILE* output);

using pipeline_steps = std::function<int(std::FILE* input, std::FILE* output)>;

pipeline_run run_on_stream(std::FILE* input,
                           const pipeline_steps& steps = sort_as_main_does);
pipeline_run run_pipeline(std::string_view input,
                          const pipeline_steps& steps = sort_as_main_does);

#endif  // KEYSORT_TESTING_PIPELINE_H_
