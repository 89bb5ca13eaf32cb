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
    const std::size_t end = std::min(bytes.find('\n'), bytes.size() - 1) + 1;
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end);
  }
  return lines;
}

std::string with_line_feed(std::string text) {
  if (text.empty() || text.back() != '\n') text += '\n';
  return text;
}

std::vector<std::string> sorted_with_line_feeds(
    std::vector<std::string> texts) {
  for (std::string& text : texts) text = with_line_feed(std::move(text));
  std::sort(texts.begin(), texts.end());
  return texts;
}

std::string check_lines(const std::vector<std::string>& records,
                        std::string_view output) {
  const auto empty_records = std::count(records.begin(), records.end(), "");
  long empty_lines = 0;
  for (std::string_view line : lines_of(output)) {
    if (line.front() == '#') {
      return "comment line in the output: " + std::string(line);
    }
    if (line == "\n") ++empty_lines;
  }
  if (empty_lines > empty_records) {
    return std::to_string(empty_lines) + " empty output lines for " +
           std::to_string(empty_records) + " empty records";
  }
  return "";
}

std::string check_records(std::vector<std::string> records,
                          std::string_view output) {
  std::sort(records.begin(), records.end());
  std::vector<std::string> output_lines;
  for (std::string_view line : lines_of(output)) {
    output_lines.emplace_back(line);
  }
  // The greatest record gets no line feed; when it is empty, as every record
  // then is, it leaves no line at all.
  std::vector<std::string> line_records = records;
  if (!line_records.empty() && line_records.back().empty()) {
    line_records.pop_back();
  }
  if (sorted_with_line_feeds(output_lines) !=
      sorted_with_line_feeds(line_records)) {
    return "the output does not hold exactly the kept records";
  }
  const std::string expected = expected_output(records);
  if (output != expected) {
    const std::size_t at = std::mismatch(output.begin(), output.end(),
                                         expected.begin(), expected.end())
                               .first -
                           output.begin();
    return "records out of keyword order from byte " + std::to_string(at);
  }
  return "";
}

}  // namespace

// std::string compares its bytes as unsigned char, as strcmp does, and a
// record holds no NUL, so this sort is the keyword order.
std::string expected_output(std::vector<std::string> records) {
  std::sort(records.begin(), records.end());
  std::string output;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string& record = records[i];
    output += record;
    const bool has_line_feed = !record.empty() && record.back() == '\n';
    if (!has_line_feed && i + 1 < records.size()) output += '\n';
  }
  return output;
}

reference_file split_reference(std::string_view bytes) {
  reference_file file;
  unsigned long long number = 0;
  for (std::string_view line : lines_of(bytes)) {
    ++number;
    if (line == "\n" || line.front() == '#') continue;
    if (line.size() > MAX_LINE_BYTES) {
      file.records.clear();
      file.too_long_line = number;
      return file;
    }
    file.records.emplace_back(line.substr(0, line.find('\0')));
  }
  return file;
}

std::string check_run(std::string_view input, const pipeline_run& run,
                      const pipeline_run& rerun) {
  const reference_file file = split_reference(input);
  if (file.too_long_line != 0) {
    if (run.status == EXIT_FAILURE &&
        run.output ==
            too_long_message(file.too_long_line, PIPELINE_FILE_NAME)) {
      return "";
    }
    return "line " + std::to_string(file.too_long_line) +
           " is too long, but the run gave status " +
           std::to_string(run.status) + " and output: " + run.output;
  }
  if (run.status != EXIT_SUCCESS) {
    return "status " + std::to_string(run.status) +
           " for a file that sorts, with output: " + run.output;
  }
  if (std::string failure = check_lines(file.records, run.output);
      !failure.empty()) {
    return failure;
  }
  if (std::string failure = check_records(file.records, run.output);
      !failure.empty()) {
    return failure;
  }
  std::vector<std::string> output_records = split_reference(run.output).records;
  std::sort(output_records.begin(), output_records.end());
  std::vector<std::string> records = file.records;
  std::sort(records.begin(), records.end());
  const bool output_holds_the_records = output_records == records;
  if (output_holds_the_records &&
      (rerun.status != EXIT_SUCCESS || rerun.output != run.output)) {
    return "sorting the output again gave status " +
           std::to_string(rerun.status) + " and different bytes";
  }
  return "";
}

std::string check_pipeline(std::string_view input) {
  const pipeline_run run = run_pipeline(input);
  pipeline_run rerun;
  if (run.status == EXIT_SUCCESS) rerun = run_pipeline(run.output);
  return check_run(input, run, rerun);
}
