// The steps of a run of keysort, apart from main so that tests can run them
// on any stream.
//
// Every message the tool prints is printed here, to `output` (standard output
// in the tool), with one exception: a failed write of the sorted keywords is
// reported on standard error, since the output stream is what failed.
// Each step that writes finishes by flushing `output`, and returns the exit
// status the run ends with: EXIT_SUCCESS (0) after the sorted keywords,
// EXIT_FAILURE (1) after any message or when a write to `output` failed.
// After a failed write nothing more is written, so what reached the output is
// always a prefix of what was meant for it.

#ifndef KEYSORT_KEYSORT_H_
#define KEYSORT_KEYSORT_H_

#include <cstddef>
#include <cstdio>

// Prints the two-line usage message naming `program_name`.
int report_usage(std::FILE* output, const char* program_name);

// Opens the keywords file `file_name` for reading as an unbuffered text
// stream and sorts it with sort_keywords_file; or, when it cannot be opened,
// prints the open-error message, or the memory message when memory ran out for
// it.
int sort_named_file(const char* file_name, std::FILE* output);

// Reads the keywords file open on `input`, which it takes over and closes as
// soon as reading ends, and writes its keywords in ascending order to
// `output`, one per line; or, when a line is too long, the file cannot be
// read, or it does not fit in memory, writes only the message that says so.
// `file_name` is used only in those messages. Nothing may have been written
// to `output` before: the sorted keywords bypass its buffer.
int sort_keywords_file(std::FILE* input, const char* file_name,
                       std::FILE* output);

// The sorted keywords are gathered into pieces of this size, each written
// with one call, so that the stream is called once per piece rather than once
// or twice per keyword.
inline constexpr std::size_t OUTPUT_PIECE_SIZE = std::size_t{1} << 16;

#endif  // KEYSORT_KEYSORT_H_
