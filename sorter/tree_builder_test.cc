// Builds the tree of files that the builder places whole, record by record
// in file order, without falling back to the record sort, and of files just
// past what it places so, and checks that each is the tree insert_node
// builds, node for node, and was built the way the case means. The trees of
// the shared keyword sets are checked in structured_test.cc.

#include "tree_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "keyword_sets.h"
#include "named_cases.h"
#include "record_block.h"
#include "sort_checks.h"

namespace {

using ::PrintTo;

// One line for each character of `letters`.
std::vector<std::string> lines_of(const std::string& letters) {
  std::vector<std::string> lines;
  for (char letter : letters) lines.push_back(std::string(1, letter) + "\n");
  return lines;
}

// `letter`, then `number` in `width` digits, zeros in front, and a line
// feed.
std::string numbered_line(char letter, std::size_t number, std::size_t width) {
  const std::string digits = std::to_string(number);
  std::string line(1, letter);
  line.append(width - std::min(width, digits.size()), '0');
  line += digits;
  line += '\n';
  return line;
}

// `sequences` ascending sequences, each over a range of its own, taken in
// turn: each record falls next to the one placed `sequences` records
// before.
std::vector<std::string> in_turn_over_separate_ranges(std::size_t sequences) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < 50; ++i) {
    for (std::size_t s = 0; s < sequences; ++s) {
      lines.push_back(numbered_line('k', s * 1000 + i, 5));
    }
  }
  return lines;
}

// After a first text, runs of RECENT_PLACES texts on one side of it, each
// run followed by a text past the end on the other side: rising runs above
// it and ever smaller texts, or falling runs below it and ever greater
// texts. The end each new text goes past was placed RECENT_PLACES + 1
// records before, just out of the window.
std::vector<std::string> new_ends_past_the_window(bool smallest) {
  static_assert(RECENT_PLACES < 10);  // a run's texts take one digit
  std::vector<std::string> lines = {"m\n"};
  for (std::size_t i = 0; i < 50; ++i) {
    for (std::size_t k = 0; k < RECENT_PLACES; ++k) {
      lines.push_back(
          smallest ? numbered_line('n', i * 10 + k, 4)
                   : numbered_line('l', (999 - i) * 10 + RECENT_PLACES - k, 4));
    }
    lines.push_back(smallest ? numbered_line('l', 999 - i, 3)
                             : numbered_line('n', i, 3));
  }
  return lines;
}

// "a", then `age` texts that rise from "c", then "b": "b" falls only below
// "c", the node placed `age` records before it.
std::vector<std::string> next_to_the_node_placed(std::size_t age) {
  std::vector<std::string> lines = {"a\n"};
  for (std::size_t k = 0; k < age; ++k) {
    lines.push_back(numbered_line('c', k, 2));
  }
  lines.push_back("b\n");
  return lines;
}

struct placement_case {
  const char* name;
  std::vector<std::string> lines;
  bool placed_whole;
};

class Placement : public testing::TestWithParam<placement_case> {};

// Placed in file order, node i holds record i; linked from the sorted
// records, the nodes are in sorted order instead. So the nodes show which
// way the tree was built, and each case shows that its tree is right when
// built the way it means to test.
TEST_P(Placement, PlacesWholeFilesAndOnlyThose) {
  const std::vector<std::string>& lines = GetParam().lines;
  ASSERT_EQ(check_build_tree(lines), "");
  const std::vector<char> block = record_block_of(lines);
  built_tree built;
  ASSERT_TRUE(build_tree(block.data(), lines.size(), &built));
  bool in_file_order = true;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    in_file_order &= built.nodes[i].text == block.data() + SLOT_SIZE * i;
  }
  EXPECT_EQ(in_file_order, GetParam().placed_whole);
}

INSTANTIATE_TEST_SUITE_P(
    TreeBuilder, Placement,
    testing::Values(
        placement_case{"Ascending", lines_of("abcdefgh"), true},
        placement_case{"Descending", lines_of("hgfedcba"), true},
        placement_case{"AscendingWithRepeats", lines_of("aabbbcdd"), true},
        placement_case{"DescendingWithRepeats", lines_of("ddcbbbaa"), true},
        placement_case{"AllEqual", lines_of("kkkkkk"), true},
        placement_case{"LongAscendingEachTwice",
                       keyword_set({.group_sizes = {3000},
                                    .tail_order = order::ascending,
                                    .repeat_every = 2}),
                       true},
        placement_case{"LongDescendingWithRepeats",
                       keyword_set({.group_sizes = {3000},
                                    .tail_order = order::descending,
                                    .repeat_every = 3,
                                    .seed = 2}),
                       true},
        // The smallest and the greatest node are found past the window of
        // recent places.
        placement_case{"NewSmallestPastTheWindow", lines_of("bxyzwa"), true},
        placement_case{"NewGreatestPastTheWindow", lines_of("ybcdez"), true},
        // A repeat of the smallest goes below it, as a new smallest; a
        // repeat of the greatest does not go above it.
        placement_case{"RepeatOfTheSmallestPastTheWindow", lines_of("bxyzwb"),
                       true},
        placement_case{"RepeatOfTheGreatestPastTheWindow",
                       lines_of("ybcdeaaaay"), false},
        placement_case{"NewSmallestsPastTheWindow",
                       new_ends_past_the_window(true), true},
        placement_case{"NewGreatestsPastTheWindow",
                       new_ends_past_the_window(false), true},
        // A recent node's empty child is the place only for texts in the
        // gap (lower, upper] between that node's neighbours: greater than the
        // neighbour below, a repeat of it left out, and not greater than the
        // neighbour above, a repeat of it included, as insert_node sends a
        // repeat to the left of the node it equals.
        placement_case{"AboveTheUpperNeighbour", lines_of("mdp"), true},
        placement_case{"BelowTheLowerNeighbour", lines_of("mpd"), true},
        placement_case{"BetweenTheNeighbours", lines_of("mdg"), true},
        // The gap's upper end: "m" goes right of "d", whose neighbour above
        // is the first "m"; with the repeat left out, no recent node takes
        // it and the tree is linked from the sort.
        placement_case{"RepeatOfTheUpperNeighbour", lines_of("mdm"), true},
        placement_case{"RepeatOfTheUpperNeighbourDeeper", lines_of("mdkm"),
                       true},
        // The gap's lower end: the last "m" is no place below "p", whose
        // neighbour below is the first "m", but below the first "m" itself;
        // with the repeat let in, it would hang below "p", where insert_node
        // does not put it.
        placement_case{"RepeatOfTheLowerNeighbour", lines_of("mpm"), true},
        placement_case{"RepeatOfTheLowerNeighbourDeeper", lines_of("mpnm"),
                       true},
        // The window holds the last RECENT_PLACES nodes placed.
        placement_case{"NextToTheOldestInTheWindow",
                       next_to_the_node_placed(RECENT_PLACES), true},
        placement_case{"NextToTheFirstPastTheWindow",
                       next_to_the_node_placed(RECENT_PLACES + 1), false},
        placement_case{"AsManySequencesInTurnAsPlaces",
                       in_turn_over_separate_ranges(RECENT_PLACES), true},
        placement_case{"OneSequenceMoreThanPlaces",
                       in_turn_over_separate_ranges(RECENT_PLACES + 1), false}),
    case_name());

}  // namespace
