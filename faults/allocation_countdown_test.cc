// Makes each allocation of a run fail in turn, allocation 0, 1, 2, ... until
// a run makes no allocation that fails, once with only that allocation
// failing and once with every later one failing too, as when memory runs out
// for good. Each failing run must give the memory message alone and status 1,
// and release all it allocated; the run that completes must give what an
// undisturbed run gives.

#include "allocation_countdown.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "oracle.h"

namespace {

using namespace std::string_literals;

const std::string memory_message =
    "Error: not enough memory to sort file \"keywords\"\n"
    "Free some memory or split the keywords file, then try again\n";

struct countdown_run {
  pipeline_run run;
  allocation_counts counts;
};

countdown_run run_with_countdown(const std::string& input, std::size_t failing,
                                 bool persistent) {
  countdown_run result;
  result.run = run_pipeline(input, [&](std::FILE* in, std::FILE* out) {
    arm_allocation_countdown(failing, persistent);
    const int status = main_steps(in, out);
    result.counts = disarm_allocation_countdown();
    return status;
  });
  return result;
}

std::string many_keywords() {
  std::string keywords = "# a comment\n\n";
  for (int i = 0; i < 60; ++i) {
    keywords += "keyword " + std::to_string(i * 7919 % 61) + "\n";
  }
  return keywords + "last without line feed";
}

struct input_case {
  const char* name;
  std::string input;
};

class AllocationFaults : public testing::TestWithParam<input_case> {};

TEST_P(AllocationFaults, EachFailedAllocationGivesOnlyTheMemoryMessage) {
  const std::string& input = GetParam().input;
  const pipeline_run undisturbed = run_pipeline(input);
  for (bool persistent : {false, true}) {
    std::size_t failing = 0;
    for (;; ++failing) {
      const countdown_run result =
          run_with_countdown(input, failing, persistent);
      EXPECT_EQ(result.counts.live, 0)
          << "leak when allocation " << failing << " fails";
      if (result.counts.failed == 0) {
        EXPECT_EQ(result.run.status, undisturbed.status);
        EXPECT_EQ(result.run.output, undisturbed.output);
        break;
      }
      ASSERT_EQ(result.run.status, 1) << "allocation " << failing;
      ASSERT_EQ(result.run.output, memory_message) << "allocation " << failing;
    }
    // Every run allocates its record block at least, so a countdown that
    // never fails anything has not reached the tool.
    EXPECT_GT(failing, 0u);
    std::printf("%s: %zu allocations failed in turn (%s)\n", GetParam().name,
                failing, persistent ? "and every later one" : "alone");
  }
  std::printf("allocation sites reached: %zu\n", allocation_sites_reached());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AllocationFaults,
    testing::Values(input_case{"EmptyFile", ""},
                    input_case{"OnlyCommentsAndEmptyLines", "# a\n\n#\n"},
                    input_case{"FewKeywords", "b\na\n# c\n\nc\nab\0cut\n"s},
                    input_case{"ManyKeywordsAcrossReads", many_keywords()},
                    input_case{"TooLongAfterKeywords",
                               "b\na\n" + std::string(64, 'k') + "\nc\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
