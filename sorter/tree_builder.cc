#include "tree_builder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "assumption_check.h"
#include "record_block.h"
#include "record_sort.h"
#include "sort_keys.h"

namespace {

const char* text_at(const char* record_block, std::size_t index) {
  return record_block + SLOT_SIZE * index;
}

// Whether the pairs of neighbouring records that sample_step spreads over
// the file all rise or all fall, ties counting as either.
bool sample_is_monotone(const char* record_block, std::size_t count) {
  const std::size_t step = sample_step(count);
  bool rising = true;
  bool falling = true;
  for (std::size_t i = 0; i + 1 < count && (rising || falling); i += step) {
    const int order =
        std::strcmp(text_at(record_block, i), text_at(record_block, i + 1));
    rising = rising && order <= 0;
    falling = falling && order >= 0;
  }
  return rising || falling;
}

// Where the whole file rises or falls, ties included, links its tree with
// node i holding record i and returns true. Rising, the first record of
// each run of equal texts is the right child of the first of the run before,
// and every other record the left child of the one before it; falling,
// every record is the left child of the one before it: where insert_node
// puts each, as a greater text goes right at every node above it, and a
// text not greater goes left. Returns false at the first record that turns
// against the way the file went, leaving the nodes made to be written over.
// Each record relies on two nodes alone: `previous`, the last made, and, in
// a rising file, `run_first`, the first of the last run of equal texts,
// which is the greatest node on the path down the right links and the only
// one there with no right child.
bool link_monotone(const char* record_block, std::size_t count,
                   const run_memory& memory, keyword_node** root) {
  int way = 0;  // 1 rising, -1 falling, 0 all equal so far
  keyword_node* run_first = nullptr;
  keyword_node* previous = nullptr;
  std::uint64_t previous_prefix = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char* const text = text_at(record_block, i);
    keyword_node* const node =
        ::new (node_storage(memory, i)) keyword_node{nullptr, nullptr, text};
    const std::uint64_t prefix = prefix_of(text);
    const int order = previous
                          ? compare_with_prefixes(text, prefix, previous->text,
                                                  previous_prefix)
                          : 0;
    previous_prefix = prefix;
    if (order > 0 && way >= 0) {
      way = 1;
      run_first->right = node;
      run_first = node;
    } else if (order < 0 && way <= 0) {
      way = -1;
      previous->left = node;
    } else if (order == 0 && previous) {
      previous->left = node;
    } else if (previous) {
      return false;
    } else {
      run_first = node;
    }
    previous = node;
  }
  *root = count > 0 ? node_at(memory, 0) : nullptr;
  return true;
}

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
bool link_in_sorted_order(const char* record_block, std::size_t count,
                          const run_memory& memory, keyword_node** root) {
  sort_key* const keys = keys_region(memory);
  if (!sort_records(record_block, count, keys, scratch_region(memory))) {
    return false;
  }
  path_step* const path = path_region(memory);
  std::size_t depth = 0;
  for (std::size_t rank = count; rank-- > 0;) {
    const char* const text = text_at(record_block, keys[rank].index);
    keyword_node* const node =
        ::new (node_storage(memory, rank)) keyword_node{nullptr, nullptr, text};
    while (depth > 0 && path[depth - 1].node->text > text) {
      node->right = path[--depth].node;
    }
    if (depth > 0) path[depth - 1].node->left = node;
    check_assumption(depth < count - rank, "the path fits its entries");
    path[depth++] = path_step{node};
  }
  *root = count > 0 ? path[0].node : nullptr;
  return true;
}

}  // namespace

bool build_tree(const char* record_block, std::size_t count,
                const run_memory& memory, keyword_node** root) {
  if (sample_is_monotone(record_block, count) &&
      link_monotone(record_block, count, memory, root)) {
    return true;
  }
  return link_in_sorted_order(record_block, count, memory, root);
}
