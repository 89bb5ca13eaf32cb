// Builds the keyword tree of a whole record block at once.
//
// In:    the record block and its count, as read_keywords returns them: record
//        i is the text at record_block + SLOT_SIZE * i.
// Out:   on true, *root is the tree that inserting the records one by one in
//        file order with insert_node builds: node for node the same shape,
//        every node with the same parent on the same side. Only the way the
//        place of each node is found differs, so that no order of input makes
//        the build quadratic. While each record falls next to one of the last
//        few nodes placed, or past either end, it is attached there directly:
//        linear time for ascending or descending input, repeats included. At
//        the first record that does not, the whole tree is linked afresh from
//        one sort of the records, in O(n log n) and in little more than linear
//        time when the records are nearly sorted or interleave two sorted
//        sequences; its nodes are then made in sorted order.
// Owns:  on true the caller owns the tree (free_tree releases it); the texts
//        stay in the record block, which must outlive the tree.
// Fails: false when memory for the nodes or the scratch space runs out; every
//        node and all scratch space is then already released and *root is
//        null.

#ifndef KEYSORT_TREE_BUILDER_H_
#define KEYSORT_TREE_BUILDER_H_

#include <cstddef>

#include "keyword_tree.h"

bool build_tree(const char* record_block, std::size_t count,
                keyword_node** root);

#endif  // KEYSORT_TREE_BUILDER_H_
