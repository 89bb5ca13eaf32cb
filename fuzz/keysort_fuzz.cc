// The libFuzzer target: every input runs through the whole pipeline as it
// is and behind a UTF-8 mark, and the oracle judges both runs. A failed
// check aborts, so that libFuzzer keeps the input that caused it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "oracle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string failure = check_pipeline_bare_and_marked(
      {reinterpret_cast<const char*>(data), size});
  if (!failure.empty()) {
    static_cast<void>(std::fprintf(stderr, "oracle: %s\n", failure.c_str()));
    std::abort();
  }
  return 0;
}
