// Makes each allocation of a run fail in turn, allocation 0, 1, 2, ... until
// a run makes no allocation that fails, once with only that allocation
// failing and once with every later one failing too, as when memory runs out
// for good. Opening the keywords file counts as an allocation. Each failing
// run must give the memory message alone and status 1, and release all it
// allocated and close all it opened; the countdown must pass every
// allocation of an undisturbed run, at every site it reaches, before a run
// completes, and that run must give what an undisturbed run gives.

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "allocation_countdown.h"
#include "keysort.h"
#include "keyword_sets.h"
#include "keyword_tree.h"
#include "memory_streams.h"
#include "messages.h"
#include "named_cases.h"
#include "scratch_dir.h"

namespace {

using namespace std::string_literals;
using ::PrintTo;

struct countdown_run {
  int status = -1;
  std::string output;
  allocation_counts counts;
  std::size_t sites = 0;  // distinct allocation sites the run reached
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
  run.sites = allocation_sites_reached();
  run.output = close_output(output);
  return run;
}

// Keywords in random order, past comments and across reads, so that the
// radix sort, which allocates space of its own, sorts most of them: from
// the size at which the merge may give up on so little order, all of them,
// and below it, the many strays of the merge.
std::string many_keywords(std::size_t count) {
  keyword_set_shape shape = long_list(count);
  shape.last_without_line_feed = true;
  return "# a comment\n\n" + keywords_file_of(keyword_set(shape));
}

const std::string LARGEST_INPUT = many_keywords(70'000);

struct input_case {
  const char* name;
  std::string input;
};

const input_case INPUTS[] = {
    {"EmptyFile", ""},
    {"OnlyCommentsAndEmptyLines", "# a\n\n#\n"},
    {"FewKeywords", "b\na\n# c\n\nc\nab\0cut\n"s},
    {"SortedKeywords", "a\nb\nc\nd\ne\n"},
    {"ManyKeywordsAcrossReads", many_keywords(400)},
    {"KeywordsEnoughForLargeGroups", LARGEST_INPUT},
    {"TooLongAfterKeywords", "b\na\n" + std::string(64, 'k') + "\nc\n"},
};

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
    // anything has not reached the tool. Alone, each allocation of the
    // undisturbed run, and so each site it reaches, has failed in turn
    // before a run completes.
    EXPECT_GT(failing, 0u);
    if (!persistent) {
      EXPECT_EQ(failing, undisturbed.counts.attempted);
    }
    std::printf("%s: %zu allocations failed in turn (%s)\n", GetParam().name,
                failing, persistent ? "and every later one" : "alone");
  }
}

INSTANTIATE_TEST_SUITE_P(Allocation, FailingAllocations,
                         testing::ValuesIn(INPUTS), case_name());

// The largest input takes every path that allocates, so it reaches as many
// sites as any input: a site that only another input reaches would have its
// failure tested on that input alone, and a site that none reaches not at
// all, which a new path that allocates must not be left to.
TEST(AllocationSites, TheLargestInputReachesAsManySitesAsAnyInput) {
  const scratch_dir dir;
  const countdown_run largest = run_with_countdown(
      dir.write_file("keywords", LARGEST_INPUT), NEVER_FAIL, false);
  EXPECT_EQ(largest.status, 0);
  std::printf("the largest input reaches %zu allocation sites\n",
              largest.sites);
  for (const input_case& input : INPUTS) {
    const countdown_run run = run_with_countdown(
        dir.write_file("keywords", input.input), NEVER_FAIL, false);
    EXPECT_LE(run.sites, largest.sites) << input.name;
  }
}

// The one node of the reference tree that new_node makes while memory runs
// out: it is null, having allocated nothing, and inserting it leaves the
// tree as it was, without that node.
TEST(TreeNodeAllocation, ANodeWithoutMemoryIsNullAndLeavesTheTreeAsItWas) {
  keyword_node* const root = insert_node(new_node("m\n"), new_node("z\n"));
  ASSERT_NE(root, nullptr);
  arm_allocation_countdown(0, false);
  keyword_node* const node = new_node("a\n");
  const allocation_counts counts = disarm_allocation_countdown();
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(counts.attempted, 1u);
  EXPECT_EQ(counts.failed, 1u);
  EXPECT_EQ(counts.live, 0);
  EXPECT_EQ(insert_node(root, node), root);
  const char* list[3] = {};
  EXPECT_EQ(flatten_tree(root, list, 0), 2u);
  EXPECT_STREQ(list[0], "m\n");
  EXPECT_STREQ(list[1], "z\n");
  free_tree(root);
}

}  // namespace
