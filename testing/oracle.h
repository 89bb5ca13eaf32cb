// The oracle that the fuzz target, the corpus replay and the tests judge
// keysort by.
//
// split_reference is a reference reader of its own, written apart from the
// tool's reader and as plainly as it can be: it says which records a keywords
// file holds, or which line is the first kept line that is too long, or that
// the file is UTF-16 text, refused whole, which its first two bytes alone
// tell (FF FE or FE FF). A UTF-8 mark (EF BB BF) that starts the file is
// dropped before its lines are split; anywhere else it is a line's bytes.
// check_run holds a run against the reference: the run must give exactly the
// status and the bytes that the reference and the model of the output
// (output_order.h) give: the UTF-16 message for a UTF-16 file, the too-long
// message naming the right line when a kept line is over 63 bytes, and the
// expected output with status 0 otherwise. It returns what is wrong, in words,
// or an empty string when the run is right. Owns: everything returned is a
// value; the runs open and close their own streams.

#ifndef KEYSORT_TESTING_ORACLE_H_
#define KEYSORT_TESTING_ORACLE_H_

#include <string>
#include <string_view>
#include <vector>

#include "output_order.h"
#include "pipeline.h"

struct reference_file {
  std::vector<std::string> records;      // the kept lines in file order
  unsigned long long too_long_line = 0;  // 0 when no kept line is too long
  bool utf16_text = false;               // and then nothing else is set
};

reference_file split_reference(std::string_view bytes);

std::string check_run(std::string_view input, const pipeline_run& run);

// Runs the pipeline on `input` and checks the run.
std::string check_pipeline(std::string_view input);

// check_pipeline on `input` as it is, and then behind a UTF-8 mark, where
// the same bytes must give the same lines.
std::string check_pipeline_bare_and_marked(std::string_view input);

#endif  // KEYSORT_TESTING_ORACLE_H_
