// The record sort and the tree builder held against plain references, for
// the tests and the structure-aware fuzz target.
//
// In:    lines as keyword_sets.h makes them, laid out in a record block as
//        read_keywords lays them out.
// Out:   each check returns what is wrong, in words, or an empty string when
//        all is right:
//        - order_difference: `got`, the record indices of a block of
//          got.size() records in the order a sort gave them, is exactly the
//          order of the model (output_order.h): strcmp order, of equal
//          texts the later first;
//        - check_sort_records: sort_records gives exactly that order;
//        - check_build_tree: build_tree gives node for node the tree that
//          insert_node gives when the records are inserted in file order;
//        - check_keyword_set: both, the tree only up to TREE_CHECK_MOST
//          records, and the whole pipeline on the lines as a keywords file,
//          as it is and behind a UTF-8 mark, judged by the oracle
//          (oracle.h);
//        - check_drawn_set: check_keyword_set on the set of the shape drawn
//          from `data` (drawn_shapes.h), at most DRAWN_RECORDS_MOST records,
//          what is wrong preceded by the shape.
// Owns:  everything returned is a value; the trees made are released.

#ifndef KEYSORT_TESTING_SORT_CHECKS_H_
#define KEYSORT_TESTING_SORT_CHECKS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keyword_tree.h"

// insert_node walks as deep as the tree is, which sorted input or few
// distinct texts make as deep as it is large, so the reference tree costs
// the square of the records.
inline constexpr std::size_t TREE_CHECK_MOST = 600;
inline constexpr std::size_t DRAWN_RECORDS_MOST = 5000;

// The tree of records 0 to count - 1 inserted one by one; free_tree
// releases it.
keyword_node* insert_one_by_one(const std::vector<char>& block,
                                std::size_t count);

// The first place, as a path from the root, where the trees differ in shape
// or text, or an empty string when they are the same.
std::string tree_difference(const keyword_node* expected,
                            const keyword_node* built);

std::string order_difference(const std::vector<char>& block,
                             const std::vector<std::size_t>& got);
std::string check_sort_records(const std::vector<std::string>& lines);
std::string check_build_tree(const std::vector<std::string>& lines);
std::string check_keyword_set(const std::vector<std::string>& lines);
std::string check_drawn_set(const std::uint8_t* data, std::size_t size);

#endif  // KEYSORT_TESTING_SORT_CHECKS_H_
