// Sorts each file of the shared table with the built keysort and expects the
// sorted list, in the bytes the platform writes, and nothing else.

#include <gtest/gtest.h>

#include <string>

#include "keysort_process.h"
#include "scratch_dir.h"
#include "sort_cases.h"

namespace {

class Sorts : public testing::TestWithParam<sort_case> {};

TEST_P(Sorts, WritesKeptLinesInByteOrder) {
  const scratch_dir scratch;
  const run_result result =
      run_keysort({.args = {scratch.write_file("keywords", GetParam().input)}},
                  scratch.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, as_written(GetParam().output));
  EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(Keysort, Sorts, testing::ValuesIn(sort_cases),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
