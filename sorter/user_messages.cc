/*
 * Writes the messages a run can end with, each through C stream calls whose results go no further
 * than this code. The result of printing a first line decides whether the second is tried.
 * Messages that show a single name share one helper for both lines; the one that also shows
 * numbers formats its own lines and shares just that test.
 */
#include "user_messages.h"

#include "record_block.h"

namespace {

// `first_line_written` is what printing the first line returned: negative
// when it failed, and then no second line follows.
bool second_line_follows(int first_line_written) {
  // fprintf returns a count of characters, so zero passes as written; only a negative result stops
  // the message.
  return first_line_written >= 0;
}

void print_second_line(std::FILE* output, int first_line_written,
                       const char* second_line) {
  if (second_line_follows(first_line_written)) {
    static_cast<void>(std::fputs(second_line, output));
  }
}

// `first_line` is a format and must hold exactly one conversion, a %s for `name`. A percent sign
// inside `name` prints as it stands, and so does one in `second_line`, which goes through fputs.
void print_naming(std::FILE* output, const char* first_line,
                  const char* second_line, const char* name) {
  print_second_line(output, std::fprintf(output, first_line, name),
                    second_line);
}

}  // namespace

void report_usage(std::FILE* output, const char* program_name) {
  print_naming(output, "Usage: %s filename [ > out_file ]\n",
               "where filename is the name of the keywords file to sort\n",
               program_name);
}

void report_cannot_open(std::FILE* output, const char* file_name) {
  print_naming(output, "Error: unable to open file \"%s\"\n",
               "Make sure the file exists and that the path you specified is "
               "correct\n",
               file_name);
}

void report_too_long(std::FILE* output, unsigned long long line_number,
                     const char* file_name) {
  const int first_line_written = std::fprintf(
      output, "Error: keyword on line %llu of file \"%s\" is too long\n",
      line_number, file_name);
  if (second_line_follows(first_line_written)) {
    // The cast makes the argument match %llu whatever integer type SLOT_SIZE has.
    static_cast<void>(std::fprintf(
        output,
        "A keyword line may hold at most %llu bytes, its line feed included\n",
        static_cast<unsigned long long>(SLOT_SIZE - 1)));
  }
}

void report_read_error(std::FILE* output, const char* file_name) {
  print_naming(output, "Error: unable to read file \"%s\"\n",
               "The file could not be read to its end, so nothing was sorted\n",
               file_name);
}

void report_out_of_memory(std::FILE* output, const char* file_name) {
  print_naming(output, "Error: not enough memory to sort file \"%s\"\n",
               "Free some memory or split the keywords file, then try again\n",
               file_name);
}

void report_utf16_text(std::FILE* output, const char* file_name) {
  print_naming(output, "Error: file \"%s\" is UTF-16 text\n",
               "Save it as UTF-8 or ANSI text, then try again\n", file_name);
}

void report_write_error() {
  static_cast<void>(
      std::fputs("Error: unable to write the sorted keywords\n", stderr));
}
