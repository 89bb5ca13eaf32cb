// Keyword set shapes drawn from a source of numbers: a seeded engine for the
// sweep of the structured tests, or the bytes of an input for the
// structure-aware fuzz target.
//
// In:    draws, each a number below the bound asked for.
// Out:   drawn_shape returns a shape (keyword_sets.h) of at most
//        `max_records` records, each parameter drawn in turn, mostly from
//        values near the code's thresholds (code_thresholds.h) and the
//        eight-byte boundaries; draws of 0 throughout give a small plain
//        shape. draw_from takes one draw from bytes, in draw_width(bound)
//        bytes; shape_drawn_from reads all of an input's bytes so.
// Owns:  everything returned is a value.
//
// The kept inputs of the structure-aware fuzz target (fuzz/structures) are
// read through these draws in their order, each named for the shape it
// gives, which kept_structures.h holds. A change to the draws, or to the
// length or order of a list of code_thresholds.h they pick from (two
// thresholds coming to be equal, ceasing to be, or changing places), changes
// the shapes those inputs give; a new value alone does not, as the table
// writes its shapes from the constants. The test
// Fuzz.EveryKeptStructureDrawsItsShape then fails,
// and the command it names, build/release/keysort_kept_structures
// fuzz/structures, writes them again from that table.

#ifndef KEYSORT_TESTING_DRAWN_SHAPES_H_
#define KEYSORT_TESTING_DRAWN_SHAPES_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "keyword_sets.h"

// Each call returns a number below `bound`, which is at least 1.
using shape_draws = std::function<std::size_t(std::size_t bound)>;

keyword_set_shape drawn_shape(const shape_draws& draw, std::size_t max_records);

// Draws taken from bytes, as the fuzz target gets them: one byte for a
// bound up to 256, two for one up to 65,536, four for a larger one, and 0
// once the bytes run out. Each draw moves `bytes` past what it took.
struct byte_draws {
  const std::uint8_t* data;
  std::size_t size;
};

std::size_t draw_width(std::size_t bound);
std::size_t draw_from(byte_draws& bytes, std::size_t bound);

keyword_set_shape shape_drawn_from(std::string_view bytes,
                                   std::size_t max_records);

#endif  // KEYSORT_TESTING_DRAWN_SHAPES_H_
