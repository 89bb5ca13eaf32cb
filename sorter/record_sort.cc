#include "record_sort.h"

#include "radix_sort.h"
#include "run_merge.h"

bool sort_records(const char* record_block, std::size_t count, sort_key* keys,
                  sort_key* scratch) {
  make_keys(record_block, count, keys, 0);
  // Where all texts share eight bytes or more, everything below reads each
  // text from the first byte in which some two differ, as if the record
  // block began there; the indices are unchanged.
  const std::size_t shared = shared_start(record_block, keys, count);
  const char* const texts = record_block + shared;
  if (shared > 0) make_keys(texts, count, keys, 0);
  merge_report report;
  switch (merge_sort_runs(texts, count, keys, scratch, &report)) {
    case merge_outcome::merged:
      return true;
    case merge_outcome::left_to_radix_sort:
      return radix_sort(texts, keys, scratch, 0, count, false);
    case merge_outcome::out_of_memory:
      break;
  }
  return false;
}
