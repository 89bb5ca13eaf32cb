#include "rising_run.h"

namespace {

// The run's equal texts stand in file order, the earlier first; the sorted
// list has the later first. Texts of different prefixes differ, so most
// neighbours are told apart without reading their records.
void order_ties(const char* record_block, sort_key* run, std::size_t size) {
  std::size_t tie = 0;
  while (++tie < size) {
    if (run[tie].prefix != run[tie - 1].prefix ||
        compare_from_start(record_block, run[tie], run[tie - 1]) != 0) {
      continue;
    }
    const std::size_t first = tie - 1;
    while (tie + 1 < size && run[tie + 1].prefix == run[first].prefix &&
           compare_from_start(record_block, run[tie + 1], run[first]) == 0) {
      ++tie;
    }
    order_equal_texts(run + first, tie + 1 - first);
  }
}

}  // namespace

bool take_rising_run(const char* record_block, std::size_t count,
                     const sort_key* keys, sort_key* scratch,
                     dealt_piles* piles) {
  // The run fills the scratch from its front and the strays from its back;
  // together they hold no more keys than were taken, so they never meet.
  // The run holds a key from the first one taken on: a key that leaves it
  // leaves it one before, or is replaced.
  std::size_t run_end = 0;
  std::size_t strays_begin = count;
  bool ties = false;
  std::size_t place = count;
  if (place > 0) scratch[run_end++] = keys[--place];
  while (place-- > 0) {
    const sort_key& key = keys[place];
    const sort_key& last = scratch[run_end - 1];
    // Most keys of a file this is for rise by their prefix alone.
    if (key.prefix > last.prefix) {
      scratch[run_end++] = key;
      continue;
    }
    const int after_last = compare_from_start(record_block, key, last);
    if (after_last >= 0) {
      ties = ties || after_last == 0;
      scratch[run_end++] = key;
      continue;
    }
    const int after_one_before =
        run_end == 1
            ? 1
            : compare_from_start(record_block, key, scratch[run_end - 2]);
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
  // A file whose last keys rose has not been judged since its last stray.
  if (run_gives_up(count - strays_begin, count, count)) return false;
  if (ties) order_ties(record_block, scratch, run_end);
  piles->open = 1;
  piles->sizes[0] = run_end;
  piles->strays = count - strays_begin;
  piles->gave_up_at = 0;
  return true;
}
