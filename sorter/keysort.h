// A run of keysort, the steps main takes, apart from main so that tests can
// run them on streams of their own.
//
// In:    the command line; the run reads the keywords file named by its first
//        argument and ignores any after it.
// Out:   the sorted keywords on `output` (standard output in the tool), or one
//        message (user_messages.h) instead. run_keysort closes `output` and
//        returns the exit status: EXIT_SUCCESS (0) after the sorted keywords,
//        EXIT_FAILURE (1) after a message, or when the sorted keywords could
//        not be written in full, which includes a close that fails; that is
//        then said on standard error.
//        sort_named_file and sort_keywords_file are its steps from opening
//        the file on: they return the status so far and leave `output` open,
//        for the caller to close.
// Owns:  the input stream from opening it until reading ends, and everything
//        the steps allocate, all released before they return.
// Fails: only as above: nothing is thrown, and nothing aborts except a
//        checked build that finds its own sorted list wrong
//        (sorted_list_check.h) or a rule its sort relies on broken
//        (assumption_check.h).

#ifndef KEYSORT_KEYSORT_H_
#define KEYSORT_KEYSORT_H_

#include <cstdio>

int run_keysort(int argc, const char* const* argv, std::FILE* output);

// Opens the keywords file `file_name` for reading as an unbuffered text
// stream and sorts it with sort_keywords_file; or, when it cannot be opened,
// prints the open-error message, or the memory message when memory ran out
// for it.
int sort_named_file(const char* file_name, std::FILE* output);

// Reads the keywords file open on `input`, which it takes over and closes as
// soon as reading ends, and writes its keywords in ascending order to
// `output`; or, when a line is too long, the file is UTF-16 text or cannot
// be read, or it does not fit in memory, only the message that says so.
// `file_name` is used only in those messages. Nothing may have been done
// with `output` before.
int sort_keywords_file(std::FILE* input, const char* file_name,
                       std::FILE* output);

#endif  // KEYSORT_KEYSORT_H_
