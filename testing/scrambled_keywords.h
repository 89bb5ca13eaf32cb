// Keywords in an order far from sorted, for the tests that need a large
// output or a run of the radix sort on distinct texts: the end-to-end tests,
// the fault tests and the driver's.
//
// scrambled_keywords returns `count` keywords, keyword(n) for each n from 0
// to count - 1, the i-th being keyword(i * 7919 % count): each n once while
// `count` is no multiple of that prime. scrambled_keywords_file returns a
// file of `count` distinct keywords of about 50 bytes each in that order,
// each line ended by `line_end`: an output far larger than a pipe holds, and
// of several output pieces once `count` is in the thousands.
// Owns: everything returned is a value.

#ifndef KEYSORT_TESTING_SCRAMBLED_KEYWORDS_H_
#define KEYSORT_TESTING_SCRAMBLED_KEYWORDS_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

std::vector<std::string> scrambled_keywords(
    std::size_t count, const std::function<std::string(std::size_t)>& keyword);

std::string scrambled_keywords_file(int count,
                                    const std::string& line_end = "\n");

#endif  // KEYSORT_TESTING_SCRAMBLED_KEYWORDS_H_
