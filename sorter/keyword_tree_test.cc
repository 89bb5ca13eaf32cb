#include "keyword_tree.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "named_cases.h"
#include "output_order.h"

namespace {

using ::PrintTo;

// Inserts every text in order and returns the root.
keyword_node* build(const std::vector<std::string>& texts) {
  keyword_node* root = nullptr;
  for (const std::string& text : texts) {
    // The root is reassigned because the first insertion goes into a null tree and returns the
    // node itself; later ones return the same root.
    root = insert_node(root, new_node(text.c_str()));
  }
  return root;
}

std::vector<const char*> flatten(keyword_node* root, std::size_t count) {
  std::vector<const char*> list(count);
  // The walk writes one entry per node with no bound of its own, so `count` must be no smaller
  // than the number of nodes.
  EXPECT_EQ(flatten_tree(root, list.data(), 0), count);
  return list;
}

// The tree of `texts` lists them in the order of the output; the walk
// borrows links on its way, and a second one finds the tree intact.
void expect_listed_in_output_order(keyword_node* root,
                                   const std::vector<std::string>& texts) {
  const std::vector<std::size_t> expected = output_order(texts);
  const std::vector<const char*> list = flatten(root, texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(list[i], texts[expected[i]].c_str()) << "entry " << i;
  }
  EXPECT_EQ(flatten(root, texts.size()), list);
}

TEST(Tree, EmptyTreeFlattensToNothingAndFreesToNothing) {
  const char* list[1] = {nullptr};
  // Index 7 lies outside the one-entry list, which is fine as a null root writes nothing and hands
  // the index back.
  EXPECT_EQ(flatten_tree(nullptr, list, 7), 7u);
  EXPECT_EQ(list[0], nullptr);
  free_tree(nullptr);
}

TEST(Tree, NullNodeLeavesTreeAndEmptyTreeTakesNode) {
  const std::string text = "k\n";
  keyword_node* node = new_node(text.c_str());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->left, nullptr);
  EXPECT_EQ(node->right, nullptr);
  EXPECT_EQ(node->text, text.c_str());
  EXPECT_EQ(insert_node(nullptr, node), node);
  EXPECT_EQ(insert_node(node, nullptr), node);
  EXPECT_EQ(insert_node(nullptr, nullptr), nullptr);
  // The three insertions above left a single leaf, so one release is enough.
  free_tree(node);
}

TEST(Tree, EqualTextsDescendLeftSoTheLaterIsListedFirst) {
  const std::vector<std::string> texts = {"same\n", "same\n", "same\n"};
  keyword_node* root = build(texts);
  EXPECT_EQ(root->text, texts[0].c_str());
  EXPECT_EQ(root->right, nullptr);
  ASSERT_NE(root->left, nullptr);
  EXPECT_EQ(root->left->text, texts[1].c_str());
  // The second text compares equal to the root and goes left, the third goes left of the second,
  // so the walk meets them as 2, 1, 0.
  EXPECT_EQ(flatten(root, 3),
            (std::vector<const char*>{texts[2].c_str(), texts[1].c_str(),
                                      texts[0].c_str()}));
  free_tree(root);
}

TEST(Tree, AscendingInputChainsRightAndDescendingChainsLeft) {
  const std::vector<std::string> ascending = {"a\n", "b\n", "c\n", "d\n"};
  keyword_node* root = build(ascending);
  std::size_t depth = 0;
  for (keyword_node* node = root; node; node = node->right, ++depth) {
    EXPECT_EQ(node->left, nullptr);
    EXPECT_EQ(node->text, ascending[depth].c_str());
  }
  // Without this count, a chain cut short would pass the loop unnoticed.
  EXPECT_EQ(depth, ascending.size());
  free_tree(root);

  const std::vector<std::string> descending(ascending.rbegin(),
                                            ascending.rend());
  root = build(descending);
  depth = 0;
  for (keyword_node* node = root; node; node = node->left, ++depth) {
    EXPECT_EQ(node->right, nullptr);
    EXPECT_EQ(node->text, descending[depth].c_str());
  }
  EXPECT_EQ(depth, descending.size());
  free_tree(root);
}

TEST(Tree, FlattenStartsAtTheGivenIndexAndReturnsTheNext) {
  const std::vector<std::string> texts = {"m\n", "c\n", "x\n", "a\n"};
  keyword_node* root = build(texts);
  // Three entries before the start index plus four nodes make 7, so the texts fill list[3] to
  // list[6] and list[2] must stay null.
  std::vector<const char*> list(7, nullptr);
  EXPECT_EQ(flatten_tree(root, list.data(), 3), 7u);
  EXPECT_EQ(list[2], nullptr);
  EXPECT_STREQ(list[3], "a\n");
  EXPECT_STREQ(list[6], "x\n");
  free_tree(root);
}

// Each pair is in keyword order: the first sorts strictly before the second.
struct ordered_pair {
  const char* name;
  std::string smaller;
  std::string greater;
};

class KeywordOrder : public testing::TestWithParam<ordered_pair> {};

TEST_P(KeywordOrder, ListsTheSmallerFirstWhicheverComesFirst) {
  const ordered_pair& pair = GetParam();
  // Both insertion orders are tried, so the second text lands once in the right link and once in
  // the left.
  for (bool smaller_first : {true, false}) {
    const std::vector<std::string> texts =
        smaller_first ? std::vector{pair.smaller, pair.greater}
                      : std::vector{pair.greater, pair.smaller};
    keyword_node* root = build(texts);
    const std::vector<const char*> list = flatten(root, 2);
    EXPECT_EQ(std::string(list[0]), pair.smaller);
    EXPECT_EQ(std::string(list[1]), pair.greater);
    free_tree(root);
  }
}

// The line feed takes part in the comparison: a tab (9) sorts before it (10) and a blank (32)
// after it. With signed bytes, "\x80" would be negative and wrongly precede "~".
INSTANTIATE_TEST_SUITE_P(
    Tree, KeywordOrder,
    testing::Values(ordered_pair{"TabBeforeLineFeed", "key\t\n", "key\n"},
                    ordered_pair{"LineFeedBeforeBlank", "key\n", "key word\n"},
                    ordered_pair{"LineFeedBeforePrintable", "key\n", "keys\n"},
                    ordered_pair{"MissingLineFeedFirst", "key", "key\n"},
                    ordered_pair{"UpperBeforeLower", "Zebra\n", "apple\n"},
                    ordered_pair{"AsciiBeforeHighBytes", "~\n", "\x80\n"},
                    ordered_pair{"HighBytesUnsigned", "\x80\n", "\xff\n"},
                    ordered_pair{"EmptyFirst", "", "\t"}),
    case_name());

TEST(Tree, RandomInputListsInOrderWithLaterTiesFirst) {
  std::mt19937 random(12345);
  std::vector<std::string> texts(5000);
  for (std::string& text : texts) {
    text = std::to_string(random() % 700) + "\n";
  }
  keyword_node* root = build(texts);

  expect_listed_in_output_order(root, texts);
  free_tree(root);
}

// A spine of left links one shorter than the walk's stack holds, as long,
// and one and two longer, where the walk threads the rest: each spine node,
// the deepest too, with a right subtree of `twig` nodes, none, one, or two,
// the second the left child of the first, so that the walk comes back up
// the spine through subtrees of its own, some with left links of their own,
// on the stack or threaded.
struct spine_case {
  std::size_t with_left;  // spine nodes that have a left child
  std::size_t twig;       // nodes right of each spine node: 0, 1 or 2
};

class Spine : public testing::TestWithParam<spine_case> {};

TEST_P(Spine, ListsInOrderAroundTheWalksStackAndLeavesTheTreeIntact) {
  const spine_case& shape = GetParam();
  // Spine key k is 100 k, from the top down; its twig 100 k + 50 and, below
  // that on the left, 100 k + 25.
  const std::size_t spine = shape.with_left + 1;
  std::vector<std::string> texts;
  for (std::size_t k = spine; k >= 1; --k) {
    texts.push_back(std::to_string(1'000'000 + 100 * k) + "\n");
  }
  for (const std::size_t offset : {50, 25}) {
    if (offset == 50 ? shape.twig < 1 : shape.twig < 2) continue;
    for (std::size_t k = spine; k >= 1; --k) {
      texts.push_back(std::to_string(1'000'000 + 100 * k + offset) + "\n");
    }
  }
  keyword_node* root = build(texts);
  std::size_t with_left = 0;
  for (keyword_node* node = root; node->left; node = node->left) ++with_left;
  ASSERT_EQ(with_left, shape.with_left);

  expect_listed_in_output_order(root, texts);
  free_tree(root);
}

std::vector<spine_case> spines_around_the_stack() {
  std::vector<spine_case> cases;
  for (std::size_t with_left = WALK_STACK_NODES - 1;
       with_left <= WALK_STACK_NODES + 2; ++with_left) {
    for (std::size_t twig = 0; twig <= 2; ++twig) {
      cases.push_back({with_left, twig});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Tree, Spine,
                         testing::ValuesIn(spines_around_the_stack()),
                         [](const testing::TestParamInfo<spine_case>& info) {
                           return "LeftLinks" +
                                  std::to_string(info.param.with_left) +
                                  "Twig" + std::to_string(info.param.twig);
                         });

// Chains far deeper than any call stack holds frames for. They are linked by
// hand, as inserting them one by one from the root would take quadratic time.
class DeepChain : public testing::TestWithParam<bool> {};

TEST_P(DeepChain, InsertsFlattensAndFreesWithoutRecursion) {
  const bool ascending = GetParam();
  constexpr std::size_t DEPTH = 1'000'000;
  std::vector<std::string> texts(DEPTH + 1);
  for (std::size_t i = 0; i <= DEPTH; ++i) {
    const std::size_t rank = ascending ? i : DEPTH - i;
    // Starting at 10,000,000 keeps every number eight digits long, so byte order agrees with
    // numeric order.
    texts[i] = std::to_string(10'000'000 + rank) + "\n";
  }
  keyword_node* root = new_node(texts[0].c_str());
  keyword_node* bottom = root;
  for (std::size_t i = 1; i < DEPTH; ++i) {
    keyword_node* node = new_node(texts[i].c_str());
    (ascending ? bottom->right : bottom->left) = node;
    bottom = node;
  }
  keyword_node* last = new_node(texts[DEPTH].c_str());
  // The last node goes in through insert_node, which must descend the whole chain of a million
  // nodes to reach the bottom.
  EXPECT_EQ(insert_node(root, last), root);
  EXPECT_EQ(ascending ? bottom->right : bottom->left, last);

  const std::vector<const char*> list = flatten(root, DEPTH + 1);
  for (std::size_t i = 0; i <= DEPTH; ++i) {
    // In the descending chain texts[0] is the greatest and so is listed last, at position DEPTH.
    const std::size_t position = ascending ? i : DEPTH - i;
    ASSERT_EQ(list[position], texts[i].c_str()) << "entry " << position;
  }
  free_tree(root);
}

INSTANTIATE_TEST_SUITE_P(Tree, DeepChain, testing::Bool(),
                         [](const auto& info) {
                           return info.param ? "Ascending" : "Descending";
                         });

}  // namespace
