#include "tree_builder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "record_block.h"
#include "record_sort.h"

namespace {

// A node as it was placed, with its in-order neighbours at that moment (null
// where it had none). While the node's child on one side is still empty,
// nothing has been placed between it and the neighbour on that side, so a
// text that falls in between goes exactly there.
struct placed_node {
  keyword_node* node;
  const char* lower;
  const char* upper;
};

// A text and the empty link where it goes, with what become its in-order
// neighbours there.
struct new_place {
  const char* text;
  keyword_node** link;
  const char* lower;
  const char* upper;
};

struct recent_places {
  placed_node last[RECENT_PLACES] = {};
  std::size_t next = 0;
  keyword_node* smallest = nullptr;
  keyword_node* greatest = nullptr;
};

bool goes_right(const char* text, const char* than) {
  return std::strcmp(text, than) > 0;
}

void set_place(new_place& target, keyword_node** link, const char* lower,
               const char* upper) {
  target.link = link;
  target.lower = lower;
  target.upper = upper;
}

bool find_adjacent_place(const recent_places& places, new_place& target) {
  // Newest first: in sorted input the last node placed is the one to find.
  for (std::size_t age = 1; age <= RECENT_PLACES; ++age) {
    const placed_node& placed =
        places.last[(places.next + RECENT_PLACES - age) % RECENT_PLACES];
    keyword_node* node = placed.node;
    if (!node || (node->left && node->right)) continue;
    if (goes_right(target.text, node->text)) {
      if (!node->right &&
          (!placed.upper || !goes_right(target.text, placed.upper))) {
        set_place(target, &node->right, node->text, placed.upper);
        return true;
      }
    } else if (!node->left &&
               (!placed.lower || goes_right(target.text, placed.lower))) {
      set_place(target, &node->left, placed.lower, node->text);
      return true;
    }
  }
  if (!places.smallest) return false;
  if (!goes_right(target.text, places.smallest->text)) {
    set_place(target, &places.smallest->left, nullptr, places.smallest->text);
    return true;
  }
  if (goes_right(target.text, places.greatest->text)) {
    set_place(target, &places.greatest->right, places.greatest->text, nullptr);
    return true;
  }
  return false;
}

void remember(recent_places& places, keyword_node* node,
              const new_place& target) {
  places.last[places.next] = placed_node{node, target.lower, target.upper};
  places.next = (places.next + 1) % RECENT_PLACES;
  if (!target.lower) places.smallest = node;
  if (!target.upper) places.greatest = node;
}

// Places the records in file order, each in its own node of `nodes`, as long
// as each falls next to a node placed recently or past either end, which
// takes a few comparisons each. Returns false, leaving the tree incomplete,
// at the first record that does not.
bool place_in_file_order(const char* record_block, std::size_t count,
                         keyword_node* nodes, keyword_node** root) {
  recent_places places;
  for (std::size_t i = 0; i < count; ++i) {
    new_place target{record_block + SLOT_SIZE * i, root, nullptr, nullptr};
    if (i > 0 && !find_adjacent_place(places, target)) return false;
    keyword_node* node = &nodes[i];
    *node = keyword_node{nullptr, nullptr, target.text};
    *target.link = node;
    remember(places, node, target);
  }
  return true;
}

// Makes the heap block at `storage`, of room for at least `count` T, an array
// of `count` T of unspecified values, as a new array of bytes creates plain
// objects in place; what it held before is gone. The block of the nodes
// serves as the sort's scratch before it holds the nodes.
template <typename T>
T* start_array_in(void* storage, std::size_t count) {
  static_assert(std::is_trivial_v<T>);
  return std::launder(
      reinterpret_cast<T*>(::new (storage) std::byte[count * sizeof(T)]));
}

// A node's in-order neighbours among the nodes placed before it decide its
// place: it hangs below whichever of the two was placed later. The tree is
// thus the Cartesian tree of the records in sorted order (later ties first)
// keyed by file order: its in-order is the sorted order, and every parent was
// placed before its children. The one-stack construction of a Cartesian tree
// links it in one pass over the sorted records, keeping the path from the
// root down the right links to the last node linked: the nodes of that path
// placed after the current one leave it and become the current one's left
// subtree, and the current one becomes the right child of what remains. The
// nodes are laid out in sorted order, so that the walks over the finished
// tree find them in order in memory.
bool link_in_sorted_order(const char* record_block, std::size_t count,
                          void* node_block, keyword_node** root) {
  heap_array<sort_key> sorted;
  if (!sort_records(record_block, count,
                    start_array_in<sort_key>(node_block, count), &sorted)) {
    return false;
  }
  keyword_node* const nodes = start_array_in<keyword_node>(node_block, count);

  // The path holds ranks, the node of rank r being nodes[r]. It lives in the
  // prefix fields of the sorted keys, which sort_records leaves to its caller
  // and which nothing below reads: their pages are there already, where an
  // array of its own would take a fresh page for every 512 entries the path
  // reaches. The path is never deeper than the ranks linked so far, so it
  // stays within the `count` keys.
  const auto path = [&sorted](std::size_t depth) -> std::uint64_t& {
    return sorted[depth].prefix;
  };

  // The texts lie in the block in file order, so of two nodes the one placed
  // later is the one whose text lies further on. The node at the top of the
  // path is written to anyway; comparing its text costs no other read.
  std::size_t depth = 0;
  for (std::size_t rank = 0; rank < count; ++rank) {
    const char* const text = record_block + SLOT_SIZE * sorted[rank].index;
    keyword_node* const node = &nodes[rank];
    *node = keyword_node{nullptr, nullptr, text};
    while (depth > 0 && nodes[path(depth - 1)].text > text) {
      node->left = &nodes[path(--depth)];
    }
    if (depth > 0) nodes[path(depth - 1)].right = node;
    path(depth++) = rank;
  }
  if (count > 0) *root = &nodes[path(0)];
  return true;
}

}  // namespace

bool build_tree(const char* record_block, std::size_t count, built_tree* tree) {
  // The sort's keys take no more room than the nodes.
  static_assert(sizeof(sort_key) <= sizeof(keyword_node) &&
                alignof(sort_key) <= alignof(keyword_node));
  node_block_ptr nodes = allocate_array<keyword_node>(count);
  if (!nodes) return false;
  keyword_node* root = nullptr;
  if (!place_in_file_order(record_block, count, nodes.get(), &root)) {
    root = nullptr;
    if (!link_in_sorted_order(record_block, count, nodes.get(), &root)) {
      return false;
    }
  }
  tree->root = root;
  tree->nodes = std::move(nodes);
  return true;
}
