// Builds the keyword tree of a whole record block at once.
//
// In:    the record block and its count, as read_keywords returns them: record
//        i is the text at record_block + SLOT_SIZE * i.
// Out:   on true, tree->root is the tree that inserting the records one by one
//        in file order with insert_node builds: node for node the same shape,
//        every node with the same parent on the same side. Only the way the
//        place of each node is found differs, so that no order of input makes
//        the build quadratic. While each record falls next to one of the last
//        few nodes placed, or past either end, it is attached there directly:
//        linear time for ascending or descending input, repeats included. At
//        the first record that does not, the whole tree is linked afresh, as a
//        Cartesian tree, from the records put in order by sort_records
//        (record_sort.h, which says in what time). Its nodes are then made
//        in sorted order.
// Owns:  on true the caller owns the tree through tree->nodes, one heap
//        block that holds every node, so the whole tree is released at once
//        with it (not with free_tree, which releases nodes made one by one).
//        The texts stay in the record block, which must outlive the tree.
// Fails: false when memory runs out for the nodes, for the sort's keys or
//        for the sort's own space; all of it is then already released and
//        *tree is left as it was.

#ifndef KEYSORT_TREE_BUILDER_H_
#define KEYSORT_TREE_BUILDER_H_

#include <cstddef>

#include "heap_array.h"
#include "keyword_tree.h"

// How many of the last nodes placed a record is tried next to before the
// tree is linked from the sort. Enough for ascending or descending input,
// repeats included, and for a few sequences that alternate within a narrow
// range; each one more costs every keyword that falls elsewhere up to two
// comparisons.
inline constexpr std::size_t RECENT_PLACES = 4;

using node_block_ptr = heap_array<keyword_node>;

struct built_tree {
  keyword_node* root = nullptr;  // null when there are no records
  node_block_ptr nodes;
};

bool build_tree(const char* record_block, std::size_t count, built_tree* tree);

#endif  // KEYSORT_TREE_BUILDER_H_
