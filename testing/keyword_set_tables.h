// The tables of keyword set shapes (keyword_sets.h) that the structured
// tests of the record sort, the tree builder and the pipeline share.
//
// order_cases: one family of texts in one order each, for any count:
// shape_of(count) is its shape with `groups` groups of count records in all.
// shape_families: shapes that vary one part or a few over every value that
// matters, each family small enough to check in seconds.
// Owns: the tables are made once, on first use, and live for the run.

#ifndef KEYSORT_TESTING_KEYWORD_SET_TABLES_H_
#define KEYSORT_TESTING_KEYWORD_SET_TABLES_H_

#include <cstddef>
#include <string>
#include <vector>

#include "keyword_sets.h"

struct order_case {
  const char* name;
  keyword_set_shape shape;
  std::size_t groups = 1;

  keyword_set_shape shape_of(std::size_t count) const;
};

struct shape_family {
  std::string name;
  std::vector<keyword_set_shape> shapes;
};

const std::vector<order_case>& order_cases();
const std::vector<shape_family>& shape_families();

#endif  // KEYSORT_TESTING_KEYWORD_SET_TABLES_H_
