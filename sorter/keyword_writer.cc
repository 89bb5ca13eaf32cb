#include "keyword_writer.h"

#include <cstring>

#include "heap_array.h"
#include "prefetch.h"

namespace {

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

}  // namespace

write_status write_keywords(const char* const* sorted_list, std::size_t count,
                            std::FILE* output) {
  heap_array<char> bytes = allocate_array<char>(OUTPUT_PIECE_SIZE);
  if (!bytes) return write_status::out_of_memory;
  // The pieces are the only buffer: with the stream's own, bytes it still
  // held after a failed write would go out later, when the stream is closed,
  // after a gap.
  static_cast<void>(std::setvbuf(output, nullptr, _IONBF, 0));

  output_piece piece{bytes.get(), 0, output};
  for (std::size_t i = 0; i < count; ++i) {
    if (i + PREFETCH_DISTANCE < count) {
      prefetch(sorted_list[i + PREFETCH_DISTANCE]);
    }
    const char* text = sorted_list[i];
    const std::size_t length = std::strlen(text);
    if (!append(piece, text, length)) return write_status::write_failed;
    const bool has_line_feed = length > 0 && text[length - 1] == '\n';
    if (!has_line_feed && i + 1 < count && !append(piece, "\n", 1)) {
      return write_status::write_failed;
    }
  }
  if (piece.used > 0 &&
      std::fwrite(piece.bytes, 1, piece.used, output) != piece.used) {
    return write_status::write_failed;
  }
  return write_status::written;
}
