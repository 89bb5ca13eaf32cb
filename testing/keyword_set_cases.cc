#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "keyword_reader.h"
#include "keyword_sets.h"
#include "record_sort.h"

namespace {

// Random letters in every other place, and in the others texts that `make`
// gives, which begin with a capital letter and so sort apart.
std::vector<std::string> among_random(
    std::size_t count, const std::function<std::string(std::mt19937&)>& make) {
  std::mt19937 random(27);
  std::vector<std::string> texts = random_letters(count, 28);
  for (std::size_t i = 0; i < count; i += 2) texts[i] = make(random);
  return texts;
}

// Ascending texts of one of twenty eight-byte stems, a letter and a line
// feed: runs of equal prefixes for the piles to leave, parted at the ninth
// byte.
std::vector<std::string> ascending_stems(std::size_t count) {
  std::mt19937 random(31);
  std::vector<std::string> texts(count);
  for (std::string& text : texts) {
    text = std::string(7, 'q') + static_cast<char>('a' + random() % 20) +
           static_cast<char>('a' + random() % 26) + '\n';
  }
  return arranged(texts, order::ascending);
}

// An ascending list with its middle text moved to `where` (0 is the start,
// 1 the end).
std::vector<std::string> ascending_with_one_moved(std::size_t count,
                                                  double where) {
  std::vector<std::string> texts =
      arranged(random_letters(count, 1), order::ascending);
  if (count < 3) return texts;
  const std::string moved = texts[count / 2];
  texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(count / 2));
  const auto at =
      static_cast<std::ptrdiff_t>(where * static_cast<double>(count - 1));
  texts.insert(texts.begin() + at, moved);
  return texts;
}

order_case arranged_case(const char* name, order how, std::size_t part,
                         unsigned seed, std::size_t shared = 0) {
  return {name, [=](std::size_t count) {
            return arranged(random_letters(count, seed, shared), how, part,
                            seed);
          }};
}

std::vector<order_case> make_order_cases() {
  return {
      {"RandomLetters", [](auto n) { return random_letters(n, 1); }},
      {"RandomBytes", [](auto n) { return random_bytes(n, 8, 62); }},
      {"ShortRandomBytes", [](auto n) { return random_bytes(n, 8, 10); }},
      // Texts that first differ just before, at and after the end of the
      // first prefix, at the start of the third, and far into the slot.
      {"SevenSharedBytes", [](auto n) { return random_letters(n, 2, 7); }},
      {"EightSharedBytes", [](auto n) { return random_letters(n, 3, 8); }},
      {"NineSharedBytes", [](auto n) { return random_letters(n, 4, 9); }},
      {"TwelveSharedBytes", [](auto n) { return random_letters(n, 9, 12); }},
      {"SixteenSharedBytes", [](auto n) { return random_letters(n, 5, 16); }},
      {"FortySharedBytes", [](auto n) { return random_letters(n, 6, 40); }},
      {"PrefixesOfOneAnother",
       [](auto n) { return prefixes_of_one_another(n, 11); }},
      {"AllEqual", [](auto n) { return std::vector<std::string>(n, "k\n"); }},
      {"TwoDistinct",
       [](auto n) {
         return drawn_from({"b\n", "a\n"}, n, 7);
       }},
      {"HundredDistinct",
       [](auto n) { return drawn_from(random_letters(100, 8), n, 9); }},
      {"HundredDistinctOfTheLongestLength",
       [](auto n) {
         return drawn_from(random_letters(100, 10, 0, SLOT_SIZE - 2), n, 11);
       }},
      {"CutByNul", [](auto n) { return cut_by_nul(n, 12); }},
      // Among random texts, so that the piles give up: texts that agree on
      // eight bytes and differ at their ninth alone, and copies of one text
      // with, second among them, one that agrees with it on the first
      // prefix and differs after.
      {"DifferingAtTheNinthByteAlone",
       [](auto n) {
         return among_random(n, [](std::mt19937& random) {
           return "PPPPPPPP" +
                  std::string(1, static_cast<char>('a' + random() % 26)) + "\n";
         });
       }},
      {"OneOtherTextAmongCopies",
       [](auto n) {
         std::size_t copies = 0;
         return among_random(n, [&](std::mt19937&) {
           return ++copies == 2 ? "Keywords, two\n" : "Keywords, one\n";
         });
       }},
      arranged_case("Ascending", order::ascending, 1, 14),
      {"AscendingStemsPartedAtTheNinthByte", ascending_stems},
      {"AscendingEachTwice",
       [](auto n) {
         return arranged(with_repeats(random_letters(n, 15), 2),
                         order::ascending);
       }},
      {"AscendingEachTwiceAfterEightSharedBytes",
       [](auto n) {
         return arranged(with_repeats(random_letters(n, 16, 8), 2),
                         order::ascending);
       }},
      {"AscendingWithTenPercentRepeats",
       [](auto n) {
         return arranged(with_repeats(random_letters(n, 1), 10),
                         order::ascending);
       }},
      arranged_case("AscendingWithOneInTwentyStray",
                    order::ascending_with_strays, 20, 18),
      arranged_case("AscendingWithOneInFiftyStray",
                    order::ascending_with_strays, 50, 17),
      arranged_case("AscendingWithOneInHundredStray",
                    order::ascending_with_strays, 100, 6),
      {"AscendingWithOneMovedToTheStart",
       [](auto n) { return ascending_with_one_moved(n, 0); }},
      {"AscendingWithOneMovedToTheEnd",
       [](auto n) { return ascending_with_one_moved(n, 1); }},
      arranged_case("TwoInterleaved", order::interleaved, 2, 19),
      arranged_case("FourInterleaved", order::interleaved, 4, 10),
      arranged_case("NineInterleaved", order::interleaved, 9, 10),
      {"TwoInterleavedOfFewDistinct",
       [](auto n) {
         return arranged(drawn_from(random_letters(20, 20), n, 21),
                         order::interleaved);
       }},
      // The shapes the merge is for: blocks of strays around the share at
      // which it gives up, lists dealt in turn up to past its piles, falls
      // around the length it turns, and ties in every kind of run.
      arranged_case("BlockAppendedAboveTheGiveUpShare", order::block_appended,
                    GIVE_UP_STRAY_SHARE - 1, 40),
      arranged_case("BlockAppendedAtTheGiveUpShare", order::block_appended,
                    GIVE_UP_STRAY_SHARE, 41),
      arranged_case("BlockAppendedBelowTheGiveUpShare", order::block_appended,
                    GIVE_UP_STRAY_SHARE + 1, 42),
      arranged_case("SmallBlockAppended", order::block_appended, 20, 43),
      arranged_case("BlockPrependedAtTheGiveUpShare", order::block_prepended,
                    GIVE_UP_STRAY_SHARE, 44),
      arranged_case("SmallBlockPrepended", order::block_prepended, 20, 45),
      arranged_case("BlockInsertedBelowTheGiveUpShare", order::block_inserted,
                    GIVE_UP_STRAY_SHARE + 1, 46),
      arranged_case("SmallBlockInserted", order::block_inserted, 20, 47),
      arranged_case("ThreeInterleaved", order::interleaved, 3, 48),
      arranged_case("EightInterleaved", order::interleaved, 8, 49),
      arranged_case("InterleavedOneBelowThePiles", order::interleaved,
                    MERGE_PILES - 1, 50),
      arranged_case("InterleavedAsManyAsThePiles", order::interleaved,
                    MERGE_PILES, 51),
      arranged_case("InterleavedOneAboveThePiles", order::interleaved,
                    MERGE_PILES + 1, 52),
      arranged_case("TwoInRandomTurn", order::interleaved_in_random_turn, 2,
                    53),
      arranged_case("FiveInRandomTurn", order::interleaved_in_random_turn, 5,
                    54),
      arranged_case("AsManyInRandomTurnAsThePiles",
                    order::interleaved_in_random_turn, MERGE_PILES, 55),
      arranged_case("FallingRunsJustShorterThanTurned", order::falling_runs,
                    TURNED_FALL_LEAST_KEYS - 1, 56),
      arranged_case("FallingRunsAsLongAsTurned", order::falling_runs,
                    TURNED_FALL_LEAST_KEYS, 57),
      arranged_case("FallingRunsJustLongerThanTurned", order::falling_runs,
                    TURNED_FALL_LEAST_KEYS + 1, 58),
      arranged_case("Valley", order::valley, 1, 59),
      {"ValleyOfFewDistinctAfterEightSharedBytes",
       [](auto n) {
         return arranged(drawn_from(random_letters(40, 60, 8), n, 61),
                         order::valley);
       }},
      {"DescendingEachTwice",
       [](auto n) {
         return arranged(with_repeats(random_letters(n, 62), 2),
                         order::descending);
       }},
      {"BlockAppendedOfFewDistinct",
       [](auto n) {
         return arranged(drawn_from(random_letters(50, 63), n, 64),
                         order::block_appended, 10);
       }},
      {"EightInterleavedOfFewDistinct",
       [](auto n) {
         return arranged(drawn_from(random_letters(30, 65), n, 66),
                         order::interleaved, 8);
       }},
      {"FallingRunsOfFewDistinctAsLongAsTurned",
       [](auto n) {
         return arranged(drawn_from(random_letters(20, 67), n, 68),
                         order::falling_runs, TURNED_FALL_LEAST_KEYS);
       }},
      {"AscendingWithStraysOfFewDistinct",
       [](auto n) {
         return arranged(drawn_from(random_letters(200, 69), n, 70),
                         order::ascending_with_strays, 30);
       }},
      arranged_case("RisingRunsOfFifty", order::rising_runs, 50, 5),
      {"FallingRunsOfHundredOfFewDistinct",
       [](auto n) {
         return arranged(drawn_from(random_letters(300, 24), n, 25),
                         order::falling_runs, 100);
       }},
      arranged_case("OrganPipe", order::organ_pipe, 1, 22),
      {"OrganPipeOfFewDistinctAfterFortySharedBytes",
       [](auto n) {
         return arranged(drawn_from(random_letters(300, 29, 40), n, 30),
                         order::organ_pipe);
       }},
      arranged_case("Descending", order::descending, 1, 23),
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

const std::vector<order> ALL_ORDERS = {order::ascending,
                                       order::descending,
                                       order::random,
                                       order::interleaved,
                                       order::organ_pipe,
                                       order::rising_runs,
                                       order::falling_runs,
                                       order::ascending_with_strays,
                                       order::block_appended,
                                       order::block_prepended,
                                       order::block_inserted,
                                       order::valley,
                                       order::interleaved_in_random_turn};
const std::vector<tail_kind> ALL_TAILS = {
    tail_kind::letters,   tail_kind::bytes,       tail_kind::prefixes,
    tail_kind::few_kinds, tail_kind::two_letters, tail_kind::few_kinds_alike};
const std::vector<std::size_t> PARTS = {2, 3, 5, 16, 33};

// Groups of a few thousand texts or more are checked in few shapes.
constexpr std::size_t SMALL_THRESHOLD = 64;
constexpr std::size_t LARGE_GROUP = 4096;

// `groups` groups of each size one below, at and one above each threshold
// from `least` up to LARGE_GROUP.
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

// The parts no family below varies, each value in turn.
std::vector<keyword_set_shape> varied_otherwise(
    std::vector<keyword_set_shape> shapes) {
  shapes = in_turn(shapes, &keyword_set_shape::kin_stems, {false, true});
  shapes =
      in_turn(shapes, &keyword_set_shape::mingled, {false, false, false, true});
  shapes = in_turn(shapes, &keyword_set_shape::order_part, PARTS);
  return seeded(shapes);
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
                 around_thresholds(3, 32, 64));
  shapes = times(shapes, &keyword_set_shape::tail_order, ALL_ORDERS);
  shapes = in_turn(shapes, &keyword_set_shape::group_order, ALL_ORDERS);
  shapes = in_turn(shapes, &keyword_set_shape::tails, ALL_TAILS);
  families.push_back({"StemsAtEveryBoundary", varied_otherwise(shapes)});

  // One group and three, of each size around each threshold, on stems that
  // end before, at and after the first and later boundaries.
  for (std::size_t threshold : SIZE_THRESHOLDS) {
    if (threshold > LARGE_GROUP) continue;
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
    // Groups larger than the small thresholds take the orders in turn, not
    // each of them, so that their families cost about what the others do.
    shapes = threshold <= SMALL_THRESHOLD
                 ? times(shapes, &keyword_set_shape::tail_order, ALL_ORDERS)
                 : in_turn(shapes, &keyword_set_shape::tail_order, ALL_ORDERS);
    shapes = in_turn(shapes, &keyword_set_shape::group_order, ALL_ORDERS);
    shapes = in_turn(shapes, &keyword_set_shape::tails, ALL_TAILS);
    shapes = in_turn(shapes, &keyword_set_shape::repeat_every, {0, 0, 0, 7});
    families.push_back(
        {"Around" + std::to_string(threshold), varied_otherwise(shapes)});
  }

  // The large groups, in few shapes: random tails, tails that are prefixes
  // of one another, and few distinct ones, with and without a shared stem.
  shapes = {keyword_set_shape{}};
  shapes = times(shapes, &keyword_set_shape::group_sizes,
                 around_thresholds(1, LARGE_GROUP + 1, SIZE_MAX));
  shapes =
      times(shapes, &keyword_set_shape::tails,
            {tail_kind::letters, tail_kind::prefixes, tail_kind::few_kinds});
  shapes = in_turn(shapes, &keyword_set_shape::stem_length,
                   std::vector<std::size_t>{0, 9});
  shapes = in_turn(shapes, &keyword_set_shape::distinct_tails,
                   std::vector<std::size_t>{256});
  families.push_back({"LargeGroups", seeded(shapes)});

  // Many groups of few texts each, in every order of the groups.
  shapes = {keyword_set_shape{}};
  shapes = times(shapes, &keyword_set_shape::stem_length, {8, 16, 24, 40, 56});
  shapes = times(
      shapes, &keyword_set_shape::group_sizes,
      {std::vector<std::size_t>(10, 1), std::vector<std::size_t>(40, 3),
       std::vector<std::size_t>(200, 3), std::vector<std::size_t>(40, 33)});
  shapes = times(shapes, &keyword_set_shape::group_order, ALL_ORDERS);
  shapes = in_turn(shapes, &keyword_set_shape::tail_order, ALL_ORDERS);
  shapes = in_turn(shapes, &keyword_set_shape::tails, ALL_TAILS);
  families.push_back({"ManyGroups", varied_otherwise(shapes)});

  // Groups of few distinct tails, around the most distinct prefixes that a
  // group may have to be distributed by whole prefixes.
  shapes = {keyword_set_shape{}};
  shapes = times(shapes, &keyword_set_shape::tails,
                 {tail_kind::few_kinds, tail_kind::few_kinds_alike});
  shapes = times(shapes, &keyword_set_shape::distinct_tails,
                 {1, 2, 3, 255, 256, 257});
  shapes = times(shapes, &keyword_set_shape::group_sizes,
                 around_thresholds(1, 1024, 1024));
  shapes = times(shapes, &keyword_set_shape::stem_length, {0, 8, 9, 16, 57});
  shapes = in_turn(shapes, &keyword_set_shape::tail_order, ALL_ORDERS);
  families.push_back({"FewDistinctTails", varied_otherwise(shapes)});

  // Texts that are prefixes of one another, behind every stem.
  shapes = {keyword_set_shape{}};
  shapes = in_turn(shapes, &keyword_set_shape::tails, {tail_kind::prefixes});
  shapes = times(shapes, &keyword_set_shape::stem_length, boundaries);
  shapes = times(shapes, &keyword_set_shape::group_sizes,
                 {std::vector<std::size_t>{33}, std::vector<std::size_t>(2, 65),
                  std::vector<std::size_t>{300}});
  shapes = times(shapes, &keyword_set_shape::tail_order, ALL_ORDERS);
  shapes = in_turn(shapes, &keyword_set_shape::tail_length,
                   std::vector<std::size_t>{62, 20, 8, 9});
  families.push_back({"PrefixTails", varied_otherwise(shapes)});

  // Ascending with strays, at about the share of keys that the piles may set
  // aside (each stray sets two aside).
  shapes = {keyword_set_shape{}};
  shapes = in_turn(shapes, &keyword_set_shape::tail_order,
                   {order::ascending_with_strays});
  shapes = in_turn(shapes, &keyword_set_shape::group_order, {order::ascending});
  shapes = times(shapes, &keyword_set_shape::order_part,
                 {8, 15, 16, 17, 31, 32, 33, 64});
  shapes = times(shapes, &keyword_set_shape::stem_length, {0, 8, 9, 40});
  shapes =
      times(shapes, &keyword_set_shape::group_sizes,
            {std::vector<std::size_t>{1000}, std::vector<std::size_t>(3, 300)});
  families.push_back({"StraysAroundTheSetAsideShare", seeded(shapes)});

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
  shapes = in_turn(shapes, &keyword_set_shape::tail_order, ALL_ORDERS);
  shapes = in_turn(shapes, &keyword_set_shape::tails, ALL_TAILS);
  families.push_back({"CutsRepeatsAndLastLines", varied_otherwise(shapes)});
  return families;
}

std::string letters(std::size_t count, std::mt19937& random) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += static_cast<char>('a' + random() % 26);
  }
  return text;
}

// Sorted words, then URLs made of words in random order.
std::vector<std::string> urls_after_sorted_words(std::size_t count) {
  std::mt19937 random(3);
  std::vector<std::string> words(3000);
  for (std::string& word : words) word = letters(3 + random() % 10, random);
  std::vector<std::string> lines;
  lines.reserve(words.size() + count);
  for (const std::string& word : words) lines.push_back(word + "\n");
  lines = arranged(lines, order::ascending);
  std::vector<std::string> urls;
  urls.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    urls.push_back("https://example.org/" + words[random() % words.size()] +
                   "\n");
  }
  urls = arranged(urls, order::random, 1, 4);
  lines.insert(lines.end(), urls.begin(), urls.end());
  return lines;
}

// One text, then numbered keywords counting down.
std::vector<std::string> counting_down_after(std::size_t from) {
  std::vector<std::string> lines = {"apple\n"};
  for (std::size_t i = from; i >= 1; --i) {
    lines.push_back("keyword_" + std::to_string(i) + "\n");
  }
  return lines;
}

std::vector<std::string> two_stems_one_after_the_other() {
  std::mt19937 random(41);
  std::vector<std::string> lines;
  for (const char* stem : {"prefix_a", "prefix_b"}) {
    for (int i = 0; i < 40; ++i) {
      lines.push_back(stem + letters(6, random) + "\n");
    }
  }
  return lines;
}

// a, aa, ... up to `longest` a's, and again, `count` lines in all.
std::vector<std::string> one_letter_cycle(std::size_t count,
                                          std::size_t longest) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    lines.push_back(std::string(1 + i % longest, 'a') + "\n");
  }
  return lines;
}

// Two texts under every byte a line may hold but the least, at every depth
// a slot has room for, below a path of that least byte, in random order:
// the radix sort takes the least byte's group first, so the groups of two
// under all the others wait at once, about as many as there are texts
// halved, which is as many as its stack has room for.
std::vector<std::string> two_under_every_byte_at_every_depth() {
  std::vector<std::string> texts;
  for (std::size_t depth = 0; depth + 3 < SLOT_SIZE; ++depth) {
    const std::string path(depth, '\x01');
    for (int byte = 2; byte < 256; ++byte) {
      if (byte == '\n' || byte == '\r' || byte == 0x1a || byte == '#') continue;
      for (const char last : {'a', 'b'}) {
        texts.push_back(path + static_cast<char>(byte) + last + '\n');
      }
    }
  }
  return arranged(texts, order::random, 1, 71);
}

std::vector<named_set> make_named_sets() {
  keyword_set_shape three_stems;
  three_stems.stem_length = 40;
  three_stems.group_sizes = {100, 100, 100};
  three_stems.group_order = order::descending;
  three_stems.tails = tail_kind::bytes;
  three_stems.tail_length = 14;
  three_stems.seed = 5;
  return {
      {"FortyUrlsAfterSortedWords", [] { return urls_after_sorted_words(40); }},
      {"FourHundredUrlsAfterSortedWords",
       [] { return urls_after_sorted_words(400); }},
      {"FortyKeywordsCountingDownAfterOne",
       [] { return counting_down_after(40); }},
      {"HundredKeywordsCountingDownAfterOne",
       [] { return counting_down_after(100); }},
      {"FortyOnEachOfTwoStemsOneAfterTheOther", two_stems_one_after_the_other},
      {"HundredOnEachOfThreeFortyByteStemsDescending",
       [three_stems] { return keyword_set(three_stems); }},
      {"OneLetterCycleToSixtyTwo", [] { return one_letter_cycle(1000, 62); }},
      {"TwoUnderEveryByteAtEveryDepth", two_under_every_byte_at_every_depth},
  };
}

}  // namespace

const std::vector<order_case>& order_cases() {
  static const std::vector<order_case> cases = make_order_cases();
  return cases;
}

const std::vector<shape_family>& shape_families() {
  static const std::vector<shape_family> families = make_shape_families();
  return families;
}

const std::vector<named_set>& named_sets() {
  static const std::vector<named_set> sets = make_named_sets();
  return sets;
}
