// Builds the keyword tree of a whole record block at once.
//
// In:    the record block and its count, as read_keywords returns them:
//        record i is the text at record_block + SLOT_SIZE * i; and the run's
//        memory, laid out for that count (run_memory.h).
// Out:   on true, *root is the root of the tree that inserting the records
//        one by one in file order with insert_node builds: node for node the
//        same shape, every node with the same parent on the same side, null
//        when there are no records. No order of input makes the build
//        quadratic. A file whose records all rise or all fall, ties
//        included, is linked as it is read, node i holding record i, in one
//        pass of a comparison a record; a sample of pairs of neighbouring
//        records (sample_step) decides whether that is tried, and the first
//        pair that turns the other way ends it. Every other file is linked,
//        as a Cartesian tree, from the records put in order by sort_records
//        (record_sort.h, which says in what time), node r holding the
//        record of rank r. The nodes thus lie in memory in the order of a
//        walk over the finished tree: linked as read, its pre-order (which
//        is file order); linked from the sort, its in-order.
// Owns:  nothing: the nodes live in the run's memory and go with it, not
//        with free_tree. The texts stay in the record block, which must
//        outlive the tree.
// Fails: false when memory for the sort's own space runs out; *root is then
//        left as it was.
//
// Of two records, the one later in the file is the one whose text lies
// further on in the record block, as record i lies at SLOT_SIZE * i
// (record_block.h): the linking from the sort tells the two apart by the
// addresses of their texts alone. A threshold added here is added to
// testing/code_thresholds.h too, from which the tests take the sizes around
// every threshold.

#ifndef KEYSORT_TREE_BUILDER_H_
#define KEYSORT_TREE_BUILDER_H_

#include <cstddef>

#include "keyword_tree.h"
#include "run_memory.h"

// The least number of pairs of neighbouring records that must all rise or
// all fall before a file is linked as it is read. A sorted file with one
// record in a hundred out of place shows one in the sample all but about
// once in 30,000 files (0.99 to the 1,024th), a file with keywords appended
// or lists dealt in turn at once. A file the sample passes and whose
// records still turn somewhere is linked as read up to there, and then
// from the sort.
inline constexpr std::size_t SAMPLE_PAIRS = 1024;

// The sample reads the pairs of records i and i + 1 for i = 0, step,
// 2 * step, ... while i + 1 < count: every pair of a file of fewer than
// 2 * SAMPLE_PAIRS records, and from there on from SAMPLE_PAIRS to fewer
// than 1.5 * SAMPLE_PAIRS pairs, up to 3,070 records and about 50,000
// instructions.
inline std::size_t sample_step(std::size_t count) {
  return count / SAMPLE_PAIRS > 1 ? count / SAMPLE_PAIRS : std::size_t{1};
}

bool build_tree(const char* record_block, std::size_t count,
                const run_memory& memory, keyword_node** root);

#endif  // KEYSORT_TREE_BUILDER_H_
