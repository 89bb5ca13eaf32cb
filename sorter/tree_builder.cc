#include "tree_builder.h"

#include <cstddef>
#include <new>

#include "record_block.h"
#include "record_sort.h"

// A node's in-order neighbours among the nodes placed before it decide its
// place: it hangs below whichever of the two was placed later. The tree is
// thus the Cartesian tree of the records in sorted order (later ties first)
// keyed by file order: its in-order is the sorted order, and every parent
// was placed before its children. The one-stack construction of a Cartesian
// tree links it in one pass over the sorted records, here from the last rank
// to the first, keeping the path from the root down the left links to the
// last node linked: the nodes of that path placed after the current one
// leave it and become the current one's right subtree, and the current one
// becomes the left child of what remains. The texts lie in the block in file
// order, so of two nodes the one placed later is the one whose text lies
// further on.
//
// Going from the last rank down lets node r lie over the keys it follows
// (run_memory.h): key r is read before node r is made, and the keys of lower
// ranks, still to be read, lie below it. The path is never deeper than the
// ranks linked so far, so it stays within its `count` entries.
bool build_tree(const char* record_block, std::size_t count,
                const run_memory& memory, keyword_node** root) {
  sort_key* const keys = start_keys(memory);
  if (!sort_records(record_block, count, keys, start_scratch(memory))) {
    return false;
  }
  // The path holds ranks, node r being node_at(memory, r).
  std::size_t* const path = start_path(memory);
  std::size_t depth = 0;
  for (std::size_t rank = count; rank-- > 0;) {
    const char* const text = record_block + SLOT_SIZE * keys[rank].index;
    keyword_node* const node =
        ::new (node_storage(memory, rank)) keyword_node{nullptr, nullptr, text};
    while (depth > 0 && node_at(memory, path[depth - 1])->text > text) {
      node->right = node_at(memory, path[--depth]);
    }
    if (depth > 0) node_at(memory, path[depth - 1])->left = node;
    path[depth++] = rank;
  }
  *root = count > 0 ? node_at(memory, path[0]) : nullptr;
  return true;
}
