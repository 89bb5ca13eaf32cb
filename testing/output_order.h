// The one model of the order keysort writes its records in, which every test
// that needs an expected order or an expected output takes from here.
//
// In:    the records in file order, each as the tool keeps it: a kept line
//        with its line feed, if it has one, cut at its first NUL.
// Out:   output_order gives the records' places in the order the tool lists
//        them: byte order, each byte taken as unsigned and the line feed
//        taking part (strcmp order), and of equal texts the later in the file
//        first. expected_output gives the bytes written for them: each record
//        in that order, followed by a line feed when it lacks one and another
//        record follows, so that no two keywords share a line and the output
//        ends as the last record does.
// Owns:  everything returned is a value.

#ifndef KEYSORT_TESTING_OUTPUT_ORDER_H_
#define KEYSORT_TESTING_OUTPUT_ORDER_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

std::vector<std::size_t> output_order(
    const std::vector<std::string_view>& records);
std::vector<std::size_t> output_order(const std::vector<std::string>& records);

std::string expected_output(const std::vector<std::string>& records);

#endif  // KEYSORT_TESTING_OUTPUT_ORDER_H_
