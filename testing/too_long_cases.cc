#include "too_long_cases.h"

#include <initializer_list>
#include <string_view>

#include "byte_order_marks.h"

namespace {

// The pieces one after the other, rather than by a chain of +, which meets a
// false warning of GCC 12's on string copies.
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  return text;
}

}  // namespace

std::vector<too_long_case> too_long_cases(const std::string& line_end) {
  const std::string_view end = line_end;
  const std::string k61(61, 'k');
  const std::string k62(62, 'k');
  const std::string k63(63, 'k');
  const std::string k64(64, 'k');
  return {
      {"SixtyThreeBytesAndLineEnd", joined({k63, end}), 1},
      {"SixtyFourBytesWithoutLineEnd", k64, 1},
      {"CountsCommentAndEmptyLines",
       joined({"a", end, "# c", end, end, k64, end}), 4},
      // Sixty-two bytes and the line end fit; one more does not.
      {"FitsUpToTheLimitThenNot",
       joined({"a", end, k62, end, "# comment", end, end, k63, end, "b", end}),
       5},
      {"CountsBytesAfterNul", joined({std::string_view("ab\0", 3), k61, end}),
       1},
      {"FarBeyondTheLineBuffer", joined({"k", end, std::string(10000, 'k')}),
       2},
      // The mark that leaves a UTF-8 file's first line is no byte of it,
      // nor a line of its own.
      {"SixtyThreeBytesAndLineEndBehindAUtf8Mark",
       joined({UTF8_MARK, k63, end}), 1},
      {"SixtyFourBytesWithoutLineEndBehindAUtf8Mark", joined({UTF8_MARK, k64}),
       1},
      {"CountsTheLinesAfterAUtf8Mark",
       joined({UTF8_MARK, "# c", end, end, "b", end, k64}), 4},
  };
}
