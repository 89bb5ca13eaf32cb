#include "keysort.h"

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "keyword_reader.h"
#include "keyword_tree.h"
#include "keyword_writer.h"
#include "run_memory.h"
#include "sorted_list_check.h"
#include "tree_builder.h"
#include "user_messages.h"

namespace {

// Closing flushes what the stream still holds, and is where some file
// systems first report that a write failed; a sorted list whose last bytes
// are lost there has not been written. A message that failed needs no word
// more: its run fails anyway.
int close_output(std::FILE* output, int status) {
  if (std::fclose(output) == 0) return status;
  if (status == EXIT_SUCCESS) report_write_error();
  return EXIT_FAILURE;
}

// The first argument, absent or empty, names no file: the usage message.
int sort_or_report_usage(int argc, const char* const* argv, std::FILE* output) {
  const char* file_name = argc > 1 ? argv[1] : nullptr;
  if (file_name && file_name[0] != '\0') {
    return sort_named_file(file_name, output);
  }
  report_usage(output, argc > 0 && argv[0] ? argv[0] : "keysort");
  return EXIT_FAILURE;
}

// The message for a read that did not end well: records.status is not ok.
void report_unread(const keyword_records& records, const char* file_name,
                   std::FILE* output) {
  switch (records.status) {
    case read_status::ok:
      break;
    case read_status::line_too_long:
      report_too_long(output, records.line_number, file_name);
      break;
    case read_status::directory:
      report_cannot_open(output, file_name);
      break;
    case read_status::read_error:
      report_read_error(output, file_name);
      break;
    case read_status::out_of_memory:
      report_out_of_memory(output, file_name);
      break;
    case read_status::utf16_text:
      report_utf16_text(output, file_name);
      break;
  }
}

}  // namespace

int run_keysort(int argc, const char* const* argv, std::FILE* output) {
  return close_output(output, sort_or_report_usage(argc, argv, output));
}

int sort_named_file(const char* file_name, std::FILE* output) {
  std::FILE* input = std::fopen(file_name, "r");
  if (!input) {
    // Memory that ran out is no fault of the file, and a user told to check
    // its name would look for the wrong thing.
    if (errno == ENOMEM) {
      report_out_of_memory(output, file_name);
    } else {
      report_cannot_open(output, file_name);
    }
    return EXIT_FAILURE;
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
  const keyword_records records = read_keywords(input);
  static_cast<void>(std::fclose(input));  // only read from: nothing to lose
  if (records.status != read_status::ok) {
    report_unread(records, file_name, output);
    return EXIT_FAILURE;
  }

  // The nodes point into the record block, so the tree is built only now that
  // the block has its final size and place. One block holds the sort's keys,
  // the nodes and the sorted list; the radix sort's stack and the writer's
  // piece are allocated beside it (run_memory.h says why).
  run_memory memory;
  keyword_node* root = nullptr;
  if (!allocate_run_memory(records.count, &memory) ||
      !build_tree(records.record_block.get(), records.count, memory, &root)) {
    report_out_of_memory(output, file_name);
    return EXIT_FAILURE;
  }

  // The tree holds every record, so the walk fills the whole list, which is
  // what the writer relies on and the checked build verifies.
  const char** const sorted_list = list_region(memory);
  [[maybe_unused]] const std::size_t listed =
      flatten_tree(root, sorted_list, 0);
#ifdef KEYSORT_CHECKED
  check_sorted_list(records.record_block.get(), records.count, sorted_list,
                    listed);
#endif

  switch (write_keywords(sorted_list, records.count, output)) {
    case write_status::written:
      return EXIT_SUCCESS;
    case write_status::out_of_memory:
      report_out_of_memory(output, file_name);
      break;
    case write_status::write_failed:
      report_write_error();
      break;
  }
  return EXIT_FAILURE;
}
