// The driver's steps, apart from main so that they can run on any stream.
//
// Every message the tool prints is printed here, to the given output stream
// (standard output in the tool), with one exception: a failed write of the
// output itself is reported on standard error, since the output stream is
// what failed. Each function returns the exit status the run ends with:
// EXIT_SUCCESS (0) after a sorted list, EXIT_FAILURE (1) after any message.

#ifndef KEYSORT_KEYSORT_H_
#define KEYSORT_KEYSORT_H_

#include <cstdio>

// Prints the two-line usage message naming `program_name`.
int report_usage(std::FILE* output, const char* program_name);

// Prints the two-line message for a keywords file that cannot be opened.
int report_open_error(std::FILE* output, const char* file_name);

// Reads the keywords file open on `input`, which it takes over and closes as
// soon as reading ends, and writes its keywords in ascending order to
// `output`, one per line; or, when the file is too long in a line, cannot be
// read, or does not fit in memory, writes only the message that says so.
// `file_name` is used only in those messages.
int sort_keywords_file(std::FILE* input, const char* file_name,
                       std::FILE* output);

// Flushes `output` and returns `status`, or EXIT_FAILURE when any write to
// `output` failed; a sorted list that was not written in full is then
// reported on standard error.
int finish_output(std::FILE* output, int status);

#endif  // KEYSORT_KEYSORT_H_
