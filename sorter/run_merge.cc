/*
 * Deals the keys into rising runs in the scratch array, sorts the strays at the tail of the key
 * array, and merges both into the key array from its front. A file that is small or will not deal
 * returns first, unmerged. The sizes of the piles and strays then pick the merge.
 */
#include "run_merge.h"

#include <algorithm>

#include "loser_tree_merge.h"
#include "pile_dealing.h"
#include "radix_sort.h"

bool merge_sort_runs(const char* record_block, std::size_t count,
                     sort_key* keys, sort_key* scratch, bool* failed) {
  *failed = false;
  if (count <= INSERTION_SORT_MOST) return false;
  dealt_piles piles{};
  if (!deal_onto_piles(record_block, count, keys, scratch, &piles)) {
    return false;
  }
  const std::size_t strays = piles.strays;
  merge_run runs[MOST_MERGED_RUNS];
  // The merge writes over the array the strays are read from: its write place counts the keys
  // taken from all runs, so it cannot pass the next unread stray.
  runs[0] = merge_run{keys + count - strays, keys + count};
  const sort_key* first = scratch;
  for (std::size_t pile = 0; pile < piles.open; ++pile) {
    runs[1 + pile] = merge_run{first, first + piles.sizes[pile]};
    first += piles.sizes[pile];
  }
  // The strays are sorted into their places in the key array, through
  // those of the scratch, which hold no pile.
  if (!radix_sort(record_block, keys, scratch, count - strays, strays, true)) {
    *failed = true;
    return false;
  }
  // The merge compares keys across runs, so the strays need prefixes from byte 0, as the piles
  // have.
  load_prefixes(record_block, keys + count - strays, strays, 0);
  std::size_t largest = 1;
  for (std::size_t run = 2; run <= piles.open; ++run) {
    if (runs[run].end - runs[run].next >
        runs[largest].end - runs[largest].next) {
      largest = run;
    }
  }
  const std::size_t largest_size =
      static_cast<std::size_t>(runs[largest].end - runs[largest].next);
  if (piles.open > 1 && largest_size > count / 2) {
    // Of 1000 keys with 50 strays and piles of 800, 100 and 50, rest is 200: the strays and the
    // two smaller piles merge into places 800 to 999, then that run and the 800 merge from place
    // 0.
    const merge_run whole = runs[largest];
    std::copy(runs + largest + 1, runs + piles.open + 1, runs + largest);
    const std::size_t rest = count - largest_size;
    merge_runs(record_block, runs, piles.open, keys + count - rest,
               rest - strays, true);
    runs[0] = merge_run{keys + count - rest, keys + count};
    runs[1] = whole;
    merge_runs(record_block, runs, 2, keys, largest_size, true);
  } else if (strays == 0) {
    merge_runs(record_block, runs + 1, piles.open, keys, count, false);
  } else {
    merge_runs(record_block, runs, piles.open + 1, keys, count - strays, true);
  }
  return true;
}
