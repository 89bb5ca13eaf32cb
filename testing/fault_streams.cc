/*
 * Connects stdio streams to structs in memory through callbacks. The struct itself is the cookie,
 * so position, call counts and kept bytes live with the caller, who can look at them after the
 * stream is closed.
 */
#include "fault_streams.h"

#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

ssize_t read_source(void* cookie, char* buffer, std::size_t size) {
  auto& source = *static_cast<byte_source*>(cookie);
  const std::size_t call = source.calls++;
  std::size_t n =
      std::min({size, source.chunk, source.bytes.size() - source.offset});
  const bool reaches_fault = source.failing_byte != NO_FAULT &&
                             source.offset + n >= source.failing_byte;
  // With failing_byte 10 and offset 8, a read of 4 is cut to 2; the next has n 0 and fails.
  if (reaches_fault) n = source.failing_byte - source.offset;
  if (call == source.failing_call || (reaches_fault && n == 0)) {
    errno = EIO;
    return -1;
  }
  std::memcpy(buffer, source.bytes.data() + source.offset, n);
  source.offset += n;
  return static_cast<ssize_t>(n);
}

ssize_t write_sink(void* cookie, const char* buffer, std::size_t size) {
  auto& sink = *static_cast<byte_sink*>(cookie);
  // A write callback reports an error by returning 0, as fopencookie does not allow a negative
  // result.
  if (sink.calls++ == sink.failing_call) return 0;
  std::size_t n = size;
  if (sink.failing_byte != NO_FAULT) {
    // Cannot wrap below zero, since written never grows past failing_byte.
    n = std::min(n, sink.failing_byte - sink.written.size());
  }
  sink.written.append(buffer, n);
  return static_cast<ssize_t>(n);
}

int close_sink(void* cookie) {
  auto& sink = *static_cast<byte_sink*>(cookie);
  ++sink.closes;
  if (!sink.failing_close) return 0;
  errno = EIO;
  return -1;
}

}  // namespace

std::FILE* open_source(byte_source& source) {
  return fopencookie(&source, "r", {read_source, nullptr, nullptr, nullptr});
}

std::FILE* open_sink(byte_sink& sink) {
  return fopencookie(&sink, "w", {nullptr, write_sink, nullptr, close_sink});
}
