// Keywords files and the sorted list keysort makes of each: one table for
// the end-to-end tests of every platform, and for the oracle's test that the
// model of the output gives each of these outputs. Each input reads the same
// from a text stream as from a binary one (it holds no CR and no 0x1A byte),
// and each output is given with one line feed per line end; the bytes a
// platform writes for it are as_written(output) (keysort_process.h). No
// input starts with a byte-order mark: each sorts the same behind a UTF-8
// mark.

#ifndef KEYSORT_TESTING_SORT_CASES_H_
#define KEYSORT_TESTING_SORT_CASES_H_

#include <string>
#include <vector>

struct sort_case {
  const char* name;
  std::string input;
  std::string output;
};

extern const std::vector<sort_case> SORT_CASES;

#endif  // KEYSORT_TESTING_SORT_CASES_H_
