#include "keysort.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "heap_array.h"
#include "keyword_reader.h"
#include "keyword_tree.h"
#include "prefetch.h"
#include "sorted_list_check.h"
#include "tree_builder.h"

namespace {

// Flushes `output` and returns `status`, or EXIT_FAILURE when any write to
// `output` failed; a sorted list that was not written in full is then
// reported on standard error.
int finish_output(std::FILE* output, int status) {
  const bool failed = std::fflush(output) != 0 || std::ferror(output);
  if (!failed) return status;
  if (status == EXIT_SUCCESS) {
    static_cast<void>(
        std::fputs("Error: unable to write the sorted keywords\n", stderr));
  }
  return EXIT_FAILURE;
}

// A message's second line follows only a first that was written, or the
// output would hold the second alone; a failed write leaves the stream's
// error indicator set, and finish_output reports it.
int report_second_line(std::FILE* output, int first_line_written,
                       const char* second_line) {
  if (first_line_written >= 0) {
    static_cast<void>(std::fputs(second_line, output));
  }
  return finish_output(output, EXIT_FAILURE);
}

int report(std::FILE* output, const char* first_line, const char* second_line,
           const char* file_name) {
  return report_second_line(output, std::fprintf(output, first_line, file_name),
                            second_line);
}

int report_too_long(std::FILE* output, unsigned long long line_number,
                    const char* file_name) {
  return report_second_line(
      output,
      std::fprintf(output,
                   "Error: keyword on line %llu of file \"%s\" is too long\n",
                   line_number, file_name),
      "A keyword line may hold at most 63 bytes, its line feed included\n");
}

int report_cannot_open(std::FILE* output, const char* file_name) {
  return report(output, "Error: unable to open file \"%s\"\n",
                "Make sure the file exists and that the path you specified is "
                "correct\n",
                file_name);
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

// The output gathered so far into the current piece. Pieces are written
// whole as they fill, so every piece but the last is OUTPUT_PIECE_SIZE bytes.
struct output_piece {
  char* bytes;
  std::size_t used;
  std::FILE* output;
};

// Returns false at the first write that fails; nothing may be written after
// it, or the output would lose a piece from its middle.
bool append(output_piece& piece, const char* bytes, std::size_t size) {
  while (piece.used + size >= OUTPUT_PIECE_SIZE) {
    const std::size_t room = OUTPUT_PIECE_SIZE - piece.used;
    std::memcpy(piece.bytes + piece.used, bytes, room);
    bytes += room;
    size -= room;
    piece.used = 0;
    if (std::fwrite(piece.bytes, 1, OUTPUT_PIECE_SIZE, piece.output) !=
        OUTPUT_PIECE_SIZE) {
      return false;
    }
  }
  std::memcpy(piece.bytes + piece.used, bytes, size);
  piece.used += size;
  return true;
}

// A record cut short by a NUL, or a last line without its line feed, has none
// of its own; it gets one here unless it is the last text written, so that no
// two keywords ever share a line and the output still ends as the file did.
void write_keywords(const char* const* sorted_list, std::size_t count,
                    output_piece piece) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i + PREFETCH_DISTANCE < count) {
      prefetch(sorted_list[i + PREFETCH_DISTANCE]);
    }
    const char* text = sorted_list[i];
    const std::size_t length = std::strlen(text);
    if (!append(piece, text, length)) return;
    const bool has_line_feed = length > 0 && text[length - 1] == '\n';
    if (!has_line_feed && i + 1 < count && !append(piece, "\n", 1)) return;
  }
  if (piece.used > 0) {
    // A failure here shows in the stream's error indicator.
    static_cast<void>(std::fwrite(piece.bytes, 1, piece.used, piece.output));
  }
}

}  // namespace

int report_usage(std::FILE* output, const char* program_name) {
  return report(output, "Usage: %s filename [ > out_file ]\n",
                "where filename is the name of the keywords file to sort\n",
                program_name);
}

int sort_named_file(const char* file_name, std::FILE* output) {
  std::FILE* input = std::fopen(file_name, "r");
  if (!input) {
    // Memory that ran out is no fault of the file, and a user told to check
    // its name would look for the wrong thing.
    return errno == ENOMEM ? report_out_of_memory(output, file_name)
                           : report_cannot_open(output, file_name);
  }
  // Unbuffered, each of the reader's reads goes straight to the file and comes
  // back short where the text stream ends it. A runtime that refills a buffer
  // of its own for a smaller read can carry on past the Ctrl-Z (0x1A) that
  // ends a Windows text file, at its next block. Should this fail, the
  // buffered stream reads the same everywhere else.
  static_cast<void>(std::setvbuf(input, nullptr, _IONBF, 0));
  return sort_keywords_file(input, file_name, output);
}

int sort_keywords_file(std::FILE* input, const char* file_name,
                       std::FILE* output) {
  keyword_records records = read_keywords(input);
  static_cast<void>(std::fclose(input));  // only read from: nothing to lose

  switch (records.status) {
    case read_status::ok:
      break;
    case read_status::line_too_long:
      return report_too_long(output, records.line_number, file_name);
    case read_status::directory:
      return report_cannot_open(output, file_name);
    case read_status::read_error:
      return report_read_error(output, file_name);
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
  heap_array<char> piece = allocate_array<char>(OUTPUT_PIECE_SIZE);
  if (!sorted_list || !piece) return report_out_of_memory(output, file_name);

  [[maybe_unused]] const std::size_t listed =
      flatten_tree(tree.root, sorted_list.get(), 0);
#ifdef KEYSORT_CHECKED
  check_sorted_list(records.record_block.get(), records.count,
                    sorted_list.get(), listed);
#endif
  // The pieces are the only buffer: with the stream's own, bytes it still
  // held after a failed write would go out later, at the final flush or at
  // exit, after a gap.
  static_cast<void>(std::setvbuf(output, nullptr, _IONBF, 0));
  write_keywords(sorted_list.get(), records.count,
                 output_piece{piece.get(), 0, output});
  return finish_output(output, EXIT_SUCCESS);
}
