// The memory of a run after reading: one heap block that holds in turn the
// sort's keys and scratch, then the keyword tree's nodes and the path they
// are linked along, then the nodes and the sorted list. Every sorted file
// thus touches the same pages as one that needs no sort, and no step lends
// another a block of its own.
//
// In:    the record count n, fixed once reading has ended.
// Out:   allocate_run_memory lays out a block for n records. Each _region
//        function gives its region, as a new array of n elements of
//        unspecified values, for the step that uses it next; what the bytes
//        there held before is gone. node_storage gives the room of node r
//        alone, where the builder makes it while the keys beside it still
//        hold what it reads next, and node_at node r once it is made.
// Owns:  a run_memory owns its block; the regions are views of it and are
//        gone with it.
// Fails: allocate_run_memory returns false, leaving *memory as it was, when
//        memory runs out or the block's size would not fit in a size_t.
//
// The regions, in bytes from the block's start, on a 64-bit system (keys
// and nodes of 16 and 24 bytes, pointers of 8), and when each step
// frees them for the next:
//
//   region    at           used by                     free once
//   nodes     [0, 24n)     build_tree linking a        it gives up at a
//   as read                monotone file as read       record that turns
//   keys      [0, 16n)     sort_records, build_tree    build_tree has read
//                          (each key r read before     key r (node r lies
//                          node r is made)             over keys r on)
//   scratch   [16n, 32n)   sort_records                sort_records returns
//   nodes     [0, 24n)     build_tree, flatten_tree    the run ends
//   path      [24n, 32n)   build_tree                  build_tree returns
//   list      [24n, 32n)   flatten_tree,               the run ends
//                          write_keywords
//
// The steps run in the order of the table's rows. Where the builder links
// a file as read, its nodes are the tree and it skips to the list. Else the
// sort makes and sorts the keys, over any nodes made as read, through the
// scratch; the builder reads the sorted keys from the last rank to the
// first, making node r over keys 1.5r to 1.5r + 1.5, all at or above r,
// once it has read key r,
// and keeps the path it links along over the dead scratch; the walk lists
// the finished tree into the list, over the dead path. No two regions that
// one step uses overlap but keys and nodes, and there a node covers only
// keys already read. Within the sort, where the merge's runs lie in the
// keys and the scratch is the table of run_merge.h.
//
// Outside this block a run allocates, each through heap_array.h, and each
// for a reason of its own:
// - the record block, which the reader grows as it reads and the nodes and
//   the list point into, so it stays where it is until the run ends;
// - the reader's read buffer, released when reading ends;
// - the radix sort's stack of waiting groups, allocated by each radix sort
//   and released as it returns: room for up to count / 2 groups of 32
//   bytes, and never more than the fixed cap radix_sort.h states, which
//   the block would have to hold beside the keys and the scratch for every
//   file, 16 bytes a record more, where a sort mostly needs far less;
// - the writer's piece of output, 64 KiB, released when writing ends,
//   while the nodes and the list fill the block.

#ifndef KEYSORT_RUN_MEMORY_H_
#define KEYSORT_RUN_MEMORY_H_

#include <cstddef>
#include <new>

#include "heap_array.h"
#include "keyword_tree.h"
#include "sort_keys.h"

struct run_memory {
  heap_array<std::byte> block;
  std::size_t count = 0;
};

bool allocate_run_memory(std::size_t count, run_memory* memory);

sort_key* keys_region(const run_memory& memory);
sort_key* scratch_region(const run_memory& memory);
// A node on the path the builder links the tree along.
struct path_step {
  keyword_node* node;
};

path_step* path_region(const run_memory& memory);
const char** list_region(const run_memory& memory);

// Inline, as the builder asks for them once a record or more: the nodes
// start at the block's start. node_at is node r once it has been made.
inline void* node_storage(const run_memory& memory, std::size_t rank) {
  return memory.block.get() + sizeof(keyword_node) * rank;
}
inline keyword_node* node_at(const run_memory& memory, std::size_t rank) {
  return std::launder(static_cast<keyword_node*>(node_storage(memory, rank)));
}

#endif  // KEYSORT_RUN_MEMORY_H_
