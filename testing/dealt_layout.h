// The check of what a dealing left in the scratch array, for the tests of
// the two ways that deal the record sort's keys: onto piles
// (pile_dealing.h) and into one rising run (rising_run.h).
//
// In:    the record block, the count of keys dealt, the scratch array they
//        were dealt into, and the report of the dealing.
// Out:   "" where the scratch holds the piles one after another from its
//        front, as the report sizes them, each in the order of the sorted
//        list, and the strays behind them, every record's index exactly
//        once and clean; else what is wrong, in a few words.
// Owns:  nothing.

#ifndef KEYSORT_TESTING_DEALT_LAYOUT_H_
#define KEYSORT_TESTING_DEALT_LAYOUT_H_

#include <cstddef>
#include <string>

#include "pile_dealing.h"
#include "sort_keys.h"

std::string check_dealt_layout(const char* record_block, std::size_t count,
                               const sort_key* scratch,
                               const dealt_piles& piles);

#endif  // KEYSORT_TESTING_DEALT_LAYOUT_H_
