// The bytes that draw a shape: each read back into exactly that shape, the
// draws of preferred bytes kept where they lead there, and no bytes for a
// shape the draws cannot give.

#include "shape_bytes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "drawn_shapes.h"
#include "kept_structures.h"
#include "keyword_sets.h"
#include "sort_checks.h"

namespace {

void expect_round_trip(const keyword_set_shape& shape,
                       std::string_view preferred = {}) {
  const std::optional<std::string> bytes =
      bytes_drawing(shape, DRAWN_RECORDS_MOST, preferred);
  ASSERT_TRUE(bytes.has_value()) << describe(shape);
  EXPECT_TRUE(shape_drawn_from(*bytes, DRAWN_RECORDS_MOST) == shape)
      << describe(shape) << " came back as "
      << describe(shape_drawn_from(*bytes, DRAWN_RECORDS_MOST));
}

TEST(ShapeBytes, EveryKeptShapeDrawsBackFromItsBytes) {
  for (const kept_structure& kept : kept_structures()) {
    SCOPED_TRACE(kept.name);
    expect_round_trip(kept.shape);
  }
}

// Shapes the sweep of the structured tests draws, which the search finds
// knowing nothing of how each was drawn.
TEST(ShapeBytes, DrawnShapesDrawBackFromTheirBytes) {
  for (std::uint32_t seed = 0; seed < 8; ++seed) {
    std::mt19937 random(seed);
    const keyword_set_shape shape =
        drawn_shape([&](std::size_t bound) { return random() % bound; },
                    DRAWN_RECORDS_MOST);
    SCOPED_TRACE(seed);
    expect_round_trip(shape);
  }
}

// The bytes of a seeded engine's draws, each in the width draw_from reads.
std::string engine_bytes(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes;
  static_cast<void>(drawn_shape(
      [&](std::size_t bound) {
        const std::size_t value = random() % bound;
        for (std::size_t byte = draw_width(bound); byte-- > 0;) {
          bytes.push_back(static_cast<char>(value >> (8 * byte) & 0xff));
        }
        return value;
      },
      DRAWN_RECORDS_MOST));
  return bytes;
}

// The command keeps a file that draws its shape as it is, though other
// draws give that shape too, and bytes of another shape still lead to the
// shape asked for.
TEST(ShapeBytes, PreferredDrawsAreKeptWhereTheyLeadToTheShape) {
  for (std::uint32_t seed = 0; seed < 4; ++seed) {
    SCOPED_TRACE(seed);
    const std::string bytes = engine_bytes(seed);
    EXPECT_EQ(bytes_drawing(shape_drawn_from(bytes, DRAWN_RECORDS_MOST),
                            DRAWN_RECORDS_MOST, bytes),
              bytes);
  }
  const std::string other = engine_bytes(0);
  for (const kept_structure& kept : kept_structures()) {
    SCOPED_TRACE(kept.name);
    expect_round_trip(kept.shape, other);
  }
}

TEST(ShapeBytes, NoBytesForAShapeTheDrawsCannotGive) {
  struct undrawable {
    const char* why;
    keyword_set_shape shape;
  };
  const undrawable cases[] = {
      {"a stem longer than a line holds", {.stem_length = LONGEST_TEXT + 1}},
      {"more records than the draws are bounded by",
       {.group_sizes = {DRAWN_RECORDS_MOST + 1}}},
      {"no part for an order", {.order_parameter = 0}},
      {"no distinct tails", {.distinct_tails = 0}},
  };
  for (const undrawable& shape : cases) {
    EXPECT_EQ(bytes_drawing(shape.shape, DRAWN_RECORDS_MOST), std::nullopt)
        << shape.why;
  }
}

}  // namespace
