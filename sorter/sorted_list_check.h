// Verifies the sorted list before it is written: a record lost or repeated,
// or listed out of order, by a fault of the sort stops the run loudly
// instead of passing for a sorted file.
//
// In:    the record block and its count, as read_keywords returns them, and
//        the sorted list as flatten_tree fills it, `listed` texts long.
// Out:   find_sorted_list_fault returns the first fault and the rank where it
//        shows, or sorted_list_fault::none. The list is right exactly when it
//        is `count` texts long, each text is the start of one of the block's
//        first `count` slots, and each follows the one before strictly: a
//        greater text, or an equal text of an earlier slot, since of equal
//        texts the later comes first. A strict order repeats no slot, so
//        `count` slots in it are every record once; a record lost shows where
//        another takes its place, as a repeat or out of order.
//        check_sorted_list prints the fault on standard error and aborts.
// Owns:  nothing: both read the block and the list, and allocate nothing.
// Fails: find_sorted_list_fault never; check_sorted_list aborts on a fault.
//
// The tool calls check_sorted_list only when built with KEYSORT_CHECKED, as
// the checked, sanitize and fuzz builds are, so that a release build pays
// nothing for it.

#ifndef KEYSORT_SORTED_LIST_CHECK_H_
#define KEYSORT_SORTED_LIST_CHECK_H_

#include <cstddef>

enum class sorted_list_fault {
  none,
  wrong_length,       // `listed` is not `count`; the rank is the lesser
  outside_the_block,  // not the start of one of the slots
  repeated,           // the same slot as the text before
  out_of_order,       // before the text before it
};

struct sorted_list_check {
  sorted_list_fault fault = sorted_list_fault::none;
  std::size_t rank = 0;
};

sorted_list_check find_sorted_list_fault(const char* record_block,
                                         std::size_t count,
                                         const char* const* sorted_list,
                                         std::size_t listed);

void check_sorted_list(const char* record_block, std::size_t count,
                       const char* const* sorted_list, std::size_t listed);

#endif  // KEYSORT_SORTED_LIST_CHECK_H_
