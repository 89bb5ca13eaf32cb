// The keyword tree: an unbalanced binary search tree of keyword texts, whose
// in-order walk lists them in the order the tool writes them.
//
// Order: byte by byte, each byte taken as unsigned, the first difference
// deciding and a text that ends first being the smaller; that is strcmp.
// Invariant: every text in a node's left subtree compares less than or equal
// to the node's text, every text in its right subtree compares greater. The
// tree is never rebalanced: its shape follows from the order of insertion
// alone, and equal texts descend to the left, so of two equal texts the one
// inserted later is listed first.
//
// Use:   new_node and insert_node, called once per record in file order,
//        define the tree. The tool itself inserts nothing: the records are
//        put in order by the record sort (record_sort.h), and build_tree
//        (tree_builder.h) links that same tree, node for node, from the
//        sorted order; it is tested against new_node and insert_node. The
//        tool then lists the tree with flatten_tree.
// Owns:  a tree owns its nodes. Those made one by one with new_node go back
//        through free_tree; build_tree makes a whole tree in the run's
//        memory (run_memory.h), released with it. A node points at its text but
//        does not own it: the texts must outlive the tree.
// Depth: nothing here recurses, so a tree as deep as it has nodes (keywords
//        inserted in ascending or descending order) is walked and released
//        without growing the call stack.

#ifndef KEYSORT_KEYWORD_TREE_H_
#define KEYSORT_KEYWORD_TREE_H_

#include <cstddef>

struct keyword_node {
  keyword_node* left;
  keyword_node* right;
  const char* text;
};

// Returns a new leaf holding `text`, or null when no memory is left.
keyword_node* new_node(const char* text);

// Inserts `node` (a leaf) below `root` and returns the root of the result.
// A null `node` leaves the tree as it is; a null `root` makes `node` the root.
keyword_node* insert_node(keyword_node* root, keyword_node* node);

// The walk's stack, on the call stack: the nodes whose left subtrees it is
// in, up to this many. A tree of random insertions needs about 2 ln n of
// them, 28 at a million records; a chain of left links, as a falling run
// or equal texts make, needs one a link, and a falling run of
// WALK_STACK_NODES + 2 records is the shortest that fills it.
inline constexpr std::size_t WALK_STACK_NODES = 64;

// Stores the tree's texts in ascending order into list[index], list[index+1],
// ... and returns the index after the last one written, that is `index` plus
// the number of nodes. `list` must have room for them. The walk is an
// in-order walk with a stack of WALK_STACK_NODES entries; a subtree it
// reaches with the stack full is listed by a threaded in-order walk (Morris
// traversal), which threads that subtree through its empty right links as
// it goes and restores every link before it returns. So the walk needs no
// memory but that of its frame, and cannot fail.
std::size_t flatten_tree(keyword_node* root, const char** list,
                         std::size_t index);

// Releases every node of the tree, made with new_node; the texts are left
// alone. A null root is allowed. Release is by rotation: each left child is
// rotated up until the root has none and can go, so no stack is needed.
void free_tree(keyword_node* root);

#endif  // KEYSORT_KEYWORD_TREE_H_
