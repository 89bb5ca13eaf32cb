// keysort: writes the keywords of a keywords file to standard output in
// ascending byte order, skipping comment lines and empty lines.

#include <cstdio>

#include "keysort.h"

int main(int argc, char* argv[]) {
  const char* program_name = argc > 0 && argv[0] ? argv[0] : "keysort";
  const char* file_name = argc > 1 ? argv[1] : nullptr;

  if (!file_name || file_name[0] == '\0') {
    return finish_output(stdout, report_usage(stdout, program_name));
  }

  std::FILE* input = std::fopen(file_name, "r");
  if (!input) {
    return finish_output(stdout, report_open_error(stdout, file_name));
  }

  return finish_output(stdout, sort_keywords_file(input, file_name, stdout));
}
