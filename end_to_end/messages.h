// What keysort says when it cannot sort, with one line feed per line end,
// as keysort.h prints it; the bytes a platform writes for each are
// as_written(...) of it (keysort_process.h).

#ifndef KEYSORT_END_TO_END_MESSAGES_H_
#define KEYSORT_END_TO_END_MESSAGES_H_

#include <string>

inline std::string usage_message(const std::string& program) {
  return "Usage: " + program +
         " filename [ > out_file ]\n"
         "where filename is the name of the keywords file to sort\n";
}

inline std::string open_error_message(const std::string& name) {
  return "Error: unable to open file \"" + name +
         "\"\n"
         "Make sure the file exists and that the path you specified is "
         "correct\n";
}

inline std::string too_long_message(unsigned long long line,
                                    const std::string& name) {
  return "Error: keyword on line " + std::to_string(line) + " of file \"" +
         name +
         "\" is too long\n"
         "A keyword line may hold at most 63 bytes, its line feed included\n";
}

inline const std::string write_error_message =
    "Error: unable to write the sorted keywords\n";

#endif  // KEYSORT_END_TO_END_MESSAGES_H_
