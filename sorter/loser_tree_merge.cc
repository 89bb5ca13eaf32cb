#include "loser_tree_merge.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "assumption_check.h"

namespace {

std::size_t size_of(const merge_run& run) {
  return static_cast<std::size_t>(run.end - run.next);
}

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
// keys, and once none has, the rest of run 0 stands where it belongs: so
// the tree writes the keys of the other runs, and those of run 0 that come
// between them, and stops.
void merge_runs(const char* record_block, merge_run* runs, std::size_t count,
                sort_key* out, bool first_in_place) {
  check_assumption(count >= 1 && count <= MOST_MERGED_RUNS,
                   "a merge of 1 to MOST_MERGED_RUNS runs");
  // The keys of the runs whose every key is written.
  std::size_t keys_left = 0;
  for (std::size_t run = first_in_place ? 1 : 0; run < count; ++run) {
    keys_left += size_of(runs[run]);
  }
  check_assumption(
      !first_in_place || runs[0].end == out + keys_left + size_of(runs[0]),
      "run 0 in place ends where the merge's range ends");
  if (count == 1) {
    if (!first_in_place) std::copy(runs[0].next, runs[0].end, out);
    return;
  }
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
