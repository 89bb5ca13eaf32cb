/*
 * Builds test keywords by stepping through the indices with a fixed stride, so every run gives the
 * same order.
 */
#include "scrambled_keywords.h"

std::vector<std::string> scrambled_keywords(
    std::size_t count, const std::function<std::string(std::size_t)>& keyword) {
  std::vector<std::string> keywords;
  for (std::size_t i = 0; i < count; ++i) {
    // With a count of 10 the indices start 0, 9, 8; a count of 0 never reaches the division.
    keywords.push_back(keyword(i * 7919 % count));
  }
  return keywords;
}

std::string scrambled_keywords_file(int count, const std::string& line_end) {
  std::string file;
  for (const std::string& keyword :
       scrambled_keywords(static_cast<std::size_t>(count), [&](std::size_t n) {
         return "keyword " + std::to_string(n) +
                " of a file that sorts to a long list" + line_end;
       })) {
    file += keyword;
  }
  return file;
}
