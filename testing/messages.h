// The tool's messages as the tests expect them, written out here once and
// apart from the code that prints them, so that a message changed by mistake
// fails the tests. `line_end` is how the output ends each line: "\n", or
// "\r\n" where the platform's text streams write that.

#ifndef KEYSORT_TESTING_MESSAGES_H_
#define KEYSORT_TESTING_MESSAGES_H_

#include <string>

inline std::string usage_message(const std::string& program,
                                 const std::string& line_end = "\n") {
  return "Usage: " + program + " filename [ > out_file ]" + line_end +
         "where filename is the name of the keywords file to sort" + line_end;
}

inline std::string open_error_message(const std::string& name,
                                      const std::string& line_end = "\n") {
  return "Error: unable to open file \"" + name + "\"" + line_end +
         "Make sure the file exists and that the path you specified is "
         "correct" +
         line_end;
}

inline std::string too_long_message(unsigned long long line,
                                    const std::string& name,
                                    const std::string& line_end = "\n") {
  return "Error: keyword on line " + std::to_string(line) + " of file \"" +
         name + "\" is too long" + line_end +
         "A keyword line may hold at most 63 bytes, its line feed included" +
         line_end;
}

inline std::string read_error_message(const std::string& name,
                                      const std::string& line_end = "\n") {
  return "Error: unable to read file \"" + name + "\"" + line_end +
         "The file could not be read to its end, so nothing was sorted" +
         line_end;
}

inline std::string memory_message(const std::string& name,
                                  const std::string& line_end = "\n") {
  return "Error: not enough memory to sort file \"" + name + "\"" + line_end +
         "Free some memory or split the keywords file, then try again" +
         line_end;
}

inline std::string utf16_message(const std::string& name,
                                 const std::string& line_end = "\n") {
  return "Error: file \"" + name + "\" is UTF-16 text" + line_end +
         "Save it as UTF-8 or ANSI text, then try again" + line_end;
}

// On standard error.
inline std::string write_error_message(const std::string& line_end = "\n") {
  return "Error: unable to write the sorted keywords" + line_end;
}

#endif  // KEYSORT_TESTING_MESSAGES_H_
