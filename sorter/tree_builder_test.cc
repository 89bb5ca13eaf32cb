// Builds the tree of many orders of input both with build_tree and by
// inserting the records one by one with insert_node, and checks that the two
// trees are the same node for node.

#include "tree_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "keyword_reader.h"
#include "keyword_sets.h"

namespace {

keyword_node* insert_one_by_one(const std::vector<char>& block,
                                std::size_t count) {
  keyword_node* root = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    root = insert_node(root, new_node(block.data() + SLOT_SIZE * i));
  }
  return root;
}

// Walks both trees side by side; the first difference is reported as the
// path from the root to it.
void expect_same_tree(const keyword_node* expected, const keyword_node* built) {
  std::vector<std::pair<const keyword_node*, const keyword_node*>> pending;
  std::vector<std::string> paths;
  pending.emplace_back(expected, built);
  paths.emplace_back("root");
  while (!pending.empty()) {
    const auto [want, got] = pending.back();
    const std::string path = paths.back();
    pending.pop_back();
    paths.pop_back();
    ASSERT_EQ(want == nullptr, got == nullptr) << "at " << path;
    if (!want) continue;
    ASSERT_EQ(want->text, got->text) << "at " << path;
    pending.emplace_back(want->left, got->left);
    paths.push_back(path + ".left");
    pending.emplace_back(want->right, got->right);
    paths.push_back(path + ".right");
  }
}

using order = std::function<std::vector<std::string>(std::size_t count)>;

struct order_case {
  const char* name;
  order texts;
};

void PrintTo(const order_case& order, std::ostream* out) { *out << order.name; }

std::vector<std::string> ascending(std::size_t count) {
  std::vector<std::string> texts = random_letters(count, 1);
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::vector<std::string> descending(std::size_t count) {
  std::vector<std::string> texts = ascending(count);
  std::reverse(texts.begin(), texts.end());
  return texts;
}

// Every `period`-th keyword of an ascending list is also written again next to
// itself.
std::vector<std::string> ascending_with_repeats(std::size_t count,
                                                std::size_t period) {
  std::vector<std::string> texts;
  for (const std::string& text : ascending(count)) {
    if (texts.size() == count) break;
    texts.push_back(text);
    if (texts.size() % period == 0 && texts.size() < count) {
      texts.push_back(text);
    }
  }
  return texts;
}

std::vector<std::string> few_distinct(std::size_t count, std::size_t distinct) {
  const std::vector<std::string> pool = random_letters(distinct, 3);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < count; ++i) texts.push_back(pool[i % distinct]);
  std::shuffle(texts.begin(), texts.end(), std::mt19937(4));
  return texts;
}

// `sequences` ascending lists of keywords over the same range, taken in
// turn.
std::vector<std::string> interleaved(std::size_t count, std::size_t sequences) {
  std::vector<std::vector<std::string>> lists;
  for (std::size_t s = 0; s < sequences; ++s) {
    lists.push_back(random_letters(count / sequences + 1, 10 + s));
    std::sort(lists.back().begin(), lists.back().end());
  }
  std::vector<std::string> texts;
  for (std::size_t i = 0; texts.size() < count; ++i) {
    texts.push_back(lists[i % sequences][i / sequences]);
  }
  return texts;
}

// Consecutive ascending runs of `run` keywords each.
std::vector<std::string> sorted_runs(std::size_t count, std::size_t run) {
  std::vector<std::string> texts = random_letters(count, 5);
  for (std::size_t start = 0; start < count; start += run) {
    std::sort(texts.begin() + static_cast<std::ptrdiff_t>(start),
              texts.begin() +
                  static_cast<std::ptrdiff_t>(std::min(count, start + run)));
  }
  return texts;
}

// An ascending list with random keywords put in at random places.
std::vector<std::string> ascending_with_additions(std::size_t count,
                                                  std::size_t additions) {
  std::vector<std::string> texts =
      ascending(count - std::min(count, additions));
  std::mt19937 random(6);
  for (const std::string& text : random_letters(count - texts.size(), 7)) {
    const auto at = static_cast<std::ptrdiff_t>(random() % (texts.size() + 1));
    texts.insert(texts.begin() + at, text);
  }
  return texts;
}

// An ascending list with one keyword out of place at `where` (0 is the
// start, 1 the end).
std::vector<std::string> ascending_with_one_moved(std::size_t count,
                                                  double where) {
  std::vector<std::string> texts = ascending(count);
  if (count < 3) return texts;
  const std::string moved = texts[count / 2];
  texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(count / 2));
  const auto at =
      static_cast<std::ptrdiff_t>(where * static_cast<double>(count - 1));
  texts.insert(texts.begin() + at, moved);
  return texts;
}

class SameTreeAsInsertion : public testing::TestWithParam<order_case> {};

TEST_P(SameTreeAsInsertion, NodeForNode) {
  for (std::size_t count : {0, 1, 2, 3, 5, 17, 300, 3000}) {
    SCOPED_TRACE("count " + std::to_string(count));
    const std::vector<std::string> texts = GetParam().texts(count);
    ASSERT_EQ(texts.size(), count);
    const std::vector<char> block = record_block_of(texts);
    keyword_node* expected = insert_one_by_one(block, count);
    built_tree built;
    ASSERT_TRUE(build_tree(block.data(), count, &built));
    expect_same_tree(expected, built.root);
    free_tree(expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    TreeBuilder, SameTreeAsInsertion,
    testing::Values(
        order_case{"Random", [](auto n) { return random_letters(n, 9); }},
        order_case{"RandomWithLongSharedPrefix",
                   [](auto n) { return random_letters(n, 9, 12); }},
        // The texts first differ at their ninth byte, just past the prefix.
        order_case{"RandomAfterEightSharedBytes",
                   [](auto n) { return random_letters(n, 9, 8); }},
        order_case{"CutByNulBeforeDifferentBytes",
                   [](auto n) { return cut_by_nul(n, 14); }},
        order_case{"RandomBytes",
                   [](auto n) { return random_bytes(n, 8, 10); }},
        order_case{"Ascending", ascending},
        order_case{"Descending", descending},
        order_case{"AllEqual",
                   [](auto n) { return std::vector<std::string>(n, "k\n"); }},
        order_case{"AscendingEachTwice",
                   [](auto n) { return ascending_with_repeats(n, 1); }},
        order_case{"AscendingWithTenPercentRepeats",
                   [](auto n) { return ascending_with_repeats(n, 10); }},
        order_case{"TwoDistinct", [](auto n) { return few_distinct(n, 2); }},
        order_case{"HundredDistinct",
                   [](auto n) { return few_distinct(n, 100); }},
        order_case{"TwoInterleavedSequences",
                   [](auto n) { return interleaved(n, 2); }},
        order_case{"FourInterleavedSequences",
                   [](auto n) { return interleaved(n, 4); }},
        order_case{"NineInterleavedSequences",
                   [](auto n) { return interleaved(n, 9); }},
        order_case{"SortedRunsOfFifty",
                   [](auto n) { return sorted_runs(n, 50); }},
        order_case{"AscendingWithOnePercentAdded",
                   [](auto n) { return ascending_with_additions(n, n / 100); }},
        order_case{"AscendingWithOneMovedToTheStart",
                   [](auto n) { return ascending_with_one_moved(n, 0); }},
        order_case{"AscendingWithOneMovedToTheEnd",
                   [](auto n) { return ascending_with_one_moved(n, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
