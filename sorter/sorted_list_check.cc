/*
 * Checks a finished list of text pointers against the record block in one pass, and aborts the
 * program when it is wrong. Each pointer is turned back into a slot number, then compared by slot
 * and text with the one before it. The first fault found gives the rank and the words printed.
 */
#include "sorted_list_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "record_block.h"

namespace {

// The slot `text` starts, or `count` when it starts none of them. Addresses
// are compared as numbers, since a pointer outside the block may not be
// compared with one inside.
std::size_t record_slot_of(const char* record_block, std::size_t count,
                           const char* text) {
  // A text below the block, or a null one, wraps round to an offset past the block's end, so the
  // range test below refuses it too.
  const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(text) -
                                reinterpret_cast<std::uintptr_t>(record_block);
  if (offset % SLOT_SIZE != 0 || offset / SLOT_SIZE >= count) return count;
  return static_cast<std::size_t>(offset / SLOT_SIZE);
}

const char* words_for(sorted_list_fault fault) {
  switch (fault) {
    case sorted_list_fault::none:
      break;
    case sorted_list_fault::wrong_length:
      return "it does not list every record";
    case sorted_list_fault::outside_the_block:
      return "a text there is no record's";
    case sorted_list_fault::repeated:
      return "a record there is listed twice";
    case sorted_list_fault::out_of_order:
      return "a record there is out of order";
  }
  return "";
}

}  // namespace

sorted_list_check find_sorted_list_fault(const char* record_block,
                                         std::size_t count,
                                         const char* const* sorted_list,
                                         std::size_t listed) {
  if (listed != count) {
    // The rank is the first where one side runs out: 3 for 3 listed of 5 records, 5 for 7 listed.
    return {sorted_list_fault::wrong_length, listed < count ? listed : count};
  }
  std::size_t previous = count;
  for (std::size_t rank = 0; rank < count; ++rank) {
    const std::size_t slot =
        record_slot_of(record_block, count, sorted_list[rank]);
    if (slot == count) return {sorted_list_fault::outside_the_block, rank};
    if (rank > 0) {
      // Looking one rank back is enough: a repeat further apart must break the strict order
      // somewhere between. A list that passes thus holds count different slots, which is every
      // record once.
      if (slot == previous) return {sorted_list_fault::repeated, rank};
      const int order = std::strcmp(sorted_list[rank - 1], sorted_list[rank]);
      // Equal texts must have falling slots: 5 then 2 passes, 2 then 5 is a fault.
      if (order > 0 || (order == 0 && slot > previous)) {
        return {sorted_list_fault::out_of_order, rank};
      }
    }
    previous = slot;
  }
  return {};
}

void check_sorted_list(const char* record_block, std::size_t count,
                       const char* const* sorted_list, std::size_t listed) {
  const sorted_list_check check =
      find_sorted_list_fault(record_block, count, sorted_list, listed);
  if (check.fault == sorted_list_fault::none) return;
  static_cast<void>(std::fprintf(
      stderr,
      "keysort: internal error: the sorted list of %llu records is wrong at "
      "rank %llu: %s\n",
      static_cast<unsigned long long>(count),
      static_cast<unsigned long long>(check.rank), words_for(check.fault)));
  std::abort();
}
