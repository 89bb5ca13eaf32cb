// A countdown over the allocations made while a run is under test, so that a
// test can make allocation number k fail and see what the run does then.
//
// In:    the test binary is linked with the linker's --wrap for malloc,
//        calloc, realloc, free, fopen and fclose (see CMakeLists.txt), so that
//        every call to them from the objects linked into it, the tool's
//        library among them, comes here first. Opening a stream allocates it,
//        so fopen counts as an allocation and fclose as a release. Calls the
//        C library makes inside itself (stream buffers, for one) are not the
//        tool's and do not come here.
// Out:   while a countdown is armed, allocation number `failing` (from 0)
//        fails, a failed fopen with ENOMEM, and so does every later one when
//        `persistent` is set; each allocation, each release and each distinct
//        calling site is counted. Disarmed, the functions only pass the call
//        on.
// Owns:  nothing; the counts are plain statics, as a failing allocator cannot
//        allocate, and the tests that use them are single-threaded.

#ifndef KEYSORT_FAULTS_ALLOCATION_COUNTDOWN_H_
#define KEYSORT_FAULTS_ALLOCATION_COUNTDOWN_H_

#include <cstddef>

struct allocation_counts {
  std::size_t attempted = 0;  // failed ones included
  std::size_t failed = 0;
  long live = 0;  // allocated or opened while armed and not released since
};

inline constexpr std::size_t NEVER_FAIL = static_cast<std::size_t>(-1);

void arm_allocation_countdown(std::size_t failing, bool persistent);
allocation_counts disarm_allocation_countdown();

// Distinct return addresses that called an allocation function during the
// last armed run: the allocation sites it reached.
std::size_t allocation_sites_reached();

#endif  // KEYSORT_FAULTS_ALLOCATION_COUNTDOWN_H_
