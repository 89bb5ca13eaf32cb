#include "tree_builder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "keyword_reader.h"
#include "prefetch.h"

namespace {

// Enough for ascending or descending input, repeats included, and for a few
// sequences that alternate within a narrow range; each one more costs every
// keyword that falls elsewhere up to two comparisons.
constexpr std::size_t RECENT_PLACES = 4;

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

// The first eight bytes of a text, those after its end taken as zero, read
// as a big-endian number: comparing two prefixes orders the texts as strcmp
// does, as far as the prefixes go.
std::uint64_t prefix_of(const char* text) {
  std::uint64_t prefix = 0;
  bool ended = false;
  for (std::size_t i = 0; i < sizeof prefix; ++i) {
    ended = ended || text[i] == '\0';
    prefix = prefix << 8 | (ended ? 0 : static_cast<unsigned char>(text[i]));
  }
  return prefix;
}

struct sort_entry {
  std::uint64_t prefix;
  std::size_t index;
};

bool before(const sort_entry& a, const sort_entry& b) {
  return a.prefix != b.prefix ? a.prefix < b.prefix : a.index > b.index;
}

bool prefix_before(const sort_entry& a, const sort_entry& b) {
  return a.prefix < b.prefix;
}

// Puts entries in order by `before` where they are in order by prefix only.
void order_by_index(sort_entry* first, sort_entry* last) {
  if (!std::is_sorted(first, last, before)) std::sort(first, last, before);
}

void sort_by_text(const char* record_block, sort_entry* first, sort_entry* last,
                  std::size_t offset);

// Entries in order by the prefixes that hold their texts' eight bytes from
// `offset` are put in order by their whole texts, later ties first: the runs
// whose texts still agree take their next eight bytes, once each, instead of
// every comparison reading two texts anywhere in the block. A text ends
// before byte SLOT_SIZE - 1, so this goes at most SLOT_SIZE / 8 deep.
void order_equal_prefixes(const char* record_block, sort_entry* first,
                          sort_entry* last, std::size_t offset) {
  while (first != last) {
    sort_entry* same_end = first + 1;
    while (same_end != last && same_end->prefix == first->prefix) ++same_end;
    // A zero last byte means the texts ended within the prefix, so are equal.
    if (same_end - first > 1 && (first->prefix & 0xff) == 0) {
      order_by_index(first, same_end);
    } else if (same_end - first > 1) {
      for (sort_entry* entry = first; entry != same_end; ++entry) {
        if (static_cast<std::size_t>(same_end - entry) > PREFETCH_DISTANCE) {
          prefetch(record_block + SLOT_SIZE * entry[PREFETCH_DISTANCE].index);
        }
        entry->prefix = prefix_of(record_block + SLOT_SIZE * entry->index +
                                  offset + sizeof entry->prefix);
      }
      sort_by_text(record_block, first, same_end,
                   offset + sizeof first->prefix);
    }
    first = same_end;
  }
}

// Sorts entries whose texts agree up to `offset` and whose prefix holds the
// eight bytes from there, later ties first.
void sort_by_text(const char* record_block, sort_entry* first, sort_entry* last,
                  std::size_t offset) {
  // Runs of equal texts arrive already in order, and checking costs less
  // than sorting them again.
  order_by_index(first, last);
  order_equal_prefixes(record_block, first, last, offset);
}

// Merges three sorted runs into [entries, entries + the three counts): the
// first is already at the front of that range, the other two lie elsewhere.
// Working from the back never overwrites an entry of the first run before it
// moves.
void merge_runs(sort_entry* entries, std::size_t first_count,
                const sort_entry* second, std::size_t second_count,
                const sort_entry* third, std::size_t third_count) {
  for (std::size_t end = first_count + second_count + third_count;
       second_count + third_count > 0; --end) {
    std::size_t* greatest = nullptr;
    const sort_entry* greatest_entry = nullptr;
    const auto consider = [&](const sort_entry* run, std::size_t& count) {
      if (count > 0 &&
          (!greatest || prefix_before(*greatest_entry, run[count - 1]))) {
        greatest = &count;
        greatest_entry = &run[count - 1];
      }
    };
    consider(entries, first_count);
    consider(second, second_count);
    consider(third, third_count);
    entries[end - 1] = *greatest_entry;
    --*greatest;
  }
}

// Sorts the entries by prefix alone, in little more than linear time when they
// are nearly in order already or interleave two sequences in order: one pass
// deals each entry onto the first of two piles whose last entry it does not
// precede, the first pile in place and the second at the front of `aside`.
// An entry that fits neither goes to the back of `aside` together with the
// last entry of the first pile. Only those few are sorted; then everything
// is merged back. Where more than one entry in sixteen would fit neither
// pile, all are sorted together instead. `aside` must have room for `count`
// entries.
void sort_mostly_in_order(sort_entry* entries, std::size_t count,
                          sort_entry* aside) {
  std::size_t first_pile = 0;
  std::size_t second_pile = 0;
  std::size_t left_over = 0;  // at the back of aside
  for (std::size_t i = 0; i < count; ++i) {
    const sort_entry entry = entries[i];
    if (first_pile == 0 || !prefix_before(entry, entries[first_pile - 1])) {
      entries[first_pile++] = entry;
    } else if (second_pile == 0 ||
               !prefix_before(entry, aside[second_pile - 1])) {
      aside[second_pile++] = entry;
    } else {
      aside[count - ++left_over] = entries[--first_pile];
      aside[count - ++left_over] = entry;
      if (left_over > count / 16) {
        // The places the piles have left free take back their entries.
        std::copy(aside, aside + second_pile, entries + first_pile);
        std::copy(aside + count - left_over, aside + count,
                  entries + first_pile + second_pile);
        std::sort(entries, entries + count, prefix_before);
        return;
      }
    }
  }
  sort_entry* const left = aside + count - left_over;
  std::sort(left, left + left_over, prefix_before);
  merge_runs(entries, first_pile, aside, second_pile, left, left_over);
}

// A node's in-order neighbours among the nodes placed before it decide its
// place: it hangs below whichever of the two was placed later. The tree is
// thus the one whose in-order is the records sorted (later ties first) and in
// which every parent was placed before its children, and one pass over the
// sorted records links it, keeping the path from the root down the right
// links to the last node linked: the nodes of that path placed after the
// current one leave it and become the current one's left subtree, and the
// current one becomes the right child of what remains. The nodes are laid
// out in sorted order, so that the walks over the finished tree find them in
// order in memory.
bool link_in_sorted_order(const char* record_block, std::size_t count,
                          keyword_node* nodes, keyword_node** root) {
  heap_array<sort_entry> sorted = allocate_array<sort_entry>(count);
  if (!sorted) return false;
  {
    heap_array<sort_entry> aside = allocate_array<sort_entry>(count);
    if (!aside) return false;
    for (std::size_t i = 0; i < count; ++i) {
      sorted[i] = sort_entry{prefix_of(record_block + SLOT_SIZE * i), i};
    }
    sort_mostly_in_order(sorted.get(), count, aside.get());
  }
  order_equal_prefixes(record_block, sorted.get(), sorted.get() + count, 0);
  // The path holds ranks: the node of rank r is nodes[r], its record
  // sorted[r].index.
  heap_array<std::size_t> path = allocate_array<std::size_t>(count);
  if (!path) return false;

  std::size_t depth = 0;
  for (std::size_t rank = 0; rank < count; ++rank) {
    const std::size_t index = sorted[rank].index;
    keyword_node* node = &nodes[rank];
    *node = keyword_node{nullptr, nullptr, record_block + SLOT_SIZE * index};
    while (depth > 0 && sorted[path[depth - 1]].index > index) {
      node->left = &nodes[path[--depth]];
    }
    if (depth > 0) nodes[path[depth - 1]].right = node;
    path[depth++] = rank;
  }
  if (count > 0) *root = &nodes[path[0]];
  return true;
}

}  // namespace

bool build_tree(const char* record_block, std::size_t count, built_tree* tree) {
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
