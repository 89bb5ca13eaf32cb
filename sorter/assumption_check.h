// The bounds and rules that the sort relies on where no output would show
// them broken at once, checked where they are relied on in a checked build.
//
// In:    whether the assumption holds, and the words that say what it is.
// Out:   in a checked build (KEYSORT_CHECKED, as the checked, sanitize and
//        fuzz builds are), an assumption that does not hold is reported on
//        standard error and the run aborts; a release build checks nothing,
//        and the conditions, free of side effects, compile to nothing.
// Owns:  nothing.
// Fails: only by aborting, in a checked build, on a fault of keysort's own.
//
// Only the tool's own sources include this header: they are all compiled
// with the same KEYSORT_CHECKED, which a test's sources are not.

#ifndef KEYSORT_ASSUMPTION_CHECK_H_
#define KEYSORT_ASSUMPTION_CHECK_H_

#ifdef KEYSORT_CHECKED
inline constexpr bool CHECKED_BUILD = true;
#else
inline constexpr bool CHECKED_BUILD = false;
#endif

[[noreturn]] void report_broken_assumption(const char* what);

inline void check_assumption(bool holds, const char* what) {
  if (CHECKED_BUILD && !holds) report_broken_assumption(what);
}

#endif  // KEYSORT_ASSUMPTION_CHECK_H_
