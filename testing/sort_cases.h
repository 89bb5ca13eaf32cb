// Keywords files and the sorted list keysort makes of each: one table for
// the end-to-end tests of every platform. Each input reads the same from a
// text stream as from a binary one (it holds no CR and no 0x1A byte), and
// each output is given with one line feed per line end; the bytes a
// platform writes for it are as_written(output) (keysort_process.h).

#ifndef KEYSORT_TESTING_SORT_CASES_H_
#define KEYSORT_TESTING_SORT_CASES_H_

#include <ostream>
#include <string>
#include <vector>

struct sort_case {
  const char* name;
  std::string input;
  std::string output;
};

inline void PrintTo(const sort_case& sort, std::ostream* out) {
  *out << sort.name;
}

extern const std::vector<sort_case> SORT_CASES;

// `count` distinct keywords of about 50 bytes each, in scrambled order, each
// line ended by `line_end`: an output far larger than a pipe holds, and of
// several output pieces once `count` is in the thousands.
std::string scrambled_keywords_file(int count,
                                    const std::string& line_end = "\n");

#endif  // KEYSORT_TESTING_SORT_CASES_H_
