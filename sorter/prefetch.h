// prefetch(address) hints that the memory at `address` will be read soon.
// It changes nothing but timing, and never faults, whatever the address; on a
// compiler without such a hint it does nothing.

#ifndef KEYSORT_PREFETCH_H_
#define KEYSORT_PREFETCH_H_

#include <cstddef>

// How many records ahead a walk that visits them in sorted order, that is
// anywhere in the record block, fetches the next ones. A fetch takes longer
// than the writer takes for 16 records: at 16, nearly half of the writer's
// time on lists dealt in turn went to waiting for each text's first word.
// 64 ran 4 to 6% faster than 16 on those and on a random file, 2% faster
// than 32, and as fast as 128; the writer fetches both cache lines of each
// slot, or texts longer than a line ran slower than at 16.
inline constexpr std::size_t PREFETCH_DISTANCE = 64;

// The places of a walk over `count` records that have a record
// PREFETCH_DISTANCE on to fetch: a walk fetches ahead from those, in a
// loop of its own, and goes on to the end without, so that no place asks
// whether one is left.
inline std::size_t places_fetching_ahead(std::size_t count) {
  return count > PREFETCH_DISTANCE ? count - PREFETCH_DISTANCE : 0;
}

inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  static_cast<void>(address);
#endif
}

#endif  // KEYSORT_PREFETCH_H_
