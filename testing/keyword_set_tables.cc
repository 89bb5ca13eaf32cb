#include "keyword_set_tables.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "code_thresholds.h"

namespace {

// A block of one record only: a sorted list with one record moved.
constexpr std::size_t ONE_ONLY = SIZE_MAX;

std::vector<order_case> make_order_cases() {
  using enum order;
  using enum tail_kind;
  return {
      {"RandomLetters", {.seed = 1}},
      {"RandomBytes",
       {.tails = any_bytes,
        .tail_length = 62,
        .line_feed_dropped_every = 2,
        .seed = 8}},
      {"ShortRandomBytes",
       {.tails = any_bytes,
        .tail_length = 10,
        .line_feed_dropped_every = 2,
        .seed = 8}},
      // Texts that first differ just before, at and after the end of the
      // first prefix, at the start of the third, and far into the slot.
      {"SevenSharedBytes", {.stem_length = 7, .seed = 2}},
      {"EightSharedBytes", {.stem_length = 8, .seed = 3}},
      {"NineSharedBytes", {.stem_length = 9, .seed = 4}},
      {"TwelveSharedBytes", {.stem_length = 12, .seed = 9}},
      {"SixteenSharedBytes", {.stem_length = 16, .seed = 5}},
      {"FortySharedBytes", {.stem_length = 40, .seed = 6}},
      {"PrefixesOfOneAnother",
       {.tails = prefixes,
        .tail_length = 62,
        .line_feed_dropped_every = 2,
        .seed = 11}},
      {"AllEqual", {.tails = few_kinds, .distinct_tails = 1}},
      {"TwoDistinct", {.tails = few_kinds, .distinct_tails = 2, .seed = 7}},
      {"HundredDistinct",
       {.tails = few_kinds, .distinct_tails = 100, .seed = 9}},
      {"HundredDistinctOfNearlyTheLongestLength",
       {.stem_length = 56,
        .tails = few_kinds,
        .tail_length = 6,
        .distinct_tails = 100,
        .seed = 10}},
      // Few texts, each cut short by a NUL after which every slot holds
      // bytes of its own: equal as texts, different as slots.
      {"CutByNul",
       {.tails = few_kinds,
        .distinct_tails = 7,
        .nul_cut_every = 1,
        .seed = 12}},
      // In random order, so that the piles give up: texts that agree on
      // eight bytes and differ at their ninth alone, and copies of one text
      // with, second among them, one that differs in its last byte.
      {"DifferingAtTheNinthByteAlone",
       {.stem_length = 8, .mingled = true, .tail_length = 1, .seed = 27},
       2},
      {"OneOtherTextAmongCopies",
       {.stem_length = 9, .tails = one_other, .tail_length = 4, .seed = 28}},
      {"Ascending", {.tail_order = ascending, .seed = 14}},
      {"AscendingStemsPartedAtTheNinthByte",
       {.stem_length = 8,
        .kin_stems = true,
        .group_order = ascending,
        .tail_order = ascending,
        .tail_length = 1,
        .seed = 31},
       20},
      {"AscendingEachTwice",
       {.tail_order = ascending, .repeat_every = 2, .seed = 15}},
      {"AscendingEachTwiceAfterEightSharedBytes",
       {.stem_length = 8,
        .tail_order = ascending,
        .repeat_every = 2,
        .seed = 16}},
      {"AscendingWithTenPercentRepeats",
       {.tail_order = ascending, .repeat_every = 10}},
      {"AscendingInRunsOfRepeats",
       {.tail_order = ascending, .repeat_runs_to = 10, .seed = 32}},
      {"AscendingWithOneInTwentyStray",
       {.tail_order = ascending_with_strays,
        .order_parameter = 20,
        .seed = 18}},
      {"AscendingWithOneInFiftyStray",
       {.tail_order = ascending_with_strays,
        .order_parameter = 50,
        .seed = 17}},
      {"AscendingWithOneInHundredStray",
       {.tail_order = ascending_with_strays,
        .order_parameter = 100,
        .seed = 6}},
      {"AscendingWithOneMovedToTheStart",
       {.tail_order = block_prepended, .order_parameter = ONE_ONLY}},
      {"AscendingWithOneMovedToTheEnd",
       {.tail_order = block_appended, .order_parameter = ONE_ONLY}},
      {"AscendingWithOneInTwentyAppended",
       {.tail_order = block_appended, .order_parameter = 20, .seed = 33}},
      {"AscendingWithOneInTwentyPrepended",
       {.tail_order = block_prepended, .order_parameter = 20, .seed = 34}},
      {"AscendingWithOneInTwentyInserted",
       {.tail_order = block_inserted, .order_parameter = 20, .seed = 35}},
      {"TwoInterleaved", {.tail_order = interleaved, .seed = 19}},
      {"FourInterleaved",
       {.tail_order = interleaved, .order_parameter = 4, .seed = 10}},
      {"NineInterleaved",
       {.tail_order = interleaved, .order_parameter = 9, .seed = 10}},
      {"EightDealtInRandomTurn",
       {.tail_order = dealt_in_random_turn, .order_parameter = 8, .seed = 36}},
      {"TwoInterleavedOfFewDistinct",
       {.tail_order = interleaved,
        .tails = few_kinds,
        .distinct_tails = 20,
        .seed = 21}},
      {"RisingRunsOfFifty",
       {.tail_order = rising_runs, .order_parameter = 50, .seed = 5}},
      {"FallingRunsOfHundredOfFewDistinct",
       {.tail_order = falling_runs,
        .order_parameter = 100,
        .tails = few_kinds,
        .distinct_tails = 300,
        .seed = 25}},
      {"RunsOfRandomLengthsBothWays",
       {.tail_order = runs_both_ways, .order_parameter = 30, .seed = 37}},
      {"OrganPipe", {.tail_order = organ_pipe, .seed = 22}},
      {"FallingThenRising", {.tail_order = falling_then_rising, .seed = 38}},
      {"OrganPipeOfFewDistinctAfterFortySharedBytes",
       {.stem_length = 40,
        .tail_order = organ_pipe,
        .tails = few_kinds,
        .distinct_tails = 300,
        .seed = 30}},
      {"Descending", {.tail_order = descending, .seed = 23}},
      {"TrieOfWaitingGroupsUnderTheLeastByte",
       {.tails = trie_under_least, .distinct_tails = 250, .seed = 39}},
      {"TrieOfWaitingGroupsUnderTheGreatestByte",
       {.tails = trie_under_greatest, .distinct_tails = 250, .seed = 40}},
  };
}

// Every shape of `shapes` once with each of `values` in `field`.
template <typename T>
std::vector<keyword_set_shape> times(
    const std::vector<keyword_set_shape>& shapes, T keyword_set_shape::*field,
    const std::vector<T>& values) {
  std::vector<keyword_set_shape> product;
  for (const keyword_set_shape& shape : shapes) {
    for (const T& value : values) {
      product.push_back(shape);
      product.back().*field = value;
    }
  }
  return product;
}

// The shapes with `values` in `field` in turn, so that each value comes
// about as often without multiplying the shapes.
template <typename T>
std::vector<keyword_set_shape> in_turn(std::vector<keyword_set_shape> shapes,
                                       T keyword_set_shape::*field,
                                       const std::vector<T>& values) {
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    shapes[i].*field = values[i % values.size()];
  }
  return shapes;
}

// Each shape its own seed.
std::vector<keyword_set_shape> seeded(std::vector<keyword_set_shape> shapes) {
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    shapes[i].seed = static_cast<std::uint32_t>(i + 1);
  }
  return shapes;
}

// Every order, as the one count of them has them.
const std::vector<order> ALL_ORDERS = [] {
  std::vector<order> orders;
  for (std::size_t i = 0; i < ORDER_KINDS; ++i) {
    orders.push_back(static_cast<order>(i));
  }
  return orders;
}();
const std::vector<tail_kind> ALL_TAILS = {
    tail_kind::letters,   tail_kind::bytes,       tail_kind::prefixes,
    tail_kind::few_kinds, tail_kind::two_letters, tail_kind::few_kinds_alike,
    tail_kind::any_bytes, tail_kind::one_other};
const std::vector<std::size_t> PARTS = {2, 3, 5, 16, 33};

// Groups of a few thousand texts or more are checked in few shapes, and
// groups larger than SMALL_GROUP in fewer orders, so that every family costs
// about as much as the others.
constexpr std::size_t SMALL_GROUP = 64;
constexpr std::size_t LARGE_CHECKED_GROUP = 4096;

// `groups` groups of each size one below, at and one above each threshold
// from `least` up to `most`.
std::vector<std::vector<std::size_t>> around_thresholds(std::size_t groups,
                                                        std::size_t least,
                                                        std::size_t most) {
  std::vector<std::vector<std::size_t>> sizes;
  for (std::size_t threshold : SIZE_THRESHOLDS) {
    if (threshold < least || threshold > most) continue;
    for (std::size_t size = threshold - 1; size <= threshold + 1; ++size) {
      sizes.emplace_back(groups, size);
    }
  }
  return sizes;
}

// Each share threshold's n, and the n around it, of half it and of twice it.
std::vector<std::size_t> around_shares() {
  std::vector<std::size_t> parts;
  for (std::size_t share : SHARE_THRESHOLDS) {
    for (std::size_t n : {share / 2, share - 1, share, share + 1, 2 * share - 1,
                          2 * share, 2 * share + 1}) {
      parts.push_back(n);
    }
  }
  return parts;
}

// Run lengths short and long, and one below, at and one above each run
// threshold.
std::vector<std::size_t> around_runs() {
  std::vector<std::size_t> parts = {2, 7, 32};
  for (std::size_t length : RUN_THRESHOLDS) {
    for (std::size_t n = length - 1; n <= length + 1; ++n) parts.push_back(n);
  }
  parts.push_back(200);
  return parts;
}

// The parts no family below varies, each value in turn.
std::vector<keyword_set_shape> varied_otherwise(
    std::vector<keyword_set_shape> shapes) {
  shapes =
      in_turn(std::move(shapes), &keyword_set_shape::kin_stems, {false, true});
  shapes =
      in_turn(shapes, &keyword_set_shape::mingled, {false, false, false, true});
  shapes =
      in_turn(std::move(shapes), &keyword_set_shape::order_parameter, PARTS);
  return seeded(std::move(shapes));
}

// The shapes crossed, in turn, with stems, duplicates, NUL cuts and last
// lines without their line feed, for the families of one order each.
std::vector<keyword_set_shape> crossed(std::vector<keyword_set_shape> shapes) {
  shapes = in_turn(std::move(shapes), &keyword_set_shape::stem_length,
                   std::vector<std::size_t>{0, 8, 9, 40, 16});
  shapes =
      in_turn(std::move(shapes), &keyword_set_shape::kin_stems, {false, true});
  shapes = in_turn(std::move(shapes), &keyword_set_shape::repeat_every,
                   std::vector<std::size_t>{0, 0, 3});
  shapes = in_turn(std::move(shapes), &keyword_set_shape::nul_cut_every,
                   std::vector<std::size_t>{0, 0, 0, 7});
  shapes =
      in_turn(std::move(shapes), &keyword_set_shape::last_without_line_feed,
              {false, true, false});
  return seeded(std::move(shapes));
}

std::vector<shape_family> make_shape_families() {
  std::vector<shape_family> families;
  const std::vector<std::size_t> boundaries(std::begin(BOUNDARY_STEMS),
                                            std::end(BOUNDARY_STEMS));

  // Three groups, each on a stem ending at or around every eight-byte
  // boundary, of sizes around the small thresholds, in every order.
  std::vector<keyword_set_shape> shapes = {keyword_set_shape{}};
  shapes = times(shapes, &keyword_set_shape::stem_length, boundaries);
  shapes = times(shapes, &keyword_set_shape::group_sizes,
                 around_thresholds(3, SMALL_GROUP / 2, SMALL_GROUP));
  shapes = times(shapes, &keyword_set_shape::tail_order, ALL_ORDERS);
  shapes =
      in_turn(std::move(shapes), &keyword_set_shape::group_order, ALL_ORDERS);
  shapes = in_turn(std::move(shapes), &keyword_set_shape::tails, ALL_TAILS);
  families.push_back(
      {"StemsAtEveryBoundary", varied_otherwise(std::move(shapes))});

  // One group and three, of each size around each threshold, on stems that
  // end before, at and after the first and later boundaries.
  for (std::size_t threshold : SIZE_THRESHOLDS) {
    if (threshold > LARGE_CHECKED_GROUP) continue;
    shapes = {keyword_set_shape{}};
    shapes =
        times(shapes, &keyword_set_shape::stem_length, {0, 8, 9, 16, 40, 56});
    std::vector<std::vector<std::size_t>> sizes =
        around_thresholds(1, threshold, threshold);
    for (const std::vector<std::size_t>& three :
         around_thresholds(3, threshold, threshold)) {
      sizes.push_back(three);
    }
    shapes = times(shapes, &keyword_set_shape::group_sizes, sizes);
    shapes = threshold <= SMALL_GROUP
                 ? times(shapes, &keyword_set_shape::tail_order, ALL_ORDERS)
                 : in_turn(shapes, &keyword_set_shape::tail_order, ALL_ORDERS);
    shapes =
        in_turn(std::move(shapes), &keyword_set_shape::group_order, ALL_ORDERS);
    shapes = in_turn(std::move(shapes), &keyword_set_shape::tails, ALL_TAILS);
    shapes = in_turn(std::move(shapes), &keyword_set_shape::repeat_every,
                     {0, 0, 0, 7});
    families.push_back({"Around" + std::to_string(threshold),
                        varied_otherwise(std::move(shapes))});
  }

  // The large groups, in few shapes: random tails, tails that are prefixes
  // of one another, and few distinct ones, with and without a shared stem.
  shapes = {keyword_set_shape{}};
  shapes = times(shapes, &keyword_set_shape::group_sizes,
                 around_thresholds(1, LARGE_CHECKED_GROUP + 1, SIZE_MAX));
  shapes =
      times(shapes, &keyword_set_shape::tails,
            {tail_kind::letters, tail_kind::prefixes, tail_kind::few_kinds});
  shapes = in_turn(std::move(shapes), &keyword_set_shape::stem_length,
                   std::vector<std::size_t>{0, 9});
  shapes = in_turn(std::move(shapes), &keyword_set_shape::distinct_tails,
                   std::vector<std::size_t>{DISTINCT_THRESHOLDS[0]});
  families.push_back({"LargeGroups", seeded(std::move(shapes))});

  // Many groups of few texts each, in every order of the groups.
  shapes = {keyword_set_shape{}};
  shapes = times(shapes, &keyword_set_shape::stem_length, {8, 16, 24, 40, 56});
  shapes = times(
      shapes, &keyword_set_shape::group_sizes,
      {std::vector<std::size_t>(10, 1), std::vector<std::size_t>(40, 3),
       std::vector<std::size_t>(200, 3), std::vector<std::size_t>(40, 33)});
  shapes = times(shapes, &keyword_set_shape::group_order, ALL_ORDERS);
  shapes =
      in_turn(std::move(shapes), &keyword_set_shape::tail_order, ALL_ORDERS);
  shapes = in_turn(std::move(shapes), &keyword_set_shape::tails, ALL_TAILS);
  families.push_back({"ManyGroups", varied_otherwise(std::move(shapes))});

  // Groups of few distinct tails, around the counts of distinct prefixes
  // where the code changes its way, in groups around the sizes from there on.
  std::vector<std::size_t> distinct = {1, 2, 3};
  for (std::size_t count : DISTINCT_THRESHOLDS) {
    for (std::size_t near = count - 1; near <= count + 1; ++near) {
      distinct.push_back(near);
    }
  }
  shapes = {keyword_set_shape{}};
  shapes = times(shapes, &keyword_set_shape::tails,
                 {tail_kind::few_kinds, tail_kind::few_kinds_alike});
  shapes = times(shapes, &keyword_set_shape::distinct_tails, distinct);
  shapes =
      times(shapes, &keyword_set_shape::group_sizes,
            around_thresholds(1,
                              *std::max_element(std::begin(DISTINCT_THRESHOLDS),
                                                std::end(DISTINCT_THRESHOLDS)) +
                                  1,
                              LARGE_CHECKED_GROUP));
  shapes = times(shapes, &keyword_set_shape::stem_length, {0, 8, 9, 16, 57});
  shapes =
      in_turn(std::move(shapes), &keyword_set_shape::tail_order, ALL_ORDERS);
  families.push_back({"FewDistinctTails", varied_otherwise(std::move(shapes))});

  // Texts that are prefixes of one another, behind every stem.
  shapes = {keyword_set_shape{}};
  shapes = in_turn(std::move(shapes), &keyword_set_shape::tails,
                   {tail_kind::prefixes});
  shapes = times(shapes, &keyword_set_shape::stem_length, boundaries);
  shapes = times(shapes, &keyword_set_shape::group_sizes,
                 {std::vector<std::size_t>{33}, std::vector<std::size_t>(2, 65),
                  std::vector<std::size_t>{300}});
  shapes = times(shapes, &keyword_set_shape::tail_order, ALL_ORDERS);
  shapes = in_turn(std::move(shapes), &keyword_set_shape::tail_length,
                   std::vector<std::size_t>{62, 20, 8, 9});
  families.push_back({"PrefixTails", varied_otherwise(std::move(shapes))});

  // Ascending with strays, at about the shares where the code changes its
  // way (each stray sets two keys aside).
  shapes = {keyword_set_shape{}};
  shapes = in_turn(std::move(shapes), &keyword_set_shape::tail_order,
                   {order::ascending_with_strays});
  shapes = in_turn(std::move(shapes), &keyword_set_shape::group_order,
                   {order::ascending});
  shapes = times(shapes, &keyword_set_shape::order_parameter, around_shares());
  shapes = times(shapes, &keyword_set_shape::stem_length, {0, 8, 9, 40});
  shapes =
      times(shapes, &keyword_set_shape::group_sizes,
            {std::vector<std::size_t>{1000}, std::vector<std::size_t>(3, 300)});
  families.push_back({"StraysAroundTheShares", seeded(std::move(shapes))});

  // A sorted list with a block in random order appended, prepended or
  // inserted, of shares from 1 in 64 to 1 in 2 and around the code's own.
  std::vector<std::size_t> shares = {2, 4, 8, 32, 64};
  for (std::size_t n : around_shares()) shares.push_back(n);
  shapes = {keyword_set_shape{}};
  shapes = times(
      shapes, &keyword_set_shape::tail_order,
      {order::block_appended, order::block_prepended, order::block_inserted});
  shapes = times(shapes, &keyword_set_shape::order_parameter, shares);
  shapes =
      in_turn(shapes, &keyword_set_shape::group_sizes,
              {std::vector<std::size_t>{1000}, std::vector<std::size_t>{3000},
               std::vector<std::size_t>(3, 300)});
  shapes = in_turn(std::move(shapes), &keyword_set_shape::group_order,
                   {order::ascending, order::block_appended});
  shapes = in_turn(std::move(shapes), &keyword_set_shape::tails,
                   {tail_kind::letters, tail_kind::few_kinds});
  families.push_back({"SortedWithABlock", crossed(std::move(shapes))});

  // k sorted lists dealt in turn and in random turn, for k from 2 to past
  // any bound a sort may keep on its piles.
  shapes = {keyword_set_shape{}};
  shapes = times(shapes, &keyword_set_shape::tail_order,
                 {order::interleaved, order::dealt_in_random_turn});
  shapes = times(shapes, &keyword_set_shape::order_parameter,
                 {2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 32, 33, 40});
  shapes = in_turn(
      std::move(shapes), &keyword_set_shape::group_sizes,
      {std::vector<std::size_t>{1000}, std::vector<std::size_t>(2, 600)});
  shapes = in_turn(std::move(shapes), &keyword_set_shape::group_order,
                   {order::ascending, order::interleaved});
  families.push_back({"DealtLists", crossed(std::move(shapes))});

  // Rising then falling, falling then rising, and runs of set or random
  // lengths, each way.
  shapes = {keyword_set_shape{}};
  shapes =
      times(shapes, &keyword_set_shape::tail_order,
            {order::organ_pipe, order::falling_then_rising, order::rising_runs,
             order::falling_runs, order::runs_both_ways});
  shapes = times(shapes, &keyword_set_shape::order_parameter, around_runs());
  shapes = in_turn(
      std::move(shapes), &keyword_set_shape::group_sizes,
      {std::vector<std::size_t>{1000}, std::vector<std::size_t>(3, 300)});
  shapes = in_turn(std::move(shapes), &keyword_set_shape::group_order,
                   {order::ascending, order::organ_pipe, order::descending});
  families.push_back({"RisesAndFalls", crossed(std::move(shapes))});

  // Runs of copies of one text, in every order of the texts.
  shapes = {keyword_set_shape{}};
  shapes = times(shapes, &keyword_set_shape::repeat_runs_to, {2, 5, 40});
  shapes = times(shapes, &keyword_set_shape::tail_order, ALL_ORDERS);
  shapes = in_turn(
      std::move(shapes), &keyword_set_shape::group_sizes,
      {std::vector<std::size_t>{1000}, std::vector<std::size_t>(3, 100)});
  shapes =
      in_turn(std::move(shapes), &keyword_set_shape::order_parameter, PARTS);
  families.push_back({"RunsOfRepeats", crossed(std::move(shapes))});

  // Tries that keep a group of two waiting under every byte at every depth,
  // as many as a line has room for, shuffled: the most groups a radix sort
  // can have waiting at once.
  shapes = {keyword_set_shape{}};
  shapes = times(shapes, &keyword_set_shape::tails,
                 {tail_kind::trie_under_least, tail_kind::trie_under_greatest});
  shapes = times(shapes, &keyword_set_shape::stem_length, {0, 9, 40});
  shapes = times(shapes, &keyword_set_shape::repeat_every, {0, 2});
  for (keyword_set_shape& shape : shapes) {
    shape.distinct_tails = 250;
    const std::size_t depths = LONGEST_TEXT - shape.stem_length - 1;
    shape.group_sizes = {2 * shape.distinct_tails * depths};
  }
  shapes = in_turn(std::move(shapes), &keyword_set_shape::nul_cut_every,
                   std::vector<std::size_t>{0, 0, 0, 11});
  shapes = in_turn(std::move(shapes),
                   &keyword_set_shape::last_without_line_feed, {false, true});
  families.push_back({"TriesOfWaitingGroups", seeded(std::move(shapes))});

  // NUL-cut records, repeats and a last line without its line feed.
  shapes = {keyword_set_shape{}};
  shapes = times(shapes, &keyword_set_shape::nul_cut_every, {0, 1, 2, 7});
  shapes = times(shapes, &keyword_set_shape::repeat_every, {0, 1, 2, 5});
  shapes =
      times(shapes, &keyword_set_shape::last_without_line_feed, {false, true});
  shapes = times(shapes, &keyword_set_shape::stem_length, {0, 8, 9, 40});
  shapes =
      in_turn(shapes, &keyword_set_shape::group_sizes,
              {std::vector<std::size_t>(3, 65), std::vector<std::size_t>(2, 33),
               std::vector<std::size_t>{1}});
  shapes =
      in_turn(std::move(shapes), &keyword_set_shape::tail_order, ALL_ORDERS);
  shapes = in_turn(std::move(shapes), &keyword_set_shape::tails, ALL_TAILS);
  families.push_back(
      {"CutsRepeatsAndLastLines", varied_otherwise(std::move(shapes))});

  // Kinds of files that once sorted wrongly: a sorted list of words with a
  // block of longer texts appended; one text, then a falling run shorter and
  // longer than the one the piles turn; two stems one after the other; three
  // forty-byte stems descending; and prefixes of one word again and again.
  using enum order;
  families.push_back({"KindsThatOnceSortedWrongly",
                      {
                          {.group_sizes = {3040},
                           .tail_order = block_appended,
                           .order_parameter = 76,
                           .tail_length = 12,
                           .seed = 3},
                          {.group_sizes = {3400},
                           .tail_order = block_appended,
                           .order_parameter = 8,
                           .tail_length = 12,
                           .seed = 3},
                          {.stem_length = 8,
                           .group_sizes = {1, 40},
                           .group_order = ascending,
                           .tail_order = descending},
                          {.stem_length = 8,
                           .group_sizes = {1, 100},
                           .group_order = ascending,
                           .tail_order = descending},
                          {.stem_length = 8,
                           .kin_stems = true,
                           .group_sizes = {40, 40},
                           .group_order = ascending,
                           .tail_length = 6,
                           .seed = 41},
                          {.stem_length = 40,
                           .group_sizes = {100, 100, 100},
                           .group_order = descending,
                           .tails = tail_kind::bytes,
                           .tail_length = 14,
                           .seed = 5},
                          {.group_sizes = {1000},
                           .tail_order = rising_runs,
                           .order_parameter = 62,
                           .tails = tail_kind::prefixes,
                           .tail_length = 62},
                      }});
  return families;
}

}  // namespace

keyword_set_shape order_case::shape_of(std::size_t count) const {
  keyword_set_shape sized = shape;
  const std::size_t each = count / std::max<std::size_t>(groups, 1);
  sized.group_sizes.assign(std::max<std::size_t>(groups, 1), each);
  sized.group_sizes.front() += count - each * sized.group_sizes.size();
  return sized;
}

const std::vector<order_case>& order_cases() {
  static const std::vector<order_case> cases = make_order_cases();
  return cases;
}

const std::vector<shape_family>& shape_families() {
  static const std::vector<shape_family> families = make_shape_families();
  return families;
}
