// The byte-order marks as the tests write them in front of keywords files.

#ifndef KEYSORT_TESTING_BYTE_ORDER_MARKS_H_
#define KEYSORT_TESTING_BYTE_ORDER_MARKS_H_

#include <string>

// What a file in UTF-8 may start with, and the reader leaves out there.
inline const std::string UTF8_MARK = "\xEF\xBB\xBF";

#endif  // KEYSORT_TESTING_BYTE_ORDER_MARKS_H_
