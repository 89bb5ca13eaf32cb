// Keywords files with a keyword line too long for its slot, and the number
// of the line that the error names: one table for the reader's tests, which
// read the bytes as they are, with line feeds, and for the end-to-end tests
// of Windows, which write each line end as CR LF, so that the text stream
// hands each over as the one line feed the limit counts.
//
// Out:  too_long_cases(line_end) returns the cases with every line end of
//       their files written as `line_end`.

#ifndef KEYSORT_TESTING_TOO_LONG_CASES_H_
#define KEYSORT_TESTING_TOO_LONG_CASES_H_

#include <string>
#include <vector>

struct too_long_case {
  const char* name;
  std::string input;
  unsigned long long line_number;
};

std::vector<too_long_case> too_long_cases(const std::string& line_end);

#endif  // KEYSORT_TESTING_TOO_LONG_CASES_H_
