#include "assumption_check.h"

#include <cstdio>
#include <cstdlib>

void report_broken_assumption(const char* what) {
  static_cast<void>(std::fprintf(
      stderr, "keysort: internal error: %s does not hold\n", what));
  std::abort();
}
