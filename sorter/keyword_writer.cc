#include "keyword_writer.h"

#include <cstring>

#include "heap_array.h"
#include "prefetch.h"
#include "record_block.h"
#include "word_bytes.h"

namespace {

// The output gathered so far into the current piece. Pieces are written
// whole as they fill, so every piece but the last is OUTPUT_PIECE_SIZE
// bytes. The buffer has room for a slot and a line feed past the piece,
// so that a text is copied in whole words, up to a slot of them, and what
// the last word brings past the text is written over by the next.
struct output_piece {
  char* bytes;
  std::size_t used;
  std::FILE* output;
};

constexpr std::size_t PIECE_ROOM = OUTPUT_PIECE_SIZE + SLOT_SIZE + 1;

// Writes the piece once it is full, and moves what was gathered past it to
// its start. Returns false at the first write that fails; nothing may be
// written after it, or the output would lose a piece from its middle.
bool write_full_piece(output_piece& piece) {
  if (piece.used < OUTPUT_PIECE_SIZE) return true;
  if (std::fwrite(piece.bytes, 1, OUTPUT_PIECE_SIZE, piece.output) !=
      OUTPUT_PIECE_SIZE) {
    return false;
  }
  piece.used -= OUTPUT_PIECE_SIZE;
  std::memmove(piece.bytes, piece.bytes + OUTPUT_PIECE_SIZE, piece.used);
  return true;
}

// Gathers `text` into the piece, with a line feed after it where it has
// none and `more_follow`, and writes the piece once it is full. Every text
// ends within its slot, so its NUL is found there, and it is copied a word
// at a time as the NUL is looked for, up to the word that holds it: no
// more of the slot is read than the search reads. Returns false where the
// write fails.
inline bool gather_text(output_piece& piece, const char* text,
                        bool more_follow) {
  const std::size_t length = copy_to_byte(piece.bytes + piece.used, text,
                                          SLOT_SIZE / WORD_BYTES, '\0');
  piece.used += length;
  const bool has_line_feed = length > 0 && text[length - 1] == '\n';
  if (!has_line_feed && more_follow) piece.bytes[piece.used++] = '\n';
  return write_full_piece(piece);
}

}  // namespace

write_status write_keywords(const char* const* sorted_list, std::size_t count,
                            std::FILE* output) {
  heap_array<char> bytes = allocate_array<char>(PIECE_ROOM);
  if (!bytes) return write_status::out_of_memory;
  // The pieces are the only buffer: with the stream's own, bytes it still
  // held after a failed write would go out later, when the stream is closed,
  // after a gap.
  static_cast<void>(std::setvbuf(output, nullptr, _IONBF, 0));

  output_piece piece{bytes.get(), 0, output};
  const std::size_t fetched_ahead = places_fetching_ahead(count);
  for (std::size_t i = 0; i < fetched_ahead; ++i) {
    // A slot that does not start a cache line spans two, and a long text
    // reads both: fetched by the first, a text of 44 to 60 bytes ran 16%
    // slower than with both fetched.
    const char* const ahead = sorted_list[i + PREFETCH_DISTANCE];
    prefetch(ahead);
    prefetch(ahead + SLOT_SIZE - 1);
    if (!gather_text(piece, sorted_list[i], i + 1 < count)) {
      return write_status::write_failed;
    }
  }
  for (std::size_t i = fetched_ahead; i < count; ++i) {
    if (!gather_text(piece, sorted_list[i], i + 1 < count)) {
      return write_status::write_failed;
    }
  }
  if (piece.used > 0 &&
      std::fwrite(piece.bytes, 1, piece.used, output) != piece.used) {
    return write_status::write_failed;
  }
  return write_status::written;
}
