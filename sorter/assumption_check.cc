/*
 * Names a failed assumption on standard error, then ends the run.
 */
#include "assumption_check.h"

#include <cstdio>
#include <cstdlib>

void report_broken_assumption(const char* what) {
  static_cast<void>(std::fprintf(stderr,
                                 "keysort: internal error: the sort relies on "
                                 "this, and it is broken: %s\n",
                                 what));
  // Returning from here would break the header's [[noreturn]].
  std::abort();
}
