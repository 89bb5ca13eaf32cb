// keysort: writes the keywords of a keywords file to standard output in
// ascending byte order, skipping comment lines and empty lines.

#include <csignal>
#include <cstdio>

#include "keysort.h"

int main(int argc, char* argv[]) {
#ifdef SIGXFSZ
  // Past a file-size limit a write then fails like one to a full disk, and is
  // reported as such, instead of the signal ending the run without a word.
  static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
#endif
  return run_keysort(argc, argv, stdout);
}
