// What the tests of the two ways that deal the record sort's keys, onto
// piles (pile_dealing.h) and into one rising run (rising_run.h), and of the
// merge they begin (run_merge.h) give them and check of what they leave.
//
// keys_of: a file's record block, its keys as make_keys makes them, and a
// scratch array as long.
// check_keys_as_made: "" where the keys stand as make_keys makes them from
// the block, which a give-up and a file left to the radix sort leave; else
// the first place that does not.
// check_dealt_layout: from the record block, the count of keys dealt, the
// scratch array they were dealt into and the report of the dealing, ""
// where the scratch holds the piles one after another from its front, as
// the report sizes them, each in the order of the sorted list, and the
// strays behind them, every record's index exactly once and clean; else
// what is wrong, in a few words.

#ifndef KEYSORT_TESTING_DEALT_LAYOUT_H_
#define KEYSORT_TESTING_DEALT_LAYOUT_H_

#include <cstddef>
#include <string>
#include <vector>

#include "pile_dealing.h"
#include "sort_keys.h"

struct keys_of_file {
  std::vector<char> block;
  std::vector<sort_key> keys;
  std::vector<sort_key> scratch;
};

keys_of_file keys_of(const std::vector<std::string>& lines);

std::string check_keys_as_made(const keys_of_file& file);

std::string check_dealt_layout(const char* record_block, std::size_t count,
                               const sort_key* scratch,
                               const dealt_piles& piles);

#endif  // KEYSORT_TESTING_DEALT_LAYOUT_H_
