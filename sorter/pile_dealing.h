// The dealing of the record sort's merge: the keys dealt in file order onto
// at most MERGE_PILES rising piles, the keys that fit none set apart as
// strays; or given up where the file shows too little order for it.
//
// In:    the record block, maybe offset by a start every text shares; the
//        `count` keys as make_keys makes them (sort_keys.h); a scratch
//        array of `count` keys.
// Out:   on true, *piles says how many piles were opened and how many keys
//        each holds. The scratch holds the piles one after another from its
//        front, in the order opened, each in the order of the sorted list,
//        and behind them the strays, in no order: every key once, clean,
//        its prefix as made. The key array holds nothing of use.
//        On false the dealing gave up, and the key array holds the keys as
//        make_keys makes them.
// Owns:  nothing; both arrays are the caller's.
// Fails: nothing but giving up, which is not a failure.
//
// A key goes onto the first open pile whose last text is not greater than
// its own, the piles taken from the greatest last text down (first fit, as
// in patience sorting). A key that fits none and starts a fall of
// TURNED_FALL_LEAST_KEYS keys or more turns that fall around first. A key
// that still fits none opens a pile, or takes up to KEYS_KEPT_AT_PILE_END - 1
// keys off the end of a recent pile as strays and goes there, or is a stray.
// The dealing gives up only at a key that fits no pile (gives_up).
//
// Rules a change here must keep:
// - Only the dealing writes the spare index bits (sort_keys.h): the pile a
//   key went to, or STRAY, and a tie mark; every index is clean again when
//   the keys are handed on. A stray carries no tie mark, as the strays are
//   gathered as the keys of one more pile, whose first has none.
// - The open piles stay in order of their last texts, greatest first, with
//   the prefixes of their last keys beside them (pile_dealing.cc).
// - A pile never loses its first key, which carries no tie mark (checked
//   in checked builds, where the piles are gathered).
// - Only a turned fall moves keys in the key array, and only keys not yet
//   dealt, as the piles' ends name the keys dealt by their places; it
//   lowers the lowest place moved, from which a give-up makes the keys
//   again. Any new step that moves keys must do the same.
// - A threshold added here goes into testing/code_thresholds.h too.

#ifndef KEYSORT_PILE_DEALING_H_
#define KEYSORT_PILE_DEALING_H_

#include <bit>
#include <cstddef>

#include "sort_keys.h"

// The piles. Each more costs a comparison to each key that scans that far;
// eight and sixteen were measured to cost more than the radix sort saves
// on lists dealt in turn (doc/DEVELOPMENT.md).
inline constexpr std::size_t MERGE_PILES = 4;
// A key that fits no pile may take up to KEYS_KEPT_AT_PILE_END - 1 keys off the
// end of one, as strays, to go there instead.
inline constexpr std::size_t KEYS_KEPT_AT_PILE_END = 4;
// A run of records that falls in file order this long, from a key that
// fits no open pile on, is turned around before it is dealt; shorter falls
// are dealt as they are.
inline constexpr std::size_t TURNED_FALL_LEAST_KEYS = 64;
// The dealing gives up, at a key that fits no open pile, once more than
// one key in GIVE_UP_ONE_STRAY_IN is a stray, from GIVE_UP_LEAST_KEYS keys
// dealt on: on a random file mostly at the first key counted. A round
// share, not tuned: a sorted file with a twentieth appended has a
// twentieth strays. A smaller file is never given up on.
inline constexpr std::size_t GIVE_UP_ONE_STRAY_IN = 4;
inline constexpr std::size_t GIVE_UP_LEAST_KEYS = 1024;

// The pile field of an index holds a pile or STRAY, MERGE_PILES itself;
// the tie mark is the bit above it. Both lie in the spare bits.
inline constexpr unsigned PILE_FIELD_BITS =
    static_cast<unsigned>(std::bit_width(MERGE_PILES));
static_assert(PILE_FIELD_BITS + 1 <= INDEX_SPARE_BITS,
              "the pile field and the tie mark fit in the spare index bits");
// The piles that took the last KEYS_KEPT_AT_PILE_END - 1 keys are the ones a
// key that fits no pile looks at; opening every pile names each of them once,
// so that, once all are open, those looked at are open piles alone.
static_assert(KEYS_KEPT_AT_PILE_END - 1 <= MERGE_PILES,
              "the recent piles are open piles once all are open");

// Whether the dealing gives up with `strays` strays among `dealt` keys.
inline bool gives_up(std::size_t strays, std::size_t dealt) {
  return strays * GIVE_UP_ONE_STRAY_IN > dealt && dealt >= GIVE_UP_LEAST_KEYS;
}

// What the dealing did, or the rising run (rising_run.h), which reports
// its run as one pile. A dealing to the end has opened one pile or more, as
// its first key opens one; its piles are counted in the order they were
// opened, which is the order they lie in the scratch array.
struct dealt_piles {
  std::size_t open;                // piles opened, 1 to MERGE_PILES
  std::size_t sizes[MERGE_PILES];  // keys on each open pile
  std::size_t strays;
  // A report for the tests alone: the keys dealt when it gave up, 0 where
  // it did not.
  std::size_t gave_up_at;
};

bool deal_onto_piles(const char* record_block, std::size_t count,
                     sort_key* keys, sort_key* scratch, dealt_piles* piles);

#endif  // KEYSORT_PILE_DEALING_H_
