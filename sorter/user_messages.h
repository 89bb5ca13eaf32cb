// What keysort tells its user, every text of it in one place.
//
// In:    the stream the run writes to (standard output in the tool), and the
//        names to show: the program's name as invoked, the keywords file's
//        name exactly as given on the command line.
// Out:   each report_ function but the last prints one two-line message to
//        `output`. The second line follows only a first that was written, so
//        that a failed write leaves a prefix of the message, never its second
//        line alone. report_write_error prints its one line on standard
//        error, since the output is what failed.
// Owns:  nothing.
// Fails: a failed write shows only in the stream's error indicator and when
//        the stream is closed; the run's status is 1 after any message.
//
// These are all the tool's messages but those of the checked builds, which
// say on standard error and abort where a fault of keysort's own shows: a
// sorted list found wrong (sorted_list_check.h), or a rule the sort relies
// on found broken (assumption_check.h).

#ifndef KEYSORT_USER_MESSAGES_H_
#define KEYSORT_USER_MESSAGES_H_

#include <cstdio>

void report_usage(std::FILE* output, const char* program_name);
void report_cannot_open(std::FILE* output, const char* file_name);
void report_too_long(std::FILE* output, unsigned long long line_number,
                     const char* file_name);
void report_read_error(std::FILE* output, const char* file_name);
void report_out_of_memory(std::FILE* output, const char* file_name);
void report_utf16_text(std::FILE* output, const char* file_name);
void report_write_error();

#endif  // KEYSORT_USER_MESSAGES_H_
