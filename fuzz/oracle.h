// The oracle that the fuzz target and the corpus replay judge keysort by.
//
// split_reference is a reference reader of its own, written apart from the
// tool's reader and as plainly as it can be: it says which records a keywords
// file holds, or which line is the first kept line that is too long.
// run_pipeline runs the tool's whole pipeline in memory: read, sort and write
// through sort_keywords_file and finish_output, as main does on a file.
// check_run holds a run against the reference and returns what is wrong with
// it, in words, or an empty string when it passes every check:
//   - a run fails with the too-long message, naming the right line, exactly
//     when a kept line is over 63 bytes, and succeeds otherwise;
//   - no output line is a comment; an output line is empty only for a record
//     that a NUL cut down to nothing;
//   - the output holds exactly the kept records, in keyword order (strcmp,
//     the line feed taking part), each followed by a line feed when it lacks
//     one and another record follows;
//   - sorting the output again gives the same bytes, whenever the output read
//     as a keywords file holds the same records. It does not when a record
//     lacks a line feed of its own (one cut at a NUL, or a last line without
//     one) and is not the greatest, or when a record is empty: the line feed
//     it is given moves it in the order or makes an empty line of it.
// Owns: everything returned is a value; the runs open and close their own
// streams.

#ifndef KEYSORT_FUZZ_ORACLE_H_
#define KEYSORT_FUZZ_ORACLE_H_

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct reference_file {
  std::vector<std::string> records;  // the kept lines in file order
  unsigned long too_long_line = 0;   // 0 when no kept line is too long
};

reference_file split_reference(std::string_view bytes);

struct pipeline_run {
  int status = -1;
  std::string output;
};

// The name the runs give their input, as it appears in the messages.
inline constexpr const char* pipeline_file_name = "keywords";

// What a run does with its input and output streams; main_steps is what main
// does with an open file: sort_keywords_file, then finish_output.
using pipeline_steps = std::function<int(std::FILE* input, std::FILE* output)>;
int main_steps(std::FILE* input, std::FILE* output);

// Runs `steps` on `input`, which they take over, with an output in memory.
pipeline_run run_on_stream(std::FILE* input,
                           const pipeline_steps& steps = main_steps);
pipeline_run run_pipeline(std::string_view input,
                          const pipeline_steps& steps = main_steps);

// `rerun` is the pipeline run on run.output; it is looked at only when `run`
// succeeded.
std::string check_run(std::string_view input, const pipeline_run& run,
                      const pipeline_run& rerun);

// Runs the pipeline on `input`, and again on its output, and checks both.
std::string check_pipeline(std::string_view input);

#endif  // KEYSORT_FUZZ_ORACLE_H_
