// Cases of parameterised tests that carry their own name, in a member
// `name`: case_name names each test after its case, and PrintTo prints a
// case as its name, where GoogleTest would otherwise dump its bytes. A test
// file makes PrintTo visible to GoogleTest beside its cases with
//     using ::PrintTo;
// in the namespace that holds them.

#ifndef KEYSORT_TESTING_NAMED_CASES_H_
#define KEYSORT_TESTING_NAMED_CASES_H_

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

template <typename Case>
concept named_case = requires(const Case& test_case) {
  std::string_view(test_case.name);
};

template <named_case Case>
void PrintTo(const Case& test_case, std::ostream* out) {
  *out << test_case.name;
}

struct case_name {
  template <named_case Case>
  std::string operator()(const testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

#endif  // KEYSORT_TESTING_NAMED_CASES_H_
