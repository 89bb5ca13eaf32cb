/*
 * Turns a stream of bounded numbers into a keyword set shape. drawn_shape asks for one parameter
 * after another, and shape_drawn_from answers it from an input's bytes through draw_from. Some
 * draws are taken only when an earlier one selects them, so one changed value can shift how the
 * bytes behind it are read.
 */
#include "drawn_shapes.h"

#include <algorithm>
#include <iterator>

#include "code_thresholds.h"

namespace {

// One of the sizes around a threshold, or of SIZES_DRAWN_PLAIN, that fits in
// `room`.
constexpr std::size_t SIZES_DRAWN_PLAIN = 300;

std::size_t drawn_group_size(const shape_draws& draw, std::size_t room) {
  std::size_t size = 0;
  switch (draw(3)) {
    case 0: {
      const std::size_t threshold =
          SIZE_THRESHOLDS[draw(std::size(SIZE_THRESHOLDS))];
      // Gives one below, at or one above the threshold: 64 yields 63, 64 or 65.
      size = threshold - 1 + draw(3);
      break;
    }
    case 1:
      size = 1 + draw(SIZES_DRAWN_PLAIN);
      break;
    default:
      size = 1 + draw(8);
      break;
  }
  return std::min(size, room);
}

// A part for an order: how many lists, how long a run, or the n of a share,
// mostly small or around a share threshold.
std::size_t drawn_part(const shape_draws& draw) {
  switch (draw(4)) {
    case 0:
      return 2 + draw(6);
    case 1: {
      const std::size_t share =
          SHARE_THRESHOLDS[draw(std::size(SHARE_THRESHOLDS))];
      return share - 1 + draw(3);
    }
    case 2:
      return std::size_t{1} << (1 + draw(6));  // 1 in 2 to 1 in 64
    default:
      return 1 + draw(80);
  }
}

}  // namespace

keyword_set_shape drawn_shape(const shape_draws& draw,
                              std::size_t max_records) {
  keyword_set_shape shape;
  shape.seed = static_cast<std::uint32_t>(draw(65536) << 16 | draw(65536));
  shape.stem_length = draw(4) == 3
                          ? draw(LONGEST_TEXT + 1)
                          : BOUNDARY_STEMS[draw(std::size(BOUNDARY_STEMS))];
  shape.kin_stems = draw(2) == 1;
  const std::size_t groups = 1 + (draw(4) == 3 ? draw(40) : draw(4));
  shape.group_sizes.clear();
  // The room passed on is at least 1 and each size is cut to it, so the total stays within
  // max_records: with 100 allowed and 70 taken, a drawn 64 becomes 30 and the loop ends.
  for (std::size_t g = 0, total = 0; g < groups && total < max_records; ++g) {
    shape.group_sizes.push_back(drawn_group_size(draw, max_records - total));
    total += shape.group_sizes.back();
  }
  // Reached only when max_records is 0; the shape then still has one group, of size 0.
  if (shape.group_sizes.empty()) shape.group_sizes.push_back(0);
  shape.group_order = static_cast<order>(draw(ORDER_KINDS));
  shape.mingled = draw(4) == 3;
  shape.tail_order = static_cast<order>(draw(ORDER_KINDS));
  shape.order_parameter = drawn_part(draw);
  shape.tails = static_cast<tail_kind>(draw(TAIL_KINDS));
  shape.tail_length = draw(LONGEST_TEXT + 1);
  switch (draw(3)) {
    case 0:
      shape.distinct_tails = 1 + draw(3);
      break;
    case 1: {
      const std::size_t distinct =
          DISTINCT_THRESHOLDS[draw(std::size(DISTINCT_THRESHOLDS))];
      shape.distinct_tails = distinct - 1 + draw(3);
      break;
    }
    default:
      shape.distinct_tails = 1 + draw(SIZES_DRAWN_PLAIN);
      break;
  }
  shape.repeat_every = draw(4) == 3 ? 1 + draw(10) : 0;
  shape.repeat_runs_to = draw(8) == 7 ? 1 + draw(20) : 0;
  shape.nul_cut_every = draw(4) == 3 ? 1 + draw(20) : 0;
  shape.line_feed_dropped_every = draw(8) == 7 ? 1 + draw(10) : 0;
  shape.last_without_line_feed = draw(4) == 3;
  return shape;
}

std::size_t draw_width(std::size_t bound) {
  // Values below 256 fit one byte, so a bound of 256 takes one and 257 two.
  return bound <= 256 ? 1 : bound <= 65536 ? 2 : 4;
}

std::size_t draw_from(byte_draws& bytes, std::size_t bound) {
  const std::size_t width = draw_width(bound);
  std::size_t value = 0;
  // The first byte is the highest: 1 then 2 make 258. If the input ends midway, the bytes read so
  // far form the value, so a lone 5 gives 5.
  for (std::size_t i = 0; i < width && bytes.size > 0; ++i) {
    value = value << 8 | *bytes.data;
    ++bytes.data;
    --bytes.size;
  }
  return value % bound;
}

keyword_set_shape shape_drawn_from(std::string_view bytes,
                                   std::size_t max_records) {
  byte_draws draws{reinterpret_cast<const std::uint8_t*>(bytes.data()),
                   bytes.size()};
  // Holding draws by reference lets each call go on where the last one stopped.
  return drawn_shape([&](std::size_t bound) { return draw_from(draws, bound); },
                     max_records);
}
