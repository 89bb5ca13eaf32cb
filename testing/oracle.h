// The oracle that the fuzz target, the corpus replay and the tests judge
// keysort by.
//
// split_reference is a reference reader of its own, written apart from the
// tool's reader and as plainly as it can be: it says which records a keywords
// file holds, or which line is the first kept line that is too long.
// expected_output is what a run that sorts those records must write.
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

#ifndef KEYSORT_TESTING_ORACLE_H_
#define KEYSORT_TESTING_ORACLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "pipeline.h"

struct reference_file {
  std::vector<std::string> records;      // the kept lines in file order
  unsigned long long too_long_line = 0;  // 0 when no kept line is too long
};

reference_file split_reference(std::string_view bytes);

// The records in keyword order, each followed by a line feed when it lacks
// one and another record follows.
std::string expected_output(std::vector<std::string> records);

// `rerun` is the pipeline run on run.output; it is looked at only when `run`
// succeeded.
std::string check_run(std::string_view input, const pipeline_run& run,
                      const pipeline_run& rerun);

// Runs the pipeline on `input`, and again on its output, and checks both.
std::string check_pipeline(std::string_view input);

#endif  // KEYSORT_TESTING_ORACLE_H_
