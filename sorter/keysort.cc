#include "keysort.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "keyword_reader.h"
#include "keyword_tree.h"
#include "prefetch.h"
#include "tree_builder.h"

namespace {

// Writes to `output` go unchecked one by one: a failed write leaves the
// stream's error indicator set, and finish_output reports it once.
int report(std::FILE* output, const char* first_line, const char* second_line,
           const char* file_name) {
  static_cast<void>(std::fprintf(output, first_line, file_name));
  static_cast<void>(std::fputs(second_line, output));
  return EXIT_FAILURE;
}

int report_too_long(std::FILE* output, unsigned long long line_number,
                    const char* file_name) {
  static_cast<void>(std::fprintf(
      output, "Error: keyword on line %llu of file \"%s\" is too long\n",
      line_number, file_name));
  static_cast<void>(std::fputs(
      "A keyword line may hold at most 63 bytes, its line feed included\n",
      output));
  return EXIT_FAILURE;
}

int report_read_error(std::FILE* output, const char* file_name) {
  return report(
      output, "Error: unable to read file \"%s\"\n",
      "The file could not be read to its end, so nothing was sorted\n",
      file_name);
}

int report_out_of_memory(std::FILE* output, const char* file_name) {
  return report(output, "Error: not enough memory to sort file \"%s\"\n",
                "Free some memory or split the keywords file, then try again\n",
                file_name);
}

// The output is gathered into large pieces, so that the stream is called
// once per piece rather than once or twice per keyword.
constexpr std::size_t OUTPUT_PIECE_SIZE = 1 << 16;

// A record cut short by a NUL, or a last line without its line feed, has none
// of its own; it gets one here unless it is the last text written, so that no
// two keywords ever share a line and the output still ends as the file did.
void write_keywords(const char* const* sorted_list, std::size_t count,
                    std::FILE* output) {
  char piece[OUTPUT_PIECE_SIZE];
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + PREFETCH_DISTANCE < count) {
      prefetch(sorted_list[i + PREFETCH_DISTANCE]);
    }
    // A text and the line feed it may get take at most SLOT_SIZE bytes.
    if (used > sizeof piece - SLOT_SIZE) {
      static_cast<void>(std::fwrite(piece, 1, used, output));
      used = 0;
    }
    const char* text = sorted_list[i];
    const std::size_t length = std::strlen(text);
    std::memcpy(piece + used, text, length);
    used += length;
    const bool has_line_feed = length > 0 && text[length - 1] == '\n';
    if (!has_line_feed && i + 1 < count) piece[used++] = '\n';
  }
  static_cast<void>(std::fwrite(piece, 1, used, output));
}

}  // namespace

int report_usage(std::FILE* output, const char* program_name) {
  return report(output, "Usage: %s filename [ > out_file ]\n",
                "where filename is the name of the keywords file to sort\n",
                program_name);
}

int report_open_error(std::FILE* output, const char* file_name) {
  return report(output, "Error: unable to open file \"%s\"\n",
                "Make sure the file exists and that the path you specified is "
                "correct\n",
                file_name);
}

int sort_keywords_file(std::FILE* input, const char* file_name,
                       std::FILE* output) {
  keyword_records records = read_keywords(input);
  // Where a directory opens as a stream, its first read is what fails; it is
  // reported as the file that cannot be opened that it is.
  const bool is_directory =
      records.status == read_status::read_error && errno == EISDIR;
  static_cast<void>(std::fclose(input));  // only read from: nothing to lose

  switch (records.status) {
    case read_status::ok:
      break;
    case read_status::line_too_long:
      return report_too_long(output, records.line_number, file_name);
    case read_status::read_error:
      return is_directory ? report_open_error(output, file_name)
                          : report_read_error(output, file_name);
    case read_status::out_of_memory:
      return report_out_of_memory(output, file_name);
  }

  // The nodes point into the record block, so the tree is built only now that
  // the block has its final size and place.
  built_tree tree;
  if (!build_tree(records.record_block.get(), records.count, &tree)) {
    return report_out_of_memory(output, file_name);
  }

  heap_array<const char*> sorted_list =
      allocate_array<const char*>(records.count);
  if (!sorted_list) return report_out_of_memory(output, file_name);

  flatten_tree(tree.root, sorted_list.get(), 0);
  write_keywords(sorted_list.get(), records.count, output);
  return EXIT_SUCCESS;
}

int finish_output(std::FILE* output, int status) {
  const bool failed = std::fflush(output) != 0 || std::ferror(output);
  if (!failed) return status;
  if (status == EXIT_SUCCESS) {
    static_cast<void>(
        std::fputs("Error: unable to write the sorted keywords\n", stderr));
  }
  return EXIT_FAILURE;
}
