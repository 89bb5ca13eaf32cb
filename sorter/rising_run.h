// The first way the record sort's merge tries: the keys taken in file order
// into one rising run, and the keys that break it set apart as strays, at
// one comparison a key; for a sorted list that keywords were added to, at
// its top, at its end, anywhere, or that had some changed.
//
// In:    the record block, maybe offset by a start every text shares; the
//        `count` keys as make_keys makes them (sort_keys.h), and a scratch
//        array of `count` keys.
// Out:   on true, *piles reports one pile, the run, and its strays, laid
//        out as deal_onto_piles lays them out (pile_dealing.h): the run at
//        the scratch array's front in the order of the sorted list, the
//        strays at its back in no order, every key on one or the other
//        exactly once, clean, its prefix as make_keys made it. On false the
//        run gave up. The key array is only read, so it holds the keys as
//        make_keys made them either way.
// Owns:  nothing; both arrays are the caller's.
// Fails: nothing but giving up, which is not a failure.
//
// Each key, in file order, goes at the run's end where its text is not
// smaller than the last one's. A key smaller than the last but not smaller
// than the one before it takes the last one's place, which becomes a stray:
// a keyword put in above its place stands out that way. Any other key
// smaller than the last is a stray, and so is the last, which leaves the
// run: a run of keywords put in above their place is thus taken off again
// a key at a time, rather than blocking all that follow. The run is a
// subsequence of the file that rises, ties in file order, which are then
// turned to stand as the sorted list has them. Every stray is one of two
// keys out of order, so they are at most about twice the keys that would
// have to go for the rest to rise: a sorted list with one keyword put at
// its top has one stray, with keywords appended twice as many.
//
// It gives up where more than one key in GIVE_UP_STRAY_SHARE is a stray
// (run_gives_up): at the first stray past that share once
// GIVE_UP_LEAST_KEYS keys have been taken, so that a random file or lists
// dealt in turn cost it no more than those few keys, and else at the end.

#ifndef KEYSORT_RISING_RUN_H_
#define KEYSORT_RISING_RUN_H_

#include <cstddef>

#include "pile_dealing.h"
#include "sort_keys.h"

// Whether the run gives up with `strays` strays among `taken` keys, of
// `count` in all.
inline bool run_gives_up(std::size_t strays, std::size_t taken,
                         std::size_t count) {
  return strays * GIVE_UP_STRAY_SHARE > taken &&
         (taken >= GIVE_UP_LEAST_KEYS || taken == count);
}

bool take_rising_run(const char* record_block, std::size_t count,
                     const sort_key* keys, sort_key* scratch,
                     dealt_piles* piles);

#endif  // KEYSORT_RISING_RUN_H_
