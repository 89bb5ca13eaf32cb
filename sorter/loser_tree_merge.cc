#include "loser_tree_merge.h"

#include <algorithm>
#include <utility>

namespace {

// Merges two runs into `out`, as merge_runs does but without the tree, the
// first either standing in place as merge_runs's run 0 does, or not, and
// then written too.
void merge_two(const char* record_block, merge_run first, merge_run second,
               sort_key* out, bool first_in_place) {
  while (first.next != first.end && second.next != second.end) {
    *out++ = sorted_before(record_block, *second.next, *first.next, 0)
                 ? *second.next++
                 : *first.next++;
  }
  out = std::copy(second.next, second.end, out);
  if (!first_in_place) std::copy(first.next, first.end, out);
}

}  // namespace

// Writing never overtakes run 0's next key where it stands in place, since
// fewer keys have been written than stand before it while another run has
// keys, and once none has, the rest of run 0 stands where it belongs.
void merge_runs(const char* record_block, merge_run* runs, std::size_t count,
                sort_key* out, std::size_t keys_left, bool first_in_place) {
  if (count == 2) {
    merge_two(record_block, runs[0], runs[1], out, first_in_place);
    return;
  }
  const auto beats = [&](std::size_t a, std::size_t b) {
    if (runs[a].next == runs[a].end) return false;
    if (runs[b].next == runs[b].end) return true;
    return sorted_before(record_block, *runs[a].next, *runs[b].next, 0);
  };
  // Zeroed, so that no count of runs leaves the first match unset.
  std::size_t loser[MOST_MERGED_RUNS] = {};
  std::size_t winner[2 * MOST_MERGED_RUNS] = {};
  for (std::size_t run = 0; run < count; ++run) winner[count + run] = run;
  for (std::size_t node = count; node-- > 1;) {
    const std::size_t a = winner[2 * node];
    const std::size_t b = winner[2 * node + 1];
    const bool a_wins = beats(a, b);
    winner[node] = a_wins ? a : b;
    loser[node] = a_wins ? b : a;
  }
  std::size_t top = winner[1];
  for (; keys_left > 0; ++out) {
    *out = *runs[top].next++;
    if (top != 0 || !first_in_place) --keys_left;
    for (std::size_t node = (count + top) / 2; node >= 1; node /= 2) {
      if (beats(loser[node], top)) std::swap(loser[node], top);
    }
  }
}
