// Checks the record sort, the tree builder and the whole pipeline, on each
// file as it is and behind a UTF-8 mark, against their references
// (sort_checks.h) on the shared keyword set shapes
// (keyword_set_tables.h): each order case at counts around the sizes where
// the code changes its way, every shape of every family, and a sweep of
// shapes drawn from fixed seeds; and the kept inputs of the structure-aware
// fuzz target, each of which must still draw the shape its name says. Each
// check runs on each kind of set on its own, so that a failure names what
// failed and on which set.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "code_thresholds.h"
#include "drawn_shapes.h"
#include "kept_structures.h"
#include "keyword_set_tables.h"
#include "keyword_sets.h"
#include "named_cases.h"
#include "oracle.h"
#include "scratch_dir.h"
#include "sort_checks.h"

namespace {

using ::PrintTo;

struct reference_check {
  const char* name;
  std::string (*run)(const std::vector<std::string>& lines);
  std::size_t most;  // records; larger sets are left to the other checks
  std::vector<std::size_t> counts;  // of the order cases
};

std::string check_pipeline_on(const std::vector<std::string>& lines) {
  return check_pipeline_bare_and_marked(keywords_file_of(lines));
}

// The counts 0 to 3, each size threshold up to `most` and the one after it,
// and `also`.
std::vector<std::size_t> counts_around_thresholds(
    std::size_t most, std::vector<std::size_t> also) {
  std::vector<std::size_t> counts = {0, 1, 2, 3};
  for (std::size_t threshold : SIZE_THRESHOLDS) {
    if (threshold > most) continue;
    counts.push_back(threshold);
    counts.push_back(threshold + 1);
  }
  counts.insert(counts.end(), also.begin(), also.end());
  std::sort(counts.begin(), counts.end());
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  return counts;
}

// The sort's counts reach past every threshold below LARGE_GROUP to one
// group larger than it; the tree's, whose reference costs the square of the
// records, stop at a few hundred and one of a few thousand, and the
// pipeline's, which the sort's and the tree's cover beyond, at a hundred and
// one of a thousand.
const reference_check CHECKS[] = {
    {"SortRecords", check_sort_records, SIZE_MAX,
     counts_around_thresholds(LARGE_GROUP - 1, {5000, LARGE_GROUP + 1})},
    {"BuildTree", check_build_tree, TREE_CHECK_MOST,
     counts_around_thresholds(TREE_CHECK_MOST / 2, {3000})},
    {"Pipeline", check_pipeline_on, DRAWN_RECORDS_MOST,
     counts_around_thresholds(100, {1000})},
};

// The tables are large, so the tests take the place of an entry in one, not
// a copy of it, and are named after the check and the entry.
using check_on_entry = std::tuple<reference_check, std::size_t>;

template <const auto& (*table)()>
struct check_and_entry_name {
  std::string operator()(
      const testing::TestParamInfo<check_on_entry>& info) const {
    return std::string(std::get<0>(info.param).name) + "_" +
           table()[std::get<1>(info.param)].name;
  }
};

template <const auto& (*table)()>
auto each_check_on_each_entry() {
  return testing::Combine(testing::ValuesIn(CHECKS),
                          testing::Range(std::size_t{0}, table().size()));
}

class OrderCases : public testing::TestWithParam<check_on_entry> {};

TEST_P(OrderCases, MatchTheReference) {
  const reference_check& check = std::get<0>(GetParam());
  const order_case& order_set = order_cases()[std::get<1>(GetParam())];
  for (std::size_t count : check.counts) {
    const keyword_set_shape shape = order_set.shape_of(count);
    const std::vector<std::string> lines = keyword_set(shape);
    ASSERT_EQ(lines.size(), count);
    ASSERT_EQ(check.run(lines), "") << describe(shape);
  }
}

INSTANTIATE_TEST_SUITE_P(Structured, OrderCases,
                         each_check_on_each_entry<order_cases>(),
                         check_and_entry_name<order_cases>());

class ShapeFamilies : public testing::TestWithParam<check_on_entry> {};

TEST_P(ShapeFamilies, MatchTheReference) {
  const reference_check& check = std::get<0>(GetParam());
  const shape_family& family = shape_families()[std::get<1>(GetParam())];
  for (const keyword_set_shape& shape : family.shapes) {
    if (std::accumulate(shape.group_sizes.begin(), shape.group_sizes.end(),
                        std::size_t{0}) > check.most) {
      continue;
    }
    const std::vector<std::string> lines = keyword_set(shape);
    ASSERT_EQ(check.run(lines), "") << describe(shape);
  }
}

INSTANTIATE_TEST_SUITE_P(Structured, ShapeFamilies,
                         each_check_on_each_entry<shape_families>(),
                         check_and_entry_name<shape_families>());

// The sweep's seeds, in blocks that run apart.
constexpr std::uint32_t SWEEP_BLOCKS = 8;
constexpr std::uint32_t SEEDS_PER_BLOCK = 50;

class Sweep : public testing::TestWithParam<
                  std::tuple<reference_check, std::uint32_t>> {};

TEST_P(Sweep, DrawnShapesMatchTheReference) {
  const auto& [check, block] = GetParam();
  for (std::uint32_t seed = block * SEEDS_PER_BLOCK;
       seed < (block + 1) * SEEDS_PER_BLOCK; ++seed) {
    std::mt19937 random(seed);
    const keyword_set_shape shape =
        drawn_shape([&](std::size_t bound) { return random() % bound; },
                    DRAWN_RECORDS_MOST);
    const std::vector<std::string> lines = keyword_set(shape);
    if (lines.size() > check.most) continue;
    ASSERT_EQ(check.run(lines), "")
        << "seed " << seed << ": " << describe(shape);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Structured, Sweep,
    testing::Combine(testing::ValuesIn(CHECKS),
                     testing::Range(std::uint32_t{0}, SWEEP_BLOCKS)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_Seeds" +
             std::to_string(std::get<1>(info.param) * SEEDS_PER_BLOCK);
    });

// The kept inputs of the structure-aware fuzz target, its seeds and what it
// found, through the checks it makes.
TEST(Fuzz, EveryKeptStructurePassesTheChecks) {
  const std::filesystem::path dir =
      std::filesystem::path(KEYSORT_FUZZ_DIR) / "structures";
  std::size_t replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string bytes = read_file(entry.path());
    EXPECT_EQ(
        check_drawn_set(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                        bytes.size()),
        "")
        << entry.path();
    ++replayed;
  }
  EXPECT_GT(replayed, 0u) << "nothing to replay in " << dir;
}

// The kept inputs are read through the draws, whose lists follow the code's
// constants, so a changed constant can make one draw another shape than its
// name says while it still passes the checks.
TEST(Fuzz, EveryKeptStructureDrawsItsShape) {
  const std::filesystem::path dir =
      std::filesystem::path(KEYSORT_FUZZ_DIR) / "structures";
  const std::string rewrite =
      std::string("; run ") + KEPT_STRUCTURES_COMMAND +
      " from the source folder to write the kept inputs from the table";
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files.insert(utf8_string(entry.path().filename()));
  }
  std::set<std::string> named;
  for (const kept_structure& kept : kept_structures()) {
    named.insert(kept.name);
    if (!files.contains(kept.name)) {
      ADD_FAILURE() << kept.name << " of testing/kept_structures.cc is not in "
                    << dir << rewrite;
      continue;
    }
    const keyword_set_shape drawn =
        shape_drawn_from(read_file(dir / kept.name), DRAWN_RECORDS_MOST);
    EXPECT_TRUE(drawn == kept.shape)
        << kept.name << " draws " << describe(drawn) << ", not "
        << describe(kept.shape)
        << " (a list of testing/code_thresholds.h changed length or order, "
           "or the draws changed)"
        << rewrite;
  }
  for (const std::string& file : files) {
    EXPECT_TRUE(named.contains(file))
        << file << " in " << dir
        << " has no entry in testing/kept_structures.cc: add the shape its "
           "name says, then run "
        << KEPT_STRUCTURES_COMMAND;
  }
}

}  // namespace
