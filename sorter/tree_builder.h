// Builds the keyword tree of a whole record block at once.
//
// In:    the record block and its count, as read_keywords returns them:
//        record i is the text at record_block + SLOT_SIZE * i; and the run's
//        memory, laid out for that count (run_memory.h).
// Out:   on true, *root is the root of the tree that inserting the records
//        one by one in file order with insert_node builds: node for node the
//        same shape, every node with the same parent on the same side, null
//        when there are no records. The tree is linked, as a Cartesian tree,
//        from the records put in order by sort_records (record_sort.h, which
//        says in what time and how presorted files go through in linear
//        time); so no order of input makes the build quadratic. Node r of
//        the run's memory holds the record of rank r, so that the walks over
//        the finished tree find the nodes in order in memory.
// Owns:  nothing: the nodes live in the run's memory and go with it, not
//        with free_tree. The texts stay in the record block, which must
//        outlive the tree.
// Fails: false when memory for the sort's own space runs out; *root is then
//        left as it was.

#ifndef KEYSORT_TREE_BUILDER_H_
#define KEYSORT_TREE_BUILDER_H_

#include <cstddef>

#include "keyword_tree.h"
#include "run_memory.h"

bool build_tree(const char* record_block, std::size_t count,
                const run_memory& memory, keyword_node** root);

#endif  // KEYSORT_TREE_BUILDER_H_
