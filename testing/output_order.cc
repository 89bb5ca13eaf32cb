#include "output_order.h"

#include <algorithm>
#include <numeric>

// std::string_view compares its bytes as unsigned char, as strcmp does, and
// a record holds no NUL, so its order is the keyword order. The places are
// taken from the last to the first and sorted stably, so that of equal texts
// the later comes first.
std::vector<std::size_t> output_order(
    const std::vector<std::string_view>& records) {
  std::vector<std::size_t> places(records.size());
  std::iota(places.rbegin(), places.rend(), std::size_t{0});
  std::stable_sort(
      places.begin(), places.end(),
      [&](std::size_t a, std::size_t b) { return records[a] < records[b]; });
  return places;
}

std::vector<std::size_t> output_order(const std::vector<std::string>& records) {
  return output_order(
      std::vector<std::string_view>(records.begin(), records.end()));
}

std::string expected_output(const std::vector<std::string>& records) {
  const std::vector<std::size_t> order = output_order(records);
  std::string output;
  for (std::size_t rank = 0; rank < order.size(); ++rank) {
    const std::string& record = records[order[rank]];
    output += record;
    const bool has_line_feed = !record.empty() && record.back() == '\n';
    if (!has_line_feed && rank + 1 < order.size()) output += '\n';
  }
  return output;
}
