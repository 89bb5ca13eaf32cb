#include "rising_run.h"

namespace {

int compare_first(const char* record_block, const sort_key& a,
                  const sort_key& b) {
  return compare_texts(record_block, a, b, 0);
}

// The run's equal texts stand in file order, the earlier first; the sorted
// list has the later first.
void order_ties(const char* record_block, sort_key* run, std::size_t size) {
  std::size_t tie = 0;
  while (tie < size) {
    std::size_t end = tie + 1;
    while (end < size && compare_first(record_block, run[tie], run[end]) == 0) {
      ++end;
    }
    if (end - tie > 1) order_equal_texts(run + tie, end - tie);
    tie = end;
  }
}

}  // namespace

bool take_rising_run(const char* record_block, std::size_t count,
                     const sort_key* keys, sort_key* scratch,
                     dealt_piles* piles) {
  // The run fills the scratch from its front and the strays from its back;
  // together they hold no more keys than were taken, so they never meet.
  std::size_t run_end = 0;
  std::size_t strays_begin = count;
  bool ties = false;
  for (std::size_t place = count; place-- > 0;) {
    const sort_key& key = keys[place];
    const int after_last =
        run_end == 0 ? 1
                     : compare_first(record_block, key, scratch[run_end - 1]);
    if (after_last >= 0) {
      ties = ties || after_last == 0;
      scratch[run_end++] = key;
      continue;
    }
    const int after_one_before =
        run_end == 1 ? 1
                     : compare_first(record_block, key, scratch[run_end - 2]);
    if (after_one_before >= 0) {
      ties = ties || after_one_before == 0;
      scratch[--strays_begin] = scratch[run_end - 1];
      scratch[run_end - 1] = key;
    } else {
      scratch[--strays_begin] = scratch[--run_end];
      scratch[--strays_begin] = key;
    }
    if (run_gives_up(count - strays_begin, count - place, count)) return false;
  }
  if (ties) order_ties(record_block, scratch, run_end);
  piles->open = 1;
  piles->sizes[0] = run_end;
  piles->strays = count - strays_begin;
  piles->gave_up_at = 0;
  return true;
}
