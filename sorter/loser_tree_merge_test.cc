// The merge on its own: sorted runs cut from one sorted set, with equal
// texts spread over several runs, merged from every number of runs it
// takes, with the first run written or standing in place at the back.

#include "loser_tree_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "keyword_sets.h"
#include "sort_checks.h"

namespace {

// The keys of `lines` in the order of the sorted list, as sort_keys.h
// orders them.
std::vector<sort_key> sorted_keys(const std::vector<char>& block,
                                  std::size_t count) {
  std::vector<sort_key> keys(count);
  make_keys(block.data(), count, keys.data(), 0);
  std::sort(keys.begin(), keys.end(),
            [&](const sort_key& a, const sort_key& b) {
              return sorted_before(block.data(), a, b, 0);
            });
  return keys;
}

// What is wrong with the merge of `lines` cut into `runs` runs, each key
// going to a run drawn at random, or "".
std::string check_merge(const std::vector<std::string>& lines, std::size_t runs,
                        bool first_in_place, std::uint32_t seed) {
  const std::size_t count = lines.size();
  const std::vector<char> block = record_block_of(lines);
  std::vector<std::vector<sort_key>> cut(runs);
  std::mt19937 random(seed);
  for (const sort_key& key : sorted_keys(block, count)) {
    cut[random() % runs].push_back(key);
  }
  std::vector<sort_key> out(count);
  merge_run merged[MOST_MERGED_RUNS];
  for (std::size_t run = 0; run < runs; ++run) {
    merged[run] = merge_run{cut[run].data(), cut[run].data() + cut[run].size()};
  }
  if (first_in_place) {
    const std::size_t size = cut[0].size();
    std::copy(cut[0].begin(), cut[0].end(), out.data() + count - size);
    merged[0] = merge_run{out.data() + count - size, out.data() + count};
  }
  merge_runs(block.data(), merged, runs, out.data(), first_in_place);
  std::vector<std::size_t> got(count);
  for (std::size_t rank = 0; rank < count; ++rank) got[rank] = out[rank].index;
  return order_difference(block, got);
}

// Texts of few kinds, so that equal texts lie in several runs and the merge
// must put the later first across them; texts that agree past their
// prefixes, or all but at their prefixes' last bit; and runs with no keys
// at all.
TEST(MergeRuns, MatchesTheModelFromEveryNumberOfRuns) {
  const std::vector<keyword_set_shape> shapes = {
      {.group_sizes = {500},
       .tails = tail_kind::few_kinds,
       .distinct_tails = 20},
      {.stem_length = 12, .group_sizes = {500}, .tail_length = 3},
      // Texts that part at the lowest bit of their prefixes' last byte,
      // where the tree's entries hold the run instead.
      {.stem_length = 7, .group_sizes = {500}, .tails = tail_kind::two_letters},
      {.group_sizes = {300}},
      // Fewer keys than runs: some runs, run 0 among them, start empty.
      {.group_sizes = {3}}};
  for (const keyword_set_shape& shape : shapes) {
    const std::vector<std::string> lines = keyword_set(shape);
    for (std::size_t runs = 1; runs <= MOST_MERGED_RUNS; ++runs) {
      for (bool first_in_place : {false, true}) {
        for (std::uint32_t seed = 1; seed <= 3; ++seed) {
          ASSERT_EQ(check_merge(lines, runs, first_in_place, seed), "")
              << describe(shape) << ", " << runs << " runs"
              << (first_in_place ? ", the first in place" : "") << ", seed "
              << seed;
        }
      }
    }
  }
}

// Two runs around the sizes where the merge gallops over the larger, the
// smaller first or second, standing in place or not.
TEST(MergeRuns, GallopsOverTheLargerOfTwoRunsFromItsShareOn) {
  constexpr std::size_t SMALL = 40;
  for (const std::size_t large :
       {SMALL * GALLOP_ONE_IN - 1, SMALL * GALLOP_ONE_IN,
        SMALL * GALLOP_ONE_IN + 1}) {
    const std::vector<std::string> lines =
        keyword_set(keyword_set_shape{.group_sizes = {SMALL + large},
                                      .tails = tail_kind::few_kinds,
                                      .distinct_tails = 50});
    const std::vector<char> block = record_block_of(lines);
    const std::vector<sort_key> sorted = sorted_keys(block, lines.size());
    // Between the smaller run's keys, blocks of the larger of 0 to 15 keys
    // in turn, and the rest before its last key, the greatest of all: a
    // search that stops short of a block's end shows at one of them.
    std::vector<bool> in_small(sorted.size());
    for (std::size_t key = 0, place = 0; key + 1 < SMALL; ++key) {
      in_small[place] = true;
      place += 1 + key % 16;
    }
    in_small.back() = true;
    for (const bool small_first : {true, false}) {
      for (const bool first_in_place : {false, true}) {
        std::vector<sort_key> runs[2];
        for (std::size_t i = 0; i < sorted.size(); ++i) {
          runs[in_small[i] == small_first ? 0 : 1].push_back(sorted[i]);
        }
        std::vector<sort_key> out(sorted.size());
        merge_run merged[2] = {
            {runs[0].data(), runs[0].data() + runs[0].size()},
            {runs[1].data(), runs[1].data() + runs[1].size()}};
        if (first_in_place) {
          std::copy(runs[0].begin(), runs[0].end(),
                    out.end() - static_cast<std::ptrdiff_t>(runs[0].size()));
          merged[0] = {out.data() + out.size() - runs[0].size(),
                       out.data() + out.size()};
        }
        merge_runs(block.data(), merged, 2, out.data(), first_in_place);
        std::vector<std::size_t> got(out.size());
        for (std::size_t rank = 0; rank < out.size(); ++rank) {
          got[rank] = out[rank].index;
        }
        ASSERT_EQ(order_difference(block, got), "")
            << large << " keys beside " << SMALL << ", the smaller "
            << (small_first ? "first" : "second")
            << (first_in_place ? ", the first in place" : "");
      }
    }
  }
}

// One key after, or before, every key of a run of each size from the least
// that gallops: a search that stops short of the run's end shows at a size
// one below a power of two.
TEST(MergeRuns, GallopsToEitherEndOfTheLargerRun) {
  const std::vector<std::string> lines =
      keyword_set(keyword_set_shape{.group_sizes = {4 * GALLOP_ONE_IN + 1}});
  const std::vector<char> block = record_block_of(lines);
  const std::vector<sort_key> sorted = sorted_keys(block, lines.size());
  for (std::size_t size = GALLOP_ONE_IN; size < sorted.size(); ++size) {
    for (const bool greatest : {true, false}) {
      // The larger run: `size` keys next to the one key, which is the
      // greatest or the least of them all.
      const sort_key* const larger =
          sorted.data() + (greatest ? sorted.size() - 1 - size : 1);
      const sort_key& one = greatest ? sorted.back() : sorted.front();
      merge_run merged[2] = {{&one, &one + 1}, {larger, larger + size}};
      std::vector<sort_key> out(size + 1);
      merge_runs(block.data(), merged, 2, out.data(), false);
      std::vector<std::size_t> got(out.size());
      for (std::size_t rank = 0; rank < out.size(); ++rank) {
        got[rank] = out[rank].index;
      }
      std::vector<std::size_t> expected(out.size());
      const std::size_t first = greatest ? sorted.size() - 1 - size : 0;
      for (std::size_t rank = 0; rank < out.size(); ++rank) {
        expected[rank] = sorted[first + rank].index;
      }
      ASSERT_EQ(got, expected) << size << " keys, the one key the "
                               << (greatest ? "greatest" : "least");
    }
  }
}

// Runs that end one after the other: each run's last key comes before the
// next run's first, so all but one run are used up while it has keys left.
TEST(MergeRuns, RunsUsedUpInTurn) {
  const std::vector<std::string> lines =
      keyword_set(keyword_set_shape{.group_sizes = {200}});
  const std::vector<char> block = record_block_of(lines);
  const std::vector<sort_key> sorted = sorted_keys(block, lines.size());
  for (std::size_t runs = 2; runs <= MOST_MERGED_RUNS; ++runs) {
    merge_run merged[MOST_MERGED_RUNS];
    const std::size_t each = sorted.size() / runs;
    for (std::size_t run = 0; run < runs; ++run) {
      // Later runs hold the smaller texts, so that run 0 ends last.
      const std::size_t first = (runs - 1 - run) * each;
      const std::size_t last = run == 0 ? sorted.size() : first + each;
      merged[run] = merge_run{sorted.data() + first, sorted.data() + last};
    }
    std::vector<sort_key> out(sorted.size());
    merge_runs(block.data(), merged, runs, out.data(), false);
    std::vector<std::size_t> got(out.size());
    for (std::size_t rank = 0; rank < out.size(); ++rank) {
      got[rank] = out[rank].index;
    }
    ASSERT_EQ(order_difference(block, got), "") << runs << " runs";
  }
}

}  // namespace
