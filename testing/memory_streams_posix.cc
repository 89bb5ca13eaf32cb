#include <sys/types.h>

#include <cstdlib>
#include <utility>

#include "memory_streams.h"

// A stream of the C library's own in memory keeps its bytes in its buffer,
// so it cannot be made unbuffered as the tool makes its output; this one
// passes each write on to a string.
struct memory_output {
  std::string written;
};

namespace {

ssize_t append_written(void* cookie, const char* bytes, std::size_t size) {
  static_cast<memory_output*>(cookie)->written.append(bytes, size);
  return static_cast<ssize_t>(size);
}

}  // namespace

std::FILE* open_input(std::string_view bytes) {
  return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
}

output_stream open_output() {
  auto* memory = new memory_output;
  std::FILE* stream =
      fopencookie(memory, "w", {nullptr, append_written, nullptr, nullptr});
  if (!stream) {
    delete memory;
    return {};
  }
  return {stream, memory};
}

std::string close_output(output_stream output) {
  if (std::fclose(output.stream) != 0) std::abort();
  std::string written = std::move(output.memory->written);
  delete output.memory;
  return written;
}
