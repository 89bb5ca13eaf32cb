// Sets of keyword lines for the tests of the record sort, the tree builder
// and the whole pipeline, and for the structure-aware fuzz target: generated
// from fixed seeds, from parts that combine, and the record block and the
// keywords file they make.
//
// In:    counts, seeds and shapes; nothing is read from outside.
// Out:   each generator returns the contents of record slots, the same ones
//        for the same arguments: at most SLOT_SIZE - 1 bytes each, and a NUL
//        inside one cuts its text short while the bytes after it stay in its
//        slot, as the rest of a line cut by a NUL does. record_block_of lays
//        them out one per SLOT_SIZE-byte slot; keywords_file_of joins them
//        into a file. The lines of keyword_set and of the named sets are
//        moreover kept lines of a file, which reads back into
//        exactly their record block: each ends with its line feed but maybe
//        the last, and none is empty, starts with '#' or holds a CR or a 0x1A
//        byte (which a Windows text stream would change). The other
//        generators make texts for the record block alone: some lack their
//        line feed, some hold one inside.
// Owns:  everything returned is a value.
// Fails: nothing; a shape asks for no more than fits, and what does not fit
//        in a line (a stem and a tail over 62 bytes) is cut to fit.

#ifndef KEYSORT_TESTING_KEYWORD_SETS_H_
#define KEYSORT_TESTING_KEYWORD_SETS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "record_sort.h"

std::vector<char> record_block_of(const std::vector<std::string>& lines);
std::string keywords_file_of(const std::vector<std::string>& lines);

// Letters after a shared run of `shared` p's, then a line feed: of 1 to 20
// letters, or of exactly `length` when it is not 0.
std::vector<std::string> random_letters(std::size_t count, unsigned seed,
                                        std::size_t shared = 0,
                                        std::size_t length = 0);

// Up to `max_length` random bytes from 1 to 255, with a line feed or
// without, so that high bytes and short texts, with and without their line
// feed, meet in the comparisons.
std::vector<std::string> random_bytes(std::size_t count, unsigned seed,
                                      std::size_t max_length);

// Few distinct texts, each cut short by a NUL after which every slot holds
// bytes of its own: equal as texts, different as slots.
std::vector<std::string> cut_by_nul(std::size_t count, unsigned seed);

// Runs of one letter, of every length from 0 to 62, each text a prefix of
// the longer ones, some with a line feed and some without.
std::vector<std::string> prefixes_of_one_another(std::size_t count,
                                                 unsigned seed);

// `count` texts drawn at random from `pool`, so that most come many times.
std::vector<std::string> drawn_from(const std::vector<std::string>& pool,
                                    std::size_t count, unsigned seed);

// The texts with every `every`-th one made a copy of the one before it.
std::vector<std::string> with_repeats(std::vector<std::string> texts,
                                      std::size_t every);

// The orders a set is arranged in, each of the ranks of its texts in
// ascending order. `part` is how many sequences are interleaved, how long a
// run is, or how far apart the strays are.
enum class order {
  ascending,
  descending,
  random,
  // `part` ascending sequences of random ranks, taken in turn.
  interleaved,
  // The odd ranks rising, then the even ranks falling.
  organ_pipe,
  // Runs of `part` random ranks, each rising, or each falling.
  rising_runs,
  falling_runs,
  // Ascending, but every `part`-th place holds a rank from another of them.
  ascending_with_strays,
  // Ascending, but one rank in `part` taken out and put back, shuffled, as
  // one block at the end, at the start, or in the middle.
  block_appended,
  block_prepended,
  block_inserted,
  // The even ranks falling, then the odd ranks rising.
  valley,
  // `part` ascending sequences of random ranks, each next rank taken from
  // one drawn at random.
  interleaved_in_random_turn,
};
inline constexpr std::size_t ORDER_KINDS = 13;

// The ranks from 0 to count - 1 in the order `how`.
std::vector<std::size_t> arrangement(std::size_t count, order how,
                                     std::size_t part, std::mt19937& random);

// The texts in the order `how` of their ascending order.
std::vector<std::string> arranged(std::vector<std::string> texts, order how,
                                  std::size_t part = 2, unsigned seed = 1);

// What the texts of a group add to its stem.
enum class tail_kind {
  letters,    // random letters, 1 to tail_length of them
  bytes,      // random bytes of the whole range, 0 to tail_length of them
  prefixes,   // the starts of one random word of tail_length letters
  few_kinds,  // drawn from `distinct_tails` random letter tails
  // As letters, of two letters that differ in their lowest bit alone, so
  // that texts part at that bit and agree long before it.
  two_letters,
  // As few_kinds, but three kinds in four start with the same letter, so
  // that most of a group agrees at the start of its tails and the rest not.
  few_kinds_alike,
};
inline constexpr std::size_t TAIL_KINDS = 6;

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
  std::size_t order_part = 2;
  tail_kind tails = tail_kind::letters;
  std::size_t tail_length = 20;
  std::size_t distinct_tails = 4;
  // Every n-th record of a group repeats the one before it, ahead of the
  // arrangement; every n-th record of the whole set has one of its bytes
  // before the line feed made a NUL. 0 is never.
  std::size_t repeat_every = 0;
  std::size_t nul_cut_every = 0;
  bool last_without_line_feed = false;
  std::uint32_t seed = 1;
};

std::vector<std::string> keyword_set(const keyword_set_shape& shape);

// The shape in a few words, for the trace of a failure.
std::string describe(const keyword_set_shape& shape);

// The sizes at which the code parts a group from a larger one: the tree
// builder's window of recent places (4, which it keeps to itself), and the
// record sort's (record_sort.h): its piles, the keys at a pile's end that a
// key may set aside, the groups sorted by insertion, the length of a
// turned fall, the most distinct prefixes and the least keys of a group
// distributed by whole prefixes, which is also the least keys dealt before
// the merge gives up; and 65,536, a group large enough that any pass meant
// for large groups would take it. A size added to the code belongs here;
// the tables and the sweep test groups of one less, as many and one more.
inline constexpr std::size_t SIZE_THRESHOLDS[] = {4,
                                                  INSERTION_SORT_MOST,
                                                  TURNED_FALL_LEAST_KEYS,
                                                  VALUE_GROUP_MOST_VALUES,
                                                  VALUE_GROUP_LEAST_KEYS,
                                                  65536};
// Sizes that the list holds once because they are equal now; should one
// change, it goes into the list on its own.
static_assert(MERGE_PILES == 4 && PILE_END_KEYS == 4 &&
              GIVE_UP_LEAST_KEYS == VALUE_GROUP_LEAST_KEYS);

// Stem lengths at and around every eight-byte boundary a line can reach.
inline constexpr std::size_t BOUNDARY_STEMS[] = {
    0,  1,  7,  8,  9,  15, 16, 17, 23, 24, 25, 31, 32,
    33, 39, 40, 41, 47, 48, 49, 55, 56, 57, 61, 62};

// Where a drawn shape's parameters come from: each call returns a number
// below `bound`, which is at least 1.
using shape_draws = std::function<std::size_t(std::size_t bound)>;

// A shape of at most `max_records` records, each parameter drawn in turn,
// mostly from values near the thresholds and boundaries above; draws of 0
// throughout give a small plain shape.
keyword_set_shape drawn_shape(const shape_draws& draw, std::size_t max_records);

// Draws taken from bytes, as the fuzz target gets them: one byte for a
// bound up to 256, two for one up to 65,536, four for a larger one, and 0
// once the bytes run out. Each draw moves `bytes` past what it took.
struct byte_draws {
  const std::uint8_t* data;
  std::size_t size;
};

std::size_t draw_from(byte_draws& bytes, std::size_t bound);

// `count` keywords, keyword(n) for each n from 0 to count - 1, in an order
// far from sorted: the i-th is keyword(i * 7919 % count), each n once while
// `count` is no multiple of that prime.
std::vector<std::string> scrambled_keywords(
    std::size_t count, const std::function<std::string(std::size_t)>& keyword);

// The tables of sets that the tests of the record sort, the tree builder
// and the pipeline share (keyword_set_cases.cc).
//
// order_cases: one family of texts in one order each, for any count.
// shape_families: keyword set shapes that vary one part or a few over every
// value that matters, each family small enough to check in seconds.
// named_sets: files of their own, each of a kind that once sorted wrongly.

struct order_case {
  const char* name;
  std::function<std::vector<std::string>(std::size_t count)> lines;
};

struct shape_family {
  std::string name;
  std::vector<keyword_set_shape> shapes;
};

struct named_set {
  const char* name;
  std::function<std::vector<std::string>()> lines;
};

inline void PrintTo(const order_case& order, std::ostream* out) {
  *out << order.name;
}
inline void PrintTo(const shape_family& family, std::ostream* out) {
  *out << family.name;
}
inline void PrintTo(const named_set& set, std::ostream* out) {
  *out << set.name;
}

const std::vector<order_case>& order_cases();
const std::vector<shape_family>& shape_families();
const std::vector<named_set>& named_sets();

#endif  // KEYSORT_TESTING_KEYWORD_SETS_H_
