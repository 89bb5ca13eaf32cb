// The driver's steps run in memory, for what a run of the built tool shows
// only at great length: outputs of several pieces, byte for byte.

#include "keysort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "keyword_sets.h"
#include "oracle.h"
#include "pipeline.h"
#include "scrambled_keywords.h"

namespace {

// A keywords file whose sorted output is exactly `size` bytes: keywords of
// 45 bytes in scrambled order, so that some straddle each piece boundary,
// then a greatest one, without a line feed, that makes up the rest.
std::string keywords_sorting_to(std::size_t size) {
  constexpr std::size_t LINE = 45;
  const std::size_t tail = size % LINE == 0 ? LINE : size % LINE;
  const std::size_t count = (size - tail) / LINE;
  const std::string input =
      keywords_file_of(scrambled_keywords(count, [](std::size_t n) {
        char text[LINE + 1];
        static_cast<void>(std::snprintf(text, sizeof text, "%0*zu\n",
                                        static_cast<int>(LINE - 1), n));
        return std::string(text);
      }));
  return input + std::string(tail, '~');
}

TEST(Writer, OutputOfSeveralPiecesComesOutWhole) {
  constexpr std::size_t PIECE = OUTPUT_PIECE_SIZE;
  for (std::size_t size : {PIECE - 1, PIECE, PIECE + 1, 2 * PIECE,
                           3 * PIECE - 1, 3 * PIECE, 3 * PIECE + 1}) {
    const std::string input = keywords_sorting_to(size);
    const pipeline_run run = run_pipeline(input);
    EXPECT_EQ(run.status, 0) << size;
    ASSERT_EQ(run.output.size(), size);
    EXPECT_EQ(run.output, expected_output(split_reference(input).records))
        << size << " bytes";
  }
}

}  // namespace
