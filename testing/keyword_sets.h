// Sets of keyword texts for the tests of the tree builder and the record
// sort, generated from fixed seeds, and the record block they make.
//
// Out:   record_block_of lays texts out as read_keywords does, one per
//        SLOT_SIZE-byte slot; a text may hold a NUL, and what follows it stays
//        in its slot, as the rest of a line cut by a NUL does. Each generator
//        returns `count` texts, the same ones for the same arguments.

#ifndef KEYSORT_TESTING_KEYWORD_SETS_H_
#define KEYSORT_TESTING_KEYWORD_SETS_H_

#include <cstddef>
#include <string>
#include <vector>

std::vector<char> record_block_of(const std::vector<std::string>& texts);

// Letters after a shared run of `shared` p's, then a line feed: of 1 to 20
// letters, or of exactly `length` when it is not 0.
std::vector<std::string> random_letters(std::size_t count, unsigned seed,
                                        std::size_t shared = 0,
                                        std::size_t length = 0);

// Up to `max_length` random bytes from 1 to 255, with a line feed or
// without, so that high bytes and short texts, with and without their line
// feed, meet in the comparisons.
std::vector<std::string> random_bytes(std::size_t count, unsigned seed,
                                      std::size_t max_length);

// Few distinct texts, each cut short by a NUL after which every slot holds
// bytes of its own: equal as texts, different as slots.
std::vector<std::string> cut_by_nul(std::size_t count, unsigned seed);

#endif  // KEYSORT_TESTING_KEYWORD_SETS_H_
