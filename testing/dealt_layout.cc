/*
 * Makes sort keys from lines and checks key arrays after a dealing, reporting the first mismatch
 * as text. One check makes the keys afresh from the block and compares them; the other walks the
 * scratch array by pile, then by index.
 */
#include "dealt_layout.h"

#include <vector>

#include "keyword_sets.h"

keys_of_file keys_of(const std::vector<std::string>& lines) {
  keys_of_file file{record_block_of(lines), std::vector<sort_key>(lines.size()),
                    std::vector<sort_key>(lines.size())};
  make_keys(file.block.data(), lines.size(), file.keys.data(), 0);
  return file;
}

std::string check_keys_as_made(const keys_of_file& file) {
  std::vector<sort_key> made(file.keys.size());
  make_keys(file.block.data(), made.size(), made.data(), 0);
  for (std::size_t place = 0; place < made.size(); ++place) {
    if (file.keys[place].index != made[place].index ||
        file.keys[place].prefix != made[place].prefix) {
      return "the key at place " + std::to_string(place) +
             " not as it was made";
    }
  }
  return "";
}

std::string check_dealt_layout(const char* record_block, std::size_t count,
                               const sort_key* scratch,
                               const dealt_piles& piles) {
  std::size_t from = 0;
  for (std::size_t pile = 0; pile < piles.open; ++pile) {
    const std::size_t end = from + piles.sizes[pile];
    // Neighbours are compared from the pile's second key on, so a pile of none or one passes.
    for (std::size_t place = from + 1; place < end; ++place) {
      if (!sorted_before(record_block, scratch[place - 1], scratch[place], 0)) {
        return "pile " + std::to_string(pile) + " out of order at its key " +
               std::to_string(place - from);
      }
    }
    from = end;
  }
  if (from + piles.strays != count) {
    return "the piles and the strays hold " +
           std::to_string(from + piles.strays) + " keys";
  }
  std::vector<std::size_t> seen(count);
  for (std::size_t place = 0; place < count; ++place) {
    const std::size_t index = scratch[place].index;
    // The range test comes first, so seen is not indexed past its end. Since count places are
    // read, a missing index shows as a repeat: 0, 2, 2 for count 3.
    if (index >= count || seen[index]++ > 0) {
      return "index " + std::to_string(index) + " lost or twice";
    }
  }
  return "";
}
