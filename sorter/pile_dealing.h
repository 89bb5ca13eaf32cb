// The dealing of the record sort's merge: the keys dealt in file order onto
// a few rising piles, each then in the order of the sorted list, and the
// keys that fit none set apart as strays; or the dealing given up where the
// file shows too little order for it to pay.
//
// In:    the record block, maybe offset by a start every text shares; the
//        `count` keys as make_keys makes them (sort_keys.h), and a scratch
//        array of `count` keys.
// Out:   on true, *piles says how many piles were opened and how many keys
//        each holds, and the scratch array holds them pile after pile from
//        its front, in the order they were opened, each pile in the order
//        of the sorted list, its indices clean; the `strays` keys that went
//        on no pile stand at the back of the scratch array, clean, in no
//        order. Every key given is on one pile or a stray, exactly once,
//        its prefix as make_keys made it. The key array holds nothing of
//        use.
//        On false the dealing gave up: the key array holds the keys again
//        as make_keys makes them.
// Owns:  nothing; both arrays are the caller's.
// Fails: nothing but giving up, which is not a failure.
//
// Bounded patience piles: each key is dealt onto one of at most
// MERGE_PILES rising piles, the one whose last text is the greatest not
// greater than its own: the first that fits, taking the piles from the
// greatest last text down, as patience sorting takes its piles in turn.
// Where a key fits no open pile and starts a run that falls, counted from
// that key on, for TURNED_FALL_LEAST_KEYS keys or more, the run is turned
// around before it is dealt, so that descending and organ-pipe files rise;
// the keys of a fall that went onto piles before it count for nothing. A
// key that fits no pile takes up to PILE_END_KEYS - 1 keys that block it
// off the end of a recent pile, as strays, and goes there instead; what
// fits nowhere is a stray. Each key costs a few comparisons where the runs
// fit the piles. The dealing gives up at a key that fits no open pile,
// where by then GIVE_UP_LEAST_KEYS keys or more have been dealt and more
// than one in GIVE_UP_STRAY_SHARE of them is a stray: on a random file at
// the first key of them, on a file that turns random later after that
// much work. A file of fewer keys is never given up on, and a file whose
// strays came before that many keys and whose later keys all fit is dealt
// to the end, however many strays it has.
//
// Rules a change here must keep:
// - While it deals, the dealing notes in the spare top bits of each key's
//   index (sort_keys.h) the pile the key went to, or STRAY, and a mark for
//   a key whose text equals that of the key before it on its pile; the
//   field's width is taken from MERGE_PILES, and the static_assert below
//   says it fits. Every index is clean again before the keys are handed on.
// - The dealing's state keeps the open piles in order of their last texts,
//   from the greatest down, and the prefixes of those last keys beside
//   them in that order; pile_dealing.cc states both with the state, and
//   every step that puts a key on a pile keeps them. A pile never loses
//   its first key, which carries no tie mark (checked in checked builds).
// - Keys move in the key array only where a fall is turned, and the turn
//   notes the lowest place it moved, from which a give-up makes the keys
//   again; a new step that moves keys must note its lowest place the same
//   way.
// - A threshold added here is added to testing/code_thresholds.h too, from
//   which the tests take the sizes around every threshold.

#ifndef KEYSORT_PILE_DEALING_H_
#define KEYSORT_PILE_DEALING_H_

#include <bit>
#include <cstddef>

#include "sort_keys.h"

// The piles. Each more costs every key dealt a comparison, and with more
// than four the merge no longer beat the radix sort on lists dealt in turn.
inline constexpr std::size_t MERGE_PILES = 4;
// A key that fits no pile may take up to PILE_END_KEYS - 1 keys off the
// end of one, as strays, to go there instead.
inline constexpr std::size_t PILE_END_KEYS = 4;
// A run of records that falls in file order this long, from a key that
// fits no open pile on, is turned around before it is dealt; shorter falls
// are dealt as they are.
inline constexpr std::size_t TURNED_FALL_LEAST_KEYS = 64;
// The dealing gives up, at a key that fits no open pile, once more than
// one key in GIVE_UP_STRAY_SHARE is a stray, from GIVE_UP_LEAST_KEYS keys
// dealt on (a round share, not tuned: a sorted file with a twentieth
// appended has a twentieth strays).
inline constexpr std::size_t GIVE_UP_STRAY_SHARE = 4;
inline constexpr std::size_t GIVE_UP_LEAST_KEYS = 1024;

// The pile field of an index holds a pile or STRAY, MERGE_PILES itself;
// the tie mark is the bit above it. Both lie in the spare bits.
inline constexpr unsigned PILE_FIELD_BITS =
    static_cast<unsigned>(std::bit_width(MERGE_PILES));
static_assert(PILE_FIELD_BITS + 1 <= INDEX_SPARE_BITS,
              "the pile field and the tie mark fit in the spare index bits");
// The piles that took the last PILE_END_KEYS - 1 keys are the ones a key
// that fits no pile looks at; opening every pile names each of them once,
// so that, once all are open, those looked at are open piles alone.
static_assert(PILE_END_KEYS - 1 <= MERGE_PILES,
              "the recent piles are open piles once all are open");

// Whether the dealing gives up with `strays` strays among `dealt` keys.
inline bool gives_up(std::size_t strays, std::size_t dealt) {
  return strays * GIVE_UP_STRAY_SHARE > dealt && dealt >= GIVE_UP_LEAST_KEYS;
}

// What the dealing did.
// A dealing to the end has opened one pile or more, as its first key opens
// one; its piles are counted in the order they were opened, which is the
// order they lie in the scratch array.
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
