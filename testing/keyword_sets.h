// The one generator of keyword sets for the tests of the record sort, the
// tree builder and the whole pipeline, and for the structure-aware fuzz
// target: a set is described by its shape, a value made of parts that
// combine (stems, groups, tails, orders, repeats, NUL cuts, missing line
// feeds), and made from it with a seed of its own; and the record block and
// the keywords file that a set makes.
//
// In:    shapes; nothing is read from outside.
// Out:   keyword_set returns the contents of record slots, the same ones for
//        the same shape: at most SLOT_SIZE - 1 bytes each, and a NUL inside
//        one cuts its text short while the bytes after it stay in its slot,
//        as the rest of a line cut by a NUL does. record_block_of lays them
//        out one per SLOT_SIZE-byte slot, zeros after each NUL and in the
//        block's tail (record_block.h); keywords_file_of joins them into a
//        file, each line's line feed written as `line_end`. Unless the shape
//        asks for tails of any_bytes or for lines without their line feed, the
//        lines are moreover kept lines of a file, which reads back into exactly
//        their record block: each ends with its line feed but maybe the last,
//        and none is empty, starts with '#' or holds a CR or a 0x1A byte (which
//        a Windows text stream would change).
// Owns:  everything returned is a value.
// Fails: nothing; a shape asks for no more than fits, and what does not fit
//        in a line (a stem and a tail over 62 bytes) is cut to fit.

#ifndef KEYSORT_TESTING_KEYWORD_SETS_H_
#define KEYSORT_TESTING_KEYWORD_SETS_H_

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "record_block.h"

std::vector<char> record_block_of(const std::vector<std::string>& lines);
std::string keywords_file_of(const std::vector<std::string>& lines,
                             std::string_view line_end = "\n");

// `count` random lower-case letters: the one source of random letters for
// the generator and the tests that make texts of their own.
std::string letters(std::size_t count, std::mt19937& random);

// The orders the texts of a group, or the groups of a set, are arranged in,
// each of their ranks in ascending order. `part` is how many lists are
// dealt, how long a run is, how far apart the strays are, or the n of the
// share 1 in n that a block takes.
enum class order {
  ascending,
  descending,
  random,
  // `part` sorted lists of random ranks, dealt in turn, or each next record
  // from a list drawn at random.
  interleaved,
  dealt_in_random_turn,
  // The odd ranks rising, then the even ranks falling; and the reverse,
  // falling then rising.
  organ_pipe,
  falling_then_rising,
  // Runs of `part` random ranks, each rising, or each falling; or runs of 1
  // to 2 * `part` random ranks, each rising or falling at random.
  rising_runs,
  falling_runs,
  runs_both_ways,
  // Ascending, but every `part`-th place holds a rank from another of them.
  ascending_with_strays,
  // Ascending, with a block of one rank in `part` (one at least) taken out
  // and put back in random order after the rest, before it, or at a random
  // place among it.
  block_appended,
  block_prepended,
  block_inserted,
};

// Whether `value` is one of the orders, all of which this switch names: the
// compiler warns of a switch on an enum that leaves out one of its values,
// and the builds make that warning an error, so an order added above is
// added here, and so counted in ORDER_KINDS.
constexpr bool is_order(std::size_t value) {
  switch (static_cast<order>(value)) {
    case order::ascending:
    case order::descending:
    case order::random:
    case order::interleaved:
    case order::dealt_in_random_turn:
    case order::organ_pipe:
    case order::falling_then_rising:
    case order::rising_runs:
    case order::falling_runs:
    case order::runs_both_ways:
    case order::ascending_with_strays:
    case order::block_appended:
    case order::block_prepended:
    case order::block_inserted:
      return true;
  }
  return false;
}

// How many values an enum has from 0 on, by its `is_kind`.
constexpr std::size_t count_of_kinds(bool (*is_kind)(std::size_t)) {
  std::size_t count = 0;
  while (is_kind(count)) ++count;
  return count;
}

// The orders are the values 0 to ORDER_KINDS - 1, which the drawn shapes
// draw from.
inline constexpr std::size_t ORDER_KINDS = count_of_kinds(is_order);

// What the texts of a group add to its stem.
enum class tail_kind {
  letters,    // random letters, 1 to tail_length of them
  bytes,      // random bytes a kept line may hold, 0 to tail_length of them
  prefixes,   // the starts of one random word of tail_length letters
  few_kinds,  // drawn from `distinct_tails` random letter tails
  // As letters, of two letters that differ in their lowest bit alone, so
  // that texts part at that bit and agree long before it.
  two_letters,
  // As few_kinds, but three kinds in four start with the same letter, so
  // that most of a group agrees at the start of its tails and the rest not.
  few_kinds_alike,
  // Random bytes from 1 to 255, line feeds, CRs and '#' among them, for the
  // record block alone: the lines are no kept lines of a file.
  any_bytes,
  // Copies of one tail of letters, but the second of the group's tails,
  // which differs from it in its last letter alone.
  one_other,
  // A trie as deep as the room allows: at each depth a pair of tails under
  // each of `distinct_tails` bytes (at most 250), which part at the byte
  // after, and the deeper tails under the least byte of all, or the
  // greatest; each next `2 * distinct_tails` tails one depth deeper, the
  // depths starting again at the top where the room ends. A radix sort
  // then keeps a group of two waiting under every byte at every depth.
  trie_under_least,
  trie_under_greatest,
};

// As is_order, for the kinds of tails.
constexpr bool is_tail_kind(std::size_t value) {
  switch (static_cast<tail_kind>(value)) {
    case tail_kind::letters:
    case tail_kind::bytes:
    case tail_kind::prefixes:
    case tail_kind::few_kinds:
    case tail_kind::two_letters:
    case tail_kind::few_kinds_alike:
    case tail_kind::any_bytes:
    case tail_kind::one_other:
    case tail_kind::trie_under_least:
    case tail_kind::trie_under_greatest:
      return true;
  }
  return false;
}

inline constexpr std::size_t TAIL_KINDS = count_of_kinds(is_tail_kind);

// A keyword set from parts: groups of texts, each on a stem of its own.
struct keyword_set_shape {
  std::size_t stem_length = 0;  // bytes all texts of a group share, to 62
  // The stems of all groups agree on every byte but their last.
  bool kin_stems = false;
  std::vector<std::size_t> group_sizes = {100};
  // The groups in the order `group_order` of their stems, each whole, or
  // with their records taken in turn when `mingled`.
  order group_order = order::random;
  bool mingled = false;
  order tail_order = order::random;  // within each group
  std::size_t order_parameter = 2;
  tail_kind tails = tail_kind::letters;
  std::size_t tail_length = 20;
  std::size_t distinct_tails = 4;
  // Every n-th record of a group repeats the one before it, ahead of the
  // arrangement; after it, the records of a group come in runs of 1 to n
  // copies of the run's first. 0 is never.
  std::size_t repeat_every = 0;
  std::size_t repeat_runs_to = 0;
  // Every n-th record of the whole set has one of its bytes before the line
  // feed made a NUL, or lacks its line feed. 0 is never.
  std::size_t nul_cut_every = 0;
  std::size_t line_feed_dropped_every = 0;
  bool last_without_line_feed = false;
  std::uint32_t seed = 1;

  bool operator==(const keyword_set_shape&) const = default;
};

std::vector<std::string> keyword_set(const keyword_set_shape& shape);

// A long list: `count` texts of about 50 bytes in random order, far from any
// order the sort's piles take, for the tests that need a file of many reads
// or an output far larger than a pipe holds, of several output pieces once
// `count` is in the thousands.
keyword_set_shape long_list(std::size_t count);

// The lines of each shape in turn, one set after the other.
std::vector<std::string> keyword_set(
    const std::vector<keyword_set_shape>& parts);

// The shape in a few words, for the trace of a failure.
std::string describe(const keyword_set_shape& shape);

// Stem lengths at and around every eight-byte boundary a line can reach.
inline constexpr std::size_t BOUNDARY_STEMS[] = {
    0,  1,  7,  8,  9,  15, 16, 17, 23, 24, 25, 31, 32,
    33, 39, 40, 41, 47, 48, 49, 55, 56, 57, 61, 62};

// The longest text a line holds beside its line feed.
inline constexpr std::size_t LONGEST_TEXT = SLOT_SIZE - 2;

#endif  // KEYSORT_TESTING_KEYWORD_SETS_H_
