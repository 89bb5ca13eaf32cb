// Writes the sorted keywords out: the last step of a run.
//
// In:    the sorted list, `count` texts in the order they are to go out,
//        each the text of a slot in use of a record block (record_block.h),
//        which the writer reads a word at a time, up to the word that holds
//        the text's NUL; and an output stream on which nothing has been
//        done yet: the writer makes it unbuffered, which a stream allows
//        only before its first use.
// Out:   write_keywords writes every text exactly as stored, in list order.
//        A text without a line feed of its own (a record cut short by a NUL,
//        or a last line without one) gets one, unless it is the last one
//        written, so that no two keywords ever share a line and the output
//        ends as the file did. The bytes are gathered into pieces of
//        OUTPUT_PIECE_SIZE, each written with one call.
// Owns:  its piece, released before it returns; the texts are only read.
// Fails: out_of_memory, with nothing written, when there is no memory for
//        the piece; write_failed at the first write that fails, after which
//        nothing more is written, so that what reached the output is always a
//        prefix of the whole.

#ifndef KEYSORT_KEYWORD_WRITER_H_
#define KEYSORT_KEYWORD_WRITER_H_

#include <cstddef>
#include <cstdio>

// Large enough that the stream is called once per piece rather than once or
// twice per keyword.
inline constexpr std::size_t OUTPUT_PIECE_SIZE = std::size_t{1} << 16;

enum class write_status { written, out_of_memory, write_failed };

write_status write_keywords(const char* const* sorted_list, std::size_t count,
                            std::FILE* output);

#endif  // KEYSORT_KEYWORD_WRITER_H_
