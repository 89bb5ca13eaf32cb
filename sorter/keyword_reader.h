// Reads a keywords file into the record block.
//
// In:    a stream open for reading, positioned at its start. The caller keeps
//        it: read_keywords reads it to its end, which is the first read that
//        comes back short, or to the first fault, and leaves it open.
// Out:   keyword_records. On ok, record_block holds one SLOT_SIZE-byte slot per
//        kept line, in file order; slot i starts at byte SLOT_SIZE * i and
//        holds that line exactly as read, its line feed included when it had
//        one, followed by a NUL. A NUL byte inside a line therefore ends its
//        text early. count is the number of slots in use (0 for a file with no
//        keyword, and then the block still holds one empty slot); the block
//        may have room for more. The slots in use and the tail behind them
//        are written whole, as record_block.h asks.
// Owns:  the caller owns record_block. On every other status the block is
//        already released and null, and count is 0.
// Fails: line_too_long when a kept line, all its bytes and its line feed
//        counted, is longer than SLOT_SIZE - 1 (line_number tells which line,
//        counting from 1, comment and empty lines included); directory when
//        a read fails because the stream is a directory; read_error when a
//        read fails otherwise; out_of_memory when the block cannot grow or
//        the buffer of a read cannot be had; utf16_text when the file's
//        first two bytes are FF FE or FE FF, the byte-order mark of UTF-16
//        (FF FE also starts UTF-32LE), whose text these rules would cut at
//        every NUL. Each is detected at once, without reading further; a
//        read that fails is reported as such whatever bytes it brought.
//
// A line whose first byte is '#' is a comment and an empty line is nothing;
// both are skipped whole, however long they are. A file whose first three
// bytes are EF BB BF, the byte-order mark of UTF-8, is read from its fourth
// byte: the mark belongs to no line, and its first line is classified and
// its bytes counted without it. Anywhere else these bytes are a line's own.

#ifndef KEYSORT_KEYWORD_READER_H_
#define KEYSORT_KEYWORD_READER_H_

#include <cstddef>
#include <cstdio>

#include "record_block.h"

// The reader's unit of input: one read of the file where the stream is
// unbuffered, as the tool opens it (keysort.h), into a buffer on the heap.
inline constexpr std::size_t READ_BUFFER_SIZE = 65536;

enum class read_status {
  ok,
  line_too_long,
  directory,  // the stream is a directory, which can be opened but not read
  read_error,
  out_of_memory,
  utf16_text
};

struct keyword_records {
  read_status status = read_status::ok;
  record_block_ptr record_block;
  std::size_t count = 0;
  // Set only for line_too_long. At least 64 bits, as a file may hold more
  // than 2^32 lines; long has only 32 on Windows.
  unsigned long long line_number = 0;
};

keyword_records read_keywords(std::FILE* stream);

#endif  // KEYSORT_KEYWORD_READER_H_
