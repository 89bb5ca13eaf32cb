#include "loser_tree_merge.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "assumption_check.h"

namespace {

// An entry of the tree is a run's next prefix with its low LEAF_BITS bits
// given over to the run's leaf, so that one comparison of two entries
// orders their keys wherever the bits of the prefix they keep differ.
constexpr unsigned LEAF_BITS =
    static_cast<unsigned>(std::bit_width(MOST_MERGED_RUNS - 1));
constexpr std::uint64_t LEAF_MASK = (std::uint64_t{1} << LEAF_BITS) - 1;

std::size_t size_of(const merge_run& run) {
  return static_cast<std::size_t>(run.end - run.next);
}

std::size_t keys_in(const merge_run* runs, std::size_t count) {
  std::size_t keys = 0;
  for (std::size_t run = 0; run < count; ++run) keys += size_of(runs[run]);
  return keys;
}

// How many of the keys of `run`, from its next, come before `key` in the
// sorted list: found by doubling a step, then halving it.
std::size_t keys_before(const char* record_block, const merge_run& run,
                        const sort_key& key) {
  const std::size_t size = size_of(run);
  std::size_t below = 0;  // run.next[below - 1] comes before key, or none
  std::size_t step = 1;
  while (below + step <= size &&
         sorted_before(record_block, run.next[below + step - 1], key, 0)) {
    below += step;
    step *= 2;
  }
  // Before below + step, where that is within the run, comes key.
  std::size_t above = std::min(below + step, size + 1);
  while (above - below > 1) {
    const std::size_t middle = below + (above - below) / 2;
    if (sorted_before(record_block, run.next[middle - 1], key, 0)) {
      below = middle;
    } else {
      above = middle;
    }
  }
  return below;
}

// Merges two runs into `out` where one is far smaller: each key of
// `smaller` goes after the block of the keys of `larger` that come before
// it, and then the rest of `larger`, unless it stands in place, where its
// keys move down, to where they belong, or stay.
void gallop(const char* record_block, merge_run smaller, merge_run larger,
            sort_key* out, bool larger_in_place) {
  while (smaller.next != smaller.end) {
    const std::size_t block = keys_before(record_block, larger, *smaller.next);
    out = std::copy(larger.next, larger.next + block, out);
    larger.next += block;
    *out++ = *smaller.next++;
  }
  if (!larger_in_place) std::copy(larger.next, larger.end, out);
}

// Merges two runs into `out`, as merge_runs does but without the tree, the
// first either standing in place as merge_runs's run 0 does, or not, and
// then written too. Where either run is far smaller, it gallops.
void merge_two(const char* record_block, merge_run first, merge_run second,
               sort_key* out, bool first_in_place) {
  if (size_of(first) * GALLOP_ONE_IN <= size_of(second)) {
    gallop(record_block, first, second, out, false);
    return;
  }
  if (size_of(second) * GALLOP_ONE_IN <= size_of(first)) {
    gallop(record_block, second, first, out, first_in_place);
    return;
  }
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
//
// The tree holds only runs with keys left: when the winner's run is used
// up, the tree is built again without it, at most once a run, so that no
// match tests a run for its end.
void merge_runs(const char* record_block, merge_run* runs, std::size_t count,
                sort_key* out, bool first_in_place) {
  check_assumption(count >= 1 && count <= MOST_MERGED_RUNS,
                   "a merge of 1 to MOST_MERGED_RUNS runs");
  check_assumption(!first_in_place || runs[0].end == out + keys_in(runs, count),
                   "run 0 in place ends where the merge's range ends");
  // The runs with keys left, by their place in `runs`.
  std::size_t left[MOST_MERGED_RUNS];
  std::size_t lefts = 0;
  for (std::size_t run = 0; run < count; ++run) {
    if (runs[run].next != runs[run].end) left[lefts++] = run;
  }
  while (lefts > 2) {
    // The runs with keys left, one a leaf, so that an entry of the tree
    // names its run by its leaf.
    merge_run leaf_run[MOST_MERGED_RUNS];
    for (std::size_t leaf = 0; leaf < lefts; ++leaf) {
      leaf_run[leaf] = runs[left[leaf]];
    }
    const auto entry_of = [&](std::size_t leaf) {
      return (leaf_run[leaf].next->prefix & ~LEAF_MASK) | leaf;
    };
    const auto beats = [&](std::uint64_t a, std::uint64_t b) {
      return sorted_before(record_block, *leaf_run[a & LEAF_MASK].next,
                           *leaf_run[b & LEAF_MASK].next, 0);
    };
    // Zeroed, so that no count of runs leaves the first match unset.
    std::uint64_t loser[MOST_MERGED_RUNS] = {};
    std::uint64_t winner[2 * MOST_MERGED_RUNS] = {};
    for (std::size_t leaf = 0; leaf < lefts; ++leaf) {
      winner[lefts + leaf] = entry_of(leaf);
    }
    for (std::size_t node = lefts; node-- > 1;) {
      const std::uint64_t a = winner[2 * node];
      const std::uint64_t b = winner[2 * node + 1];
      const bool a_wins = beats(a, b);
      winner[node] = a_wins ? a : b;
      loser[node] = a_wins ? b : a;
    }
    std::uint64_t top = winner[1];
    for (;;) {
      const std::size_t leaf = top & LEAF_MASK;
      merge_run& run = leaf_run[leaf];
      *out++ = *run.next++;
      if (run.next == run.end) break;
      top = entry_of(leaf);
      for (std::size_t node = (lefts + leaf) / 2; node >= 1; node /= 2) {
        const std::uint64_t entry = loser[node];
        const std::uint64_t difference = entry ^ top;
        // Entries that differ in no bit of the prefix they keep, the rare
        // case, are tested for first, so that one comparison of the entries
        // decides every other match, and decides it without a branch: which
        // run wins on lists dealt in turn is a coin toss.
        if (difference <= LEAF_MASK) [[unlikely]] {
          if (beats(entry, top)) std::swap(loser[node], top);
          continue;
        }
        // Where the node's entry wins, the change swaps it with the top;
        // else it is zero and changes neither.
        const std::uint64_t change =
            difference & (0 - std::uint64_t{entry < top});
        loser[node] = entry ^ change;
        top ^= change;
      }
    }
    // The runs left go on to the next tree, or to the merge of two.
    for (std::size_t leaf = 0; leaf < lefts; ++leaf) {
      runs[left[leaf]] = leaf_run[leaf];
    }
    const std::size_t used_up = top & LEAF_MASK;
    std::copy(left + used_up + 1, left + lefts, left + used_up);
    --lefts;
  }
  if (lefts == 2) {
    merge_two(record_block, runs[left[0]], runs[left[1]], out,
              first_in_place && left[0] == 0);
  } else if (lefts == 1 && !(first_in_place && left[0] == 0)) {
    std::copy(runs[left[0]].next, runs[left[0]].end, out);
  }
}
