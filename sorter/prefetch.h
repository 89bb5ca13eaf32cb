// prefetch(address) hints that the memory at `address` will be read soon.
// It changes nothing but timing, and never faults, whatever the address; on a
// compiler without such a hint it does nothing.

#ifndef KEYSORT_PREFETCH_H_
#define KEYSORT_PREFETCH_H_

#include <cstddef>

// How many records ahead a walk that visits them in sorted order, that is
// anywhere in the record block, fetches the next ones.
inline constexpr std::size_t PREFETCH_DISTANCE = 16;

inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  static_cast<void>(address);
#endif
}

#endif  // KEYSORT_PREFETCH_H_
