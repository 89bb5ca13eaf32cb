// The bytes that the structure-aware fuzz target reads back into a given
// keyword set shape, for writing its kept inputs (kept_structures.h).
//
// In:    a shape, the bound on records the draws are made under, and the
//        bytes of an input to keep as far as they still lead to the shape.
// Out:   bytes_drawing returns bytes that shape_drawn_from (drawn_shapes.h)
//        reads back into a shape equal to `shape` in every field, or
//        std::nullopt when the search finds none. The bytes hold each draw
//        in the width draw_from reads it in, and nothing after the last.
// Owns:  everything returned is a value.
// Fails: with std::nullopt, for a shape the draws cannot give or one the
//        search gives up on within its bound of trial runs.
//
// The search knows nothing of how drawn_shape draws: it runs drawn_shape
// on the draws chosen so far, each next draw taking in turn every value
// below its bound, and follows first the value of `preferred` at that
// place, then those that bring the shape nearest to `shape`, backing out of
// a choice once a field differs from `shape` whatever the next draws are.

#ifndef KEYSORT_TESTING_SHAPE_BYTES_H_
#define KEYSORT_TESTING_SHAPE_BYTES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "keyword_sets.h"

std::optional<std::string> bytes_drawing(const keyword_set_shape& shape,
                                         std::size_t max_records,
                                         std::string_view preferred = {});

#endif  // KEYSORT_TESTING_SHAPE_BYTES_H_
