// Streams over bytes in memory that fail where a test asks them to, made with
// the C library's fopencookie, so that a read or a write can be made to fail
// at every call and at every byte of a run.
//
// A byte_source hands out `bytes`, at most `chunk` of them per read call.
// Read call number `failing_call` (from 0) fails with EIO, once: the calls
// after it go on where it left off. The read that reaches byte
// `failing_byte` hands out what comes before that byte, and every read from
// there fails. Without a failure it ends with end of file as a file would.
// A byte_sink keeps what it is given. Write call number `failing_call` fails,
// once, keeping nothing; the write that reaches byte `failing_byte` keeps
// only what comes before that byte, and every write from there fails. (A
// write call that takes less than it is given is an error to the stream, so
// a sink cannot take its input a byte at a time; an unbuffered stream makes
// each write of the tool a call of its own instead.) With `failing_close`,
// closing its stream fails with EIO after all that was written reached it,
// as closing a file does where the file system reports an error only then;
// `closes` counts the closes.
//
// Owns:  the caller owns the source or sink, which must outlive its stream,
//        and closes the stream, or hands it to a step that closes it:
//        sort_keywords_file its input, run_keysort its output.
// Fails: open_source and open_sink return null when the stream cannot be
//        made.

#ifndef KEYSORT_TESTING_FAULT_STREAMS_H_
#define KEYSORT_TESTING_FAULT_STREAMS_H_

#include <cstddef>
#include <cstdio>
#include <string>

inline constexpr std::size_t NO_FAULT = static_cast<std::size_t>(-1);

struct byte_source {
  std::string bytes{};
  std::size_t chunk = NO_FAULT;
  std::size_t failing_call = NO_FAULT;
  std::size_t failing_byte = NO_FAULT;
  std::size_t offset = 0;
  std::size_t calls = 0;
};

struct byte_sink {
  std::size_t failing_call = NO_FAULT;
  std::size_t failing_byte = NO_FAULT;
  bool failing_close = false;
  std::string written{};
  std::size_t calls = 0;
  std::size_t closes = 0;
};

std::FILE* open_source(byte_source& source);
std::FILE* open_sink(byte_sink& sink);

#endif  // KEYSORT_TESTING_FAULT_STREAMS_H_
