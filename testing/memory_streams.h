// Streams over bytes in memory, so that a test runs the tool's steps on given
// input and sees the bytes they write without a file of its own.
//
// open_input returns a stream open for reading that delivers `bytes`, which
// must outlive it; the caller closes it or hands it to a step that does.
// open_output returns a stream open for writing; close_output closes it and
// returns all that was written to it.
// Fails: open_input and open_output return null when no stream can be made;
// close_output aborts when closing fails, which only the test machine can
// make happen.

#ifndef KEYSORT_TESTING_MEMORY_STREAMS_H_
#define KEYSORT_TESTING_MEMORY_STREAMS_H_

#include <cstdio>
#include <string>
#include <string_view>

std::FILE* open_input(std::string_view bytes);

struct memory_output;  // what a written stream keeps, per platform
struct output_stream {
  std::FILE* stream = nullptr;
  memory_output* memory = nullptr;
};

output_stream open_output();
std::string close_output(output_stream output);

#endif  // KEYSORT_TESTING_MEMORY_STREAMS_H_
