// Builds the tree of files that rise or fall, tie, turn, or pass the sample
// and turn later, and checks that each is the tree insert_node builds, node
// for node, and was built the way the case means. The trees of the shared
// keyword sets are checked in structured_test.cc.

#include "tree_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "keyword_sets.h"
#include "named_cases.h"
#include "record_block.h"
#include "run_memory.h"
#include "sort_checks.h"

namespace {

using ::PrintTo;

// One line for each character of `letters`.
std::vector<std::string> lines_of(const std::string& letters) {
  std::vector<std::string> lines;
  for (char letter : letters) lines.push_back(std::string(1, letter) + "\n");
  return lines;
}

// `count` lines that rise, "k00000" on (`count` below 100,000).
std::vector<std::string> rising_lines(std::size_t count) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line = std::to_string(100000 + i);
    line[0] = 'k';
    lines.push_back(line + "\n");
  }
  return lines;
}

// Rising lines but for the record at `turn` + 2, moved before the one at
// `turn`: the pair from `turn` - 1 still rises, the one from `turn` falls,
// and the next rises to a text below the one the fall came from.
std::vector<std::string> rising_with_a_turn_at(std::size_t count,
                                               std::size_t turn) {
  std::vector<std::string> lines = rising_lines(count);
  const auto at = lines.begin() + static_cast<std::ptrdiff_t>(turn);
  std::rotate(at, at + 2, at + 3);
  return lines;
}

// Rising lines but for the last, the smallest of all.
std::vector<std::string> rising_with_the_smallest_last(std::size_t count) {
  std::vector<std::string> lines = rising_lines(count);
  lines.back() = "a\n";
  return lines;
}

// Lines that all rise, or all fall, but for the pair from `pair`, which
// goes the other way: the records at `pair` and `pair` + 1 swapped.
std::vector<std::string> monotone_but_for_the_pair(std::size_t count,
                                                   bool rising,
                                                   std::size_t pair) {
  std::vector<std::string> lines = rising_lines(count);
  if (!rising) std::reverse(lines.begin(), lines.end());
  std::swap(lines[pair], lines[pair + 1]);
  return lines;
}

struct shape_case {
  const char* name;
  std::vector<std::string> lines;
  bool linked_as_read;
};

class TreeShapes : public testing::TestWithParam<shape_case> {};

// How the nodes of a tree that build_tree made lie in the run's memory.
// Linked as read, node i holds record i; linked from the sort, node r holds
// the record of rank r: its text greater than the one before, or equal and
// later in the file.
struct node_layout {
  bool as_read;
  bool in_sorted_order;
};

node_layout layout_of(const std::vector<char>& block, std::size_t count,
                      const run_memory& memory) {
  node_layout layout{true, true};
  for (std::size_t i = 0; i < count; ++i) {
    layout.as_read &= node_at(memory, i)->text == block.data() + SLOT_SIZE * i;
    if (i > 0) {
      const char* const before = node_at(memory, i - 1)->text;
      const char* const text = node_at(memory, i)->text;
      const int order = std::strcmp(before, text);
      layout.in_sorted_order &= order < 0 || (order == 0 && before > text);
    }
  }
  return layout;
}

// The tree of `lines` as build_tree builds it, held against insert_node's,
// and the layout of its nodes.
node_layout build_and_check(const std::vector<std::string>& lines) {
  EXPECT_EQ(check_build_tree(lines), "");
  const std::vector<char> block = record_block_of(lines);
  run_memory memory;
  keyword_node* root = nullptr;
  if (!allocate_run_memory(lines.size(), &memory) ||
      !build_tree(block.data(), lines.size(), memory, &root)) {
    ADD_FAILURE() << "no memory for the tree";
    return {};
  }
  return layout_of(block, lines.size(), memory);
}

// The monotone cases have ties or fall, where the two layouts differ, so
// each case shows which way its tree was built as well as that it is right.
TEST_P(TreeShapes, AreThoseInsertionBuildsBuiltTheWayMeant) {
  const node_layout layout = build_and_check(GetParam().lines);
  EXPECT_EQ(layout.as_read, GetParam().linked_as_read);
  EXPECT_EQ(layout.in_sorted_order, !GetParam().linked_as_read);
}

INSTANTIATE_TEST_SUITE_P(
    TreeBuilder, TreeShapes,
    testing::Values(
        shape_case{"AscendingWithRepeats", lines_of("aabbbcdd"), true},
        shape_case{"Descending", lines_of("hgfedcba"), true},
        shape_case{"DescendingWithRepeats", lines_of("ddcbbbaa"), true},
        shape_case{"AllEqual", lines_of("kkkkkk"), true},
        shape_case{"EqualThenRising", lines_of("kkkmz"), true},
        shape_case{"EqualThenFalling", lines_of("kkkda"), true},
        // A file that turns anywhere is linked from the sort: in a file this
        // small the sample holds every pair.
        shape_case{"RisingThenFallingAtTheEnd", lines_of("abcdb"), false},
        shape_case{"FallingThenRisingAtTheEnd", lines_of("edcbc"), false},
        shape_case{"RisingThroughATieThenFalling", lines_of("abbba"), false},
        shape_case{"FallingThroughATieThenRising", lines_of("dccce"), false},
        // A repeat goes left of the first node it equals, below it where
        // that node's left subtree holds smaller texts.
        shape_case{"RepeatsBelowSmallerTexts", lines_of("mdkmdm"), false},
        shape_case{"RepeatsAboveGreaterTexts", lines_of("mpnmpm"), false},
        // A text that falls past either end, between two texts placed
        // before it, or on a repeat of either.
        shape_case{"NewSmallestAfterARise", lines_of("bxyzwa"), false},
        shape_case{"NewGreatestAfterARise", lines_of("ybcdez"), false},
        shape_case{"RepeatOfTheSmallest", lines_of("bxyzwb"), false},
        shape_case{"RepeatOfTheGreatest", lines_of("ybcdeaaaay"), false},
        shape_case{"AboveTheUpperNeighbour", lines_of("mdp"), false},
        shape_case{"BelowTheLowerNeighbour", lines_of("mpd"), false},
        shape_case{"BetweenTheNeighbours", lines_of("mdg"), false},
        shape_case{"RepeatOfTheUpperNeighbour", lines_of("mdm"), false},
        shape_case{"RepeatOfTheLowerNeighbour", lines_of("mpm"), false},
        shape_case{"NextToAnEarlierNode", lines_of("acdefgb"), false},
        shape_case{"LongAscendingEachTwice",
                   keyword_set({.group_sizes = {3000},
                                .tail_order = order::ascending,
                                .repeat_every = 2}),
                   true},
        shape_case{"LongDescendingWithRepeats",
                   keyword_set({.group_sizes = {3000},
                                .tail_order = order::descending,
                                .repeat_every = 3,
                                .seed = 2}),
                   true},
        shape_case{"ListsDealtInTurn",
                   keyword_set({.group_sizes = {3000},
                                .tail_order = order::interleaved,
                                .order_parameter = 5,
                                .seed = 3}),
                   false},
        // From 2 * SAMPLE_PAIRS records on the sample leaves every other
        // pair out: a turn in a pair left out, near either end, is found by
        // the linking as read, which gives up there; the keys then take the
        // place of the nodes it made.
        shape_case{"TurnInThePairAfterTheFirstSampled",
                   rising_with_a_turn_at(2 * SAMPLE_PAIRS, 1), false},
        shape_case{
            "TurnInThePairBeforeTheLastSampled",
            rising_with_a_turn_at(2 * SAMPLE_PAIRS, 2 * SAMPLE_PAIRS - 3),
            false},
        shape_case{"FallInTheLastPairLeftOut",
                   rising_with_the_smallest_last(2 * SAMPLE_PAIRS + 1), false},
        // Below it, the sample is every pair.
        shape_case{"TurnInTheSecondPairOfASmallerFile",
                   rising_with_a_turn_at(2 * SAMPLE_PAIRS - 1, 1), false}),
    case_name());

// A file that rises, or falls, but for one pair, at the sizes around
// each step of the sample (sample_step): that pair the first, the one
// right after each of the first two the sample reads, the middle one, the
// one right before the last it reads, the one before the last, and the
// last, whether the sample reads it or not. Where
// the sample reads the pair, the file goes to the sort at once; where it
// does not, the linking as read finds the pair and gives up there, the
// last pair at the last record. Either way the tree is insert_node's.
TEST(TreeBuilder, FilesThatTurnOnceAreLinkedFromTheSort) {
  for (std::size_t steps = 1; steps <= 3; ++steps) {
    for (std::size_t count = steps * SAMPLE_PAIRS - 1;
         count <= steps * SAMPLE_PAIRS + 1; ++count) {
      const std::size_t step = sample_step(count);
      std::vector<std::size_t> pairs = {0, 1, count / 2, count - 3, count - 2};
      if (step > 1) {
        pairs.push_back(step + 1);
        const std::size_t last_read = (count - 2) / step * step;
        pairs.push_back(last_read - 1);
      }
      for (const bool rising : {true, false}) {
        for (const std::size_t pair : pairs) {
          SCOPED_TRACE(std::string(rising ? "rising" : "falling") +
                       " but for the pair from " + std::to_string(pair) +
                       " of " + std::to_string(count) + " records, step " +
                       std::to_string(step));
          const std::vector<std::string> lines =
              monotone_but_for_the_pair(count, rising, pair);
          ASSERT_TRUE(build_and_check(lines).in_sorted_order);
        }
      }
    }
  }
}

TEST(TreeBuilder, BuildsNoTreeOfNoRecords) {
  EXPECT_EQ(check_build_tree({}), "");
}

}  // namespace
