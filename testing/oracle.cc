/*
 * Judges a run of the tool by working out separately what it should have given. The input is split
 * into records or a reason for refusal, that result becomes one expected status and text, and a
 * run passes only when both match exactly. Nothing is kept between calls, so inputs can be judged
 * in any order.
 */
#include "oracle.h"

#include <algorithm>
#include <cstdlib>

#include "messages.h"

namespace {

constexpr std::size_t MAX_LINE_BYTES = 63;

// Each line with its line feed; the last one may lack it.
std::vector<std::string_view> lines_of(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    // Without a line feed find gives npos, and the minimum falls back to the last byte: "a\nb"
    // yields "a\n" (end 2), then "b" (end 1). The loop's test keeps size() - 1 from wrapping.
    const std::size_t end = std::min(bytes.find('\n'), bytes.size() - 1) + 1;
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end);
  }
  return lines;
}

// The bytes around `at`, with those that would not show escaped.
std::string shown_near(std::string_view bytes, std::size_t at) {
  // At most 40 bytes are shown, from 20 before `at`: 50 gives bytes 30 to 69. `from` never passes
  // `at`, so substr accepts an `at` equal to the size.
  const std::size_t from = at < 20 ? 0 : at - 20;
  std::string shown = "\"";
  for (char byte : bytes.substr(from, 40)) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x20 && value < 0x7f && byte != '"' && byte != '\\') {
      shown += byte;
    } else {
      constexpr const char* DIGITS = "0123456789abcdef";
      shown += "\\x";
      shown += DIGITS[value >> 4];
      shown += DIGITS[value & 0xf];
    }
  }
  return shown + "\" from byte " + std::to_string(from);
}

}  // namespace

reference_file split_reference(std::string_view bytes) {
  reference_file file;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    file.utf16_text = true;
    return file;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  unsigned long long number = 0;
  for (std::string_view line : lines_of(bytes)) {
    ++number;
    // Skipped lines are already counted, so the number reported is the line's place in the file.
    if (line == "\n" || line.front() == '#') continue;
    // The length is taken before the cut at a NUL, so bytes behind a NUL count too.
    if (line.size() > MAX_LINE_BYTES) {
      file.records.clear();
      file.too_long_line = number;
      return file;
    }
    // The cut takes the line feed along: "ab\0cd\n" is kept as "ab", and "\0\n" as an empty
    // record.
    file.records.emplace_back(line.substr(0, line.find('\0')));
  }
  return file;
}

std::string check_run(std::string_view input, const pipeline_run& run) {
  const reference_file file = split_reference(input);
  const bool refused = file.utf16_text || file.too_long_line != 0;
  const int status = refused ? EXIT_FAILURE : EXIT_SUCCESS;
  const std::string expected =
      file.utf16_text ? utf16_message(PIPELINE_FILE_NAME)
      : file.too_long_line != 0
          ? too_long_message(file.too_long_line, PIPELINE_FILE_NAME)
          : expected_output(file.records);
  if (run.status == status && run.output == expected) return "";
  // When one text is the start of the other, this is the shorter one's length.
  const std::size_t at = static_cast<std::size_t>(
      std::mismatch(run.output.begin(), run.output.end(), expected.begin(),
                    expected.end())
          .first -
      run.output.begin());
  return "status " + std::to_string(run.status) + " where " +
         std::to_string(status) + " is right, and " +
         std::to_string(run.output.size()) + " bytes where " +
         std::to_string(expected.size()) + " are right; the output is " +
         shown_near(run.output, at) + ", where " + shown_near(expected, at) +
         " is right";
}

std::string check_pipeline(std::string_view input) {
  return check_run(input, run_pipeline(input));
}

std::string check_pipeline_bare_and_marked(std::string_view input) {
  if (std::string failure = check_pipeline(input); !failure.empty()) {
    return failure;
  }
  std::string marked = "\xEF\xBB\xBF";
  marked += input;
  const std::string failure = check_pipeline(marked);
  return failure.empty() ? "" : "behind a UTF-8 mark, " + failure;
}
