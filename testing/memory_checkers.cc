#include "memory_checkers.h"

#include <cstdlib>
#include <cstring>

bool built_with_sanitizers() {
#ifdef KEYSORT_SANITIZED
  return true;
#else
  return false;
#endif
}

bool under_valgrind() {
  // valgrind starts the programs it runs with its own libraries preloaded.
  const char* preload = std::getenv("LD_PRELOAD");
  return preload && std::strstr(preload, "vgpreload");
}
