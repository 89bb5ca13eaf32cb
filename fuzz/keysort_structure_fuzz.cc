// The structure-aware libFuzzer target: each input is read as the parameters
// of a keyword set (drawn_shape in drawn_shapes.h), so that the fuzzer
// searches stems, groups, sizes around thresholds and orders rather than
// bytes; the set it makes goes through the record sort, the tree builder and
// the whole pipeline, each held against its reference (sort_checks.h). A
// failed check aborts, so that libFuzzer keeps the input that caused it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sort_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string failure = check_drawn_set(data, size);
  if (!failure.empty()) {
    static_cast<void>(
        std::fprintf(stderr, "structure check: %s\n", failure.c_str()));
    std::abort();
  }
  return 0;
}
