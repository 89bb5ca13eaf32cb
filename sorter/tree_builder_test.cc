// Builds the tree of files whose trees are deep or whose records tie, and
// checks that each is the tree insert_node builds, node for node, and that
// the nodes lie in sorted order in the run's memory. The trees of the shared
// keyword sets are checked in structured_test.cc.

#include "tree_builder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "keyword_sets.h"
#include "named_cases.h"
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

struct shape_case {
  const char* name;
  std::vector<std::string> lines;
};

class TreeShapes : public testing::TestWithParam<shape_case> {};

// The linking keeps a path as deep as the tree's leftmost descent: a
// descending file makes it as deep as the file is long, an ascending one
// keeps it at one node.
TEST_P(TreeShapes, AreThoseInsertionBuilds) {
  EXPECT_EQ(check_build_tree(GetParam().lines), "");
}

INSTANTIATE_TEST_SUITE_P(
    TreeBuilder, TreeShapes,
    testing::Values(shape_case{"NoRecords", {}},
                    shape_case{"OneRecord", lines_of("k")},
                    shape_case{"Ascending", lines_of("abcdefgh")},
                    shape_case{"Descending", lines_of("hgfedcba")},
                    shape_case{"AscendingWithRepeats", lines_of("aabbbcdd")},
                    shape_case{"DescendingWithRepeats", lines_of("ddcbbbaa")},
                    shape_case{"AllEqual", lines_of("kkkkkk")},
                    // A repeat goes left of the first node it equals, below it
                    // where that node's left subtree holds smaller texts.
                    shape_case{"RepeatsBelowSmallerTexts", lines_of("mdkmdm")},
                    shape_case{"RepeatsAboveGreaterTexts", lines_of("mpnmpm")},
                    shape_case{"LongAscendingEachTwice",
                               keyword_set({.group_sizes = {3000},
                                            .tail_order = order::ascending,
                                            .repeat_every = 2})},
                    shape_case{"LongDescendingWithRepeats",
                               keyword_set({.group_sizes = {3000},
                                            .tail_order = order::descending,
                                            .repeat_every = 3,
                                            .seed = 2})},
                    shape_case{"ListsDealtInTurn",
                               keyword_set({.group_sizes = {3000},
                                            .tail_order = order::interleaved,
                                            .order_part = 5,
                                            .seed = 3})}),
    case_name());

// Node r holds the record of rank r, so that the walk over the tree reads
// the nodes in the order they lie in.
TEST(TreeBuilder, LaysOutTheNodesInSortedOrder) {
  const std::vector<std::string> lines = lines_of("qdmzakdx");
  const std::vector<char> block = record_block_of(lines);
  run_memory memory;
  ASSERT_TRUE(allocate_run_memory(lines.size(), &memory));
  keyword_node* root = nullptr;
  ASSERT_TRUE(build_tree(block.data(), lines.size(), memory, &root));
  const std::string sorted = "addkmqxz";
  for (std::size_t rank = 0; rank < lines.size(); ++rank) {
    EXPECT_EQ(node_at(memory, rank)->text[0], sorted[rank]) << "rank " << rank;
  }
}

}  // namespace
