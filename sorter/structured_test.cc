// Checks the record sort, the tree builder and the whole pipeline against
// their references (sort_checks.h) on the shared keyword sets
// (keyword_sets.h): each order case at counts around the sizes where the code
// changes its way, every shape of every family, the named sets, and a sweep
// of shapes drawn from fixed seeds; and the kept inputs of the
// structure-aware fuzz target. Each check runs on each kind of set on its
// own, so that a failure names what failed and on which set.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "keyword_sets.h"
#include "oracle.h"
#include "record_sort.h"
#include "scratch_dir.h"
#include "sort_checks.h"

namespace {

struct reference_check {
  const char* name;
  std::string (*run)(const std::vector<std::string>& lines);
  std::size_t most;  // records; larger sets are left to the other checks
  std::vector<std::size_t> counts;  // of the order cases
};

void PrintTo(const reference_check& check, std::ostream* out) {
  *out << check.name;
}

std::string check_pipeline_on(const std::vector<std::string>& lines) {
  return check_pipeline(keywords_file_of(lines));
}

// The sort's counts are around the size sorted by insertion, the length of
// a turned fall, and the keys dealt before the merge may give up, which is
// also the least group distributed by whole prefixes; large enough for
// buckets of buckets and for every pile to fill; and one far larger.
const reference_check CHECKS[] = {
    {"SortRecords",
     check_sort_records,
     SIZE_MAX,
     {0, 1, 2, 3, INSERTION_SORT_MOST, INSERTION_SORT_MOST + 1,
      TURNED_FALL_LEAST_KEYS - 1, TURNED_FALL_LEAST_KEYS,
      TURNED_FALL_LEAST_KEYS + 1, 1000, GIVE_UP_LEAST_KEYS - 1,
      GIVE_UP_LEAST_KEYS, GIVE_UP_LEAST_KEYS + 1, 5000, 70000}},
    {"BuildTree",
     check_build_tree,
     TREE_CHECK_MOST,
     {0, 1, 2, 3, 5, 17, 300, 3000}},
    {"Pipeline", check_pipeline_on, DRAWN_RECORDS_MOST, {0, 1, 2, 3, 33, 1000}},
};

template <typename T>
std::string name_of(
    const testing::TestParamInfo<std::tuple<reference_check, T>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" +
         std::get<1>(info.param).name;
}

class OrderCases
    : public testing::TestWithParam<std::tuple<reference_check, order_case>> {};

TEST_P(OrderCases, MatchTheReference) {
  const auto& [check, order_set] = GetParam();
  for (std::size_t count : check.counts) {
    const std::vector<std::string> lines = order_set.lines(count);
    ASSERT_EQ(lines.size(), count);
    ASSERT_EQ(check.run(lines), "") << "count " << count;
  }
}

INSTANTIATE_TEST_SUITE_P(Structured, OrderCases,
                         testing::Combine(testing::ValuesIn(CHECKS),
                                          testing::ValuesIn(order_cases())),
                         name_of<order_case>);

class ShapeFamilies
    : public testing::TestWithParam<std::tuple<reference_check, shape_family>> {
};

TEST_P(ShapeFamilies, MatchTheReference) {
  const auto& [check, family] = GetParam();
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
                         testing::Combine(testing::ValuesIn(CHECKS),
                                          testing::ValuesIn(shape_families())),
                         name_of<shape_family>);

class NamedSets
    : public testing::TestWithParam<std::tuple<reference_check, named_set>> {};

TEST_P(NamedSets, MatchTheReference) {
  const auto& [check, set] = GetParam();
  EXPECT_EQ(check.run(set.lines()), "");
}

INSTANTIATE_TEST_SUITE_P(Structured, NamedSets,
                         testing::Combine(testing::ValuesIn(CHECKS),
                                          testing::ValuesIn(named_sets())),
                         name_of<named_set>);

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

}  // namespace
