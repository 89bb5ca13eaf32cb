// Makes each allocation of a run fail in turn, allocation 0, 1, 2, ... until
// a run makes no allocation that fails, once with only that allocation
// failing and once with every later one failing too, as when memory runs out
// for good. Opening the keywords file counts as an allocation. Each failing
// run must give the memory message alone and status 1, and release all it
// allocated and close all it opened; the run that completes must give what
// an undisturbed run gives.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "allocation_countdown.h"
#include "keysort.h"
#include "keyword_sets.h"
#include "memory_streams.h"
#include "messages.h"
#include "scratch_dir.h"

namespace {

using namespace std::string_literals;

// Where the tool allocates: the keywords file's stream, the reader's buffer,
// the record block and its growth, the tree's node block, the record sort's
// keys and its stack of waiting groups, the sorted list and the output
// piece. A site added to the tool must be added here, and reached by the
// largest input below.
constexpr std::size_t ALLOCATION_SITES = 9;

struct countdown_run {
  int status = -1;
  std::string output;
  allocation_counts counts;
};

// Runs what main runs on the named file, with the countdown armed.
countdown_run run_with_countdown(const std::string& path, std::size_t failing,
                                 bool persistent) {
  const output_stream output = open_output();
  if (!output.stream) std::abort();
  countdown_run run;
  arm_allocation_countdown(failing, persistent);
  run.status = sort_named_file(path.c_str(), output.stream);
  run.counts = disarm_allocation_countdown();
  run.output = close_output(output);
  return run;
}

// Keywords in scrambled order, past comments and across reads: too far from
// any order for the record sort's piles, so that it takes the radix sort,
// which allocates space of its own.
std::string many_keywords(std::size_t count) {
  return "# a comment\n\n" +
         keywords_file_of(scrambled_keywords(count,
                                             [](std::size_t n) {
                                               return "keyword " +
                                                      std::to_string(n) + "\n";
                                             })) +
         "last without line feed";
}

const std::string LARGEST_INPUT = many_keywords(70'000);

struct input_case {
  const char* name;
  std::string input;
};

void PrintTo(const input_case& input, std::ostream* out) { *out << input.name; }

class FailingAllocations : public testing::TestWithParam<input_case> {};

TEST_P(FailingAllocations, EachGivesOnlyTheMemoryMessage) {
  const scratch_dir dir;
  const std::string path = dir.write_file("keywords", GetParam().input);
  const countdown_run undisturbed = run_with_countdown(path, NEVER_FAIL, false);
  for (bool persistent : {false, true}) {
    std::size_t failing = 0;
    for (;; ++failing) {
      const countdown_run run = run_with_countdown(path, failing, persistent);
      EXPECT_EQ(run.counts.live, 0)
          << "leak when allocation " << failing << " fails";
      if (run.counts.failed == 0) {
        EXPECT_EQ(run.status, undisturbed.status);
        EXPECT_EQ(run.output, undisturbed.output);
        break;
      }
      ASSERT_EQ(run.status, 1) << "allocation " << failing;
      ASSERT_EQ(run.output, memory_message(path)) << "allocation " << failing;
    }
    // Every run opens its file at least, so a countdown that never fails
    // anything has not reached the tool.
    EXPECT_GT(failing, 0u);
    std::printf("%s: %zu allocations failed in turn (%s)\n", GetParam().name,
                failing, persistent ? "and every later one" : "alone");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Allocation, FailingAllocations,
    testing::Values(input_case{"EmptyFile", ""},
                    input_case{"OnlyCommentsAndEmptyLines", "# a\n\n#\n"},
                    input_case{"FewKeywords", "b\na\n# c\n\nc\nab\0cut\n"s},
                    input_case{"ManyKeywordsAcrossReads", many_keywords(400)},
                    input_case{"KeywordsEnoughForLargeGroups", LARGEST_INPUT},
                    input_case{"TooLongAfterKeywords",
                               "b\na\n" + std::string(64, 'k') + "\nc\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The largest input takes every path that allocates, so it shows every site:
// one the runs above never reach has no test of its failure.
TEST(AllocationSites, TheLargestInputReachesEverySite) {
  const scratch_dir dir;
  const countdown_run run = run_with_countdown(
      dir.write_file("keywords", LARGEST_INPUT), NEVER_FAIL, false);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(allocation_sites_reached(), ALLOCATION_SITES);
}

}  // namespace
