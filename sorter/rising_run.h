// The first way the record sort's merge tries: the keys taken in file order
// into one rising run and strays, at one comparison a key, for a sorted list
// that keywords were added to or had some changed.
//
// In:    the record block, maybe offset by a start every text shares; the
//        `count` keys as make_keys makes them (sort_keys.h); a scratch
//        array of `count` keys.
// Out:   on true, *piles reports one pile, the run, and its strays, laid out
//        as deal_onto_piles lays them out (pile_dealing.h): the run at the
//        scratch's front in the order of the sorted list, the strays behind
//        it in no order, every key once, clean, its prefix as made. On false
//        the run gave up. The key array is only read.
// Owns:  nothing; both arrays are the caller's.
// Fails: nothing but giving up, which is not a failure.
//
// A key not smaller than the run's last goes at its end. A key smaller
// than the last but not than the one before takes the last one's place,
// and the last is a stray: a keyword put in above its place. Any other key
// is a stray, and the last with it, so that keywords put in above their
// place in a row leave the run one by one rather than block all after
// them. Each key found below the run's last thus makes one stray or two.
// The run keeps equal texts in file order, and turns each such run at the
// end to stand as the sorted list has them.
//
// It gives up past one stray in GIVE_UP_ONE_STRAY_IN (run_gives_up): at a
// stray once GIVE_UP_LEAST_KEYS keys are taken, so that a random file costs
// it no more than those, or at the end.

#ifndef KEYSORT_RISING_RUN_H_
#define KEYSORT_RISING_RUN_H_

#include <cstddef>

#include "pile_dealing.h"
#include "sort_keys.h"

// Whether the run gives up with `strays` strays among `taken` keys, of
// `count` in all.
inline bool run_gives_up(std::size_t strays, std::size_t taken,
                         std::size_t count) {
  return strays * GIVE_UP_ONE_STRAY_IN > taken &&
         (taken >= GIVE_UP_LEAST_KEYS || taken == count);
}

bool take_rising_run(const char* record_block, std::size_t count,
                     const sort_key* keys, sort_key* scratch,
                     dealt_piles* piles);

#endif  // KEYSORT_RISING_RUN_H_
