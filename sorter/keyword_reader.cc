#include "keyword_reader.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

#include "word_bytes.h"

namespace {

keyword_records failure(read_status status,
                        unsigned long long line_number = 0) {
  keyword_records records;
  records.status = status;
  records.line_number = line_number;
  return records;
}

// The byte-order marks a file may start with. A text editor writes the
// first in front of UTF-8, and a Windows shell the others in front of the
// UTF-16 it writes.
constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";
constexpr std::string_view UTF16_LE_MARK = "\xFF\xFE";
constexpr std::string_view UTF16_BE_MARK = "\xFE\xFF";
// The first read holds the whole of any mark a file starts with.
static_assert(READ_BUFFER_SIZE >= UTF8_MARK.size());

// Where the reader stands within the current line. The state survives from
// one buffer of input to the next, so a line is classified by its first byte
// however many reads it spans.
enum class line_state { at_start, in_comment, in_keyword };

// The records stored so far: slots 0 to count - 1 of the block hold texts,
// and the block has room for `capacity` slots.
struct record_store {
  record_block_ptr block;
  std::size_t count = 0;
  std::size_t capacity = 1;
};

// The bytes of a block with room for `capacity` slots and the tail behind
// them, which is thus there however many slots are in use.
std::size_t block_bytes(std::size_t capacity) {
  return SLOT_SIZE * capacity + BLOCK_TAIL_BYTES;
}

// Makes sure the block has a slot for record `count`. The block doubles when
// full, so that a large file is not copied or remapped once per line; it may
// move, so no pointer into it is kept across this call.
bool make_room(record_store& store) {
  if (store.count < store.capacity) return true;
  store.capacity *= 2;
  return resize_array(store.block, block_bytes(store.capacity));
}

// Ends the text of `length` bytes stored in `slot` with its NUL, and writes
// the rest of the slot, as record_block.h asks.
void end_text(char* slot, std::size_t length) {
  std::memset(slot + length, '\0', SLOT_SIZE - length);
}

// Stores the keyword lines that start at `next`, and steps over empty lines,
// while a slot's worth of bytes is buffered; stops at a comment, or where
// fewer than SLOT_SIZE bytes are left, and returns where it stopped, always
// at the start of a line. With a slot's worth buffered, one search of a
// slot's bytes tells whether a line fits its slot, and one copy of
// SLOT_SIZE bytes fills the slot: what the copy takes beyond the line feed
// lies after the text's NUL, inside the slot, written as record_block.h
// asks. The counts are kept in locals and handed back on every way out,
// as the loop runs once a line.
// Returns null, with *status set, when a line is too long or the block cannot
// grow.
const char* store_whole_lines(const char* next, const char* const end,
                              record_store& store,
                              unsigned long long& line_number,
                              read_status* status) {
  if (end - next < static_cast<std::ptrdiff_t>(SLOT_SIZE)) return next;
  const char* const last_whole = end - SLOT_SIZE;
  std::size_t count = store.count;
  unsigned long long line = line_number;
  bool failed = false;
  while (next <= last_whole) {
    const char first = *next;
    if (first == '\n') {
      ++next;
      ++line;
      continue;
    }
    if (first == '#') break;
    // Without a line feed in its first SLOT_SIZE - 1 bytes, the line holds
    // at least SLOT_SIZE, all buffered: one more than a slot has room for
    // beside the NUL.
    const std::size_t line_feed = find_byte(next, SLOT_SIZE / WORD_BYTES, '\n');
    if (line_feed >= SLOT_SIZE - 1) {
      *status = read_status::line_too_long;
      failed = true;
      break;
    }
    if (count == store.capacity) {
      store.count = count;
      if (!make_room(store)) {
        *status = read_status::out_of_memory;
        failed = true;
        break;
      }
    }
    const std::size_t length = line_feed + 1;
    char* const slot = store.block.get() + SLOT_SIZE * count;
    std::memcpy(slot, next, SLOT_SIZE);
    slot[length] = '\0';  // length <= SLOT_SIZE - 1
    ++count;
    ++line;
    next += length;
  }
  store.count = count;
  line_number = line;
  return failed ? nullptr : next;
}

}  // namespace

keyword_records read_keywords(std::FILE* stream) {
  record_store store;
  store.block = allocate_array<char>(block_bytes(store.capacity));
  if (!store.block) return failure(read_status::out_of_memory);
  // On the heap: a buffer of this size would take much of a small stack.
  const heap_array<char> read_buffer = allocate_array<char>(READ_BUFFER_SIZE);
  if (!read_buffer) return failure(read_status::out_of_memory);

  line_state state = line_state::at_start;
  std::size_t length = 0;  // bytes of the current keyword stored so far
  unsigned long long line_number = 1;
  std::size_t got = 0;
  bool first_read = true;

  do {
    got = std::fread(read_buffer.get(), 1, READ_BUFFER_SIZE, stream);
    if (got < READ_BUFFER_SIZE && std::ferror(stream)) {
      // Where a directory opens as a stream, its first read is what fails.
      return failure(errno == EISDIR ? read_status::directory
                                     : read_status::read_error);
    }
    const char* next = read_buffer.get();
    const char* const end = next + got;
    // fread fills the buffer unless the file ends first, however few bytes
    // each call below it brings, so the first read holds the whole mark of
    // any file long enough to have one.
    if (first_read) {
      first_read = false;
      const std::string_view start(next, got);
      if (start.starts_with(UTF16_LE_MARK) ||
          start.starts_with(UTF16_BE_MARK)) {
        return failure(read_status::utf16_text);
      }
      if (start.starts_with(UTF8_MARK)) next += UTF8_MARK.size();
    }
    while (next < end) {
      switch (state) {
        case line_state::at_start: {
          read_status status = read_status::ok;
          next = store_whole_lines(next, end, store, line_number, &status);
          if (!next) {
            return status == read_status::line_too_long
                       ? failure(status, line_number)
                       : failure(status);
          }
          if (next == end) break;
          // Fewer than SLOT_SIZE bytes are left, or a comment starts here.
          if (*next == '\n') {
            ++next;
            ++line_number;
          } else if (*next == '#') {
            state = line_state::in_comment;
          } else {
            if (!make_room(store)) return failure(read_status::out_of_memory);
            length = 0;
            state = line_state::in_keyword;
          }
          break;
        }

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
          char* slot = store.block.get() + SLOT_SIZE * store.count;
          std::memcpy(slot + length, next, piece);
          length += piece;
          next = stop;
          if (line_feed) {
            end_text(slot, length);
            ++store.count;
            ++line_number;
            state = line_state::at_start;
          }
          break;
        }
      }
    }
    // A short read is the end of the file, or an error, in standard C; a
    // stream that would hand out more after it is not asked.
  } while (got == READ_BUFFER_SIZE);

  if (state == line_state::in_keyword) {
    end_text(store.block.get() + SLOT_SIZE * store.count, length);
    ++store.count;
  }
  // The block always has room for the tail behind its last slot in use.
  std::memset(store.block.get() + SLOT_SIZE * store.count, '\0',
              BLOCK_TAIL_BYTES);

  keyword_records records;
  records.record_block = std::move(store.block);
  records.count = store.count;
  return records;
}
