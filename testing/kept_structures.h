// The kept inputs of the structure-aware fuzz target (fuzz/structures), each
// by its file name with the shape its name says.
//
// In:    nothing; the sizes that a name is about are the code's own
//        constants (code_thresholds.h), so that such a shape follows them.
// Out:   kept_structures lists each kept input once, in order of name.
//        Every shape is one that drawn_shape gives (drawn_shapes.h) under
//        DRAWN_RECORDS_MOST records.
// Owns:  everything returned is a value.
//
// The test Fuzz.EveryKeptStructureDrawsItsShape fails when a file of
// fuzz/structures draws another shape than its entry, or has none, or an
// entry has no file; KEPT_STRUCTURES_COMMAND, run from the source folder
// after a build with the tests, writes every file of the table again
// (fuzz/keysort_kept_structures.cc). A new kept input is an entry here and
// a run of that command.

#ifndef KEYSORT_TESTING_KEPT_STRUCTURES_H_
#define KEYSORT_TESTING_KEPT_STRUCTURES_H_

#include <string>
#include <vector>

#include "keyword_sets.h"

struct kept_structure {
  std::string name;  // of its file in fuzz/structures
  keyword_set_shape shape;
};

const std::vector<kept_structure>& kept_structures();

inline constexpr char KEPT_STRUCTURES_COMMAND[] =
    "build/release/keysort_kept_structures fuzz/structures";

#endif  // KEYSORT_TESTING_KEPT_STRUCTURES_H_
