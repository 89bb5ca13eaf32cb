#include "keyword_reader.h"

#include <cerrno>
#include <cstring>

namespace {

keyword_records failure(read_status status,
                        unsigned long long line_number = 0) {
  keyword_records records;
  records.status = status;
  records.line_number = line_number;
  return records;
}

// Where the reader stands within the current line. The state survives from
// one buffer of input to the next, so a line is classified by its first byte
// however many reads it spans.
enum class line_state { at_start, in_comment, in_keyword };

}  // namespace

keyword_records read_keywords(std::FILE* stream) {
  record_block_ptr block = allocate_array<char>(SLOT_SIZE);
  if (!block) return failure(read_status::out_of_memory);

  char line_buffer[LINE_BUFFER_SIZE];
  line_state state = line_state::at_start;
  std::size_t count = 0;
  std::size_t capacity = 1;  // slots the block has room for
  std::size_t length = 0;    // bytes of the current keyword stored so far
  unsigned long long line_number = 1;
  std::size_t got = 0;

  do {
    got = std::fread(line_buffer, 1, sizeof line_buffer, stream);
    if (got < sizeof line_buffer && std::ferror(stream)) {
      // Where a directory opens as a stream, its first read is what fails.
      return failure(errno == EISDIR ? read_status::directory
                                     : read_status::read_error);
    }
    const char* next = line_buffer;
    const char* const end = line_buffer + got;
    while (next < end) {
      switch (state) {
        case line_state::at_start:
          if (*next == '\n') {
            ++next;
            ++line_number;
          } else if (*next == '#') {
            state = line_state::in_comment;
          } else {
            // The block doubles when full, so that a large file is not
            // copied or remapped once per line; it may move, so no pointer
            // into it is kept across a resize.
            if (count == capacity) {
              capacity *= 2;
              if (!resize_array(block, SLOT_SIZE * capacity)) {
                return failure(read_status::out_of_memory);
              }
            }
            length = 0;
            state = line_state::in_keyword;
          }
          break;

        case line_state::in_comment: {
          const void* line_feed = std::memchr(next, '\n', end - next);
          if (!line_feed) {
            next = end;
          } else {
            next = static_cast<const char*>(line_feed) + 1;
            ++line_number;
            state = line_state::at_start;
          }
          break;
        }

        case line_state::in_keyword: {
          const void* line_feed = std::memchr(next, '\n', end - next);
          const char* stop =
              line_feed ? static_cast<const char*>(line_feed) + 1 : end;
          const auto piece = static_cast<std::size_t>(stop - next);
          if (length + piece > SLOT_SIZE - 1) {
            return failure(read_status::line_too_long, line_number);
          }
          char* slot = block.get() + SLOT_SIZE * count;
          std::memcpy(slot + length, next, piece);
          length += piece;
          next = stop;
          if (line_feed) {
            slot[length] = '\0';
            ++count;
            ++line_number;
            state = line_state::at_start;
          }
          break;
        }
      }
    }
    // A short read is the end of the file, or an error, in standard C; a
    // stream that would hand out more after it is not asked.
  } while (got == sizeof line_buffer);

  if (state == line_state::in_keyword) {
    block[SLOT_SIZE * count + length] = '\0';
    ++count;
  } else if (count == 0) {
    block[0] = '\0';
  }

  keyword_records records;
  records.record_block = std::move(block);
  records.count = count;
  return records;
}
