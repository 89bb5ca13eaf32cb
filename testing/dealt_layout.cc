#include "dealt_layout.h"

#include <vector>

std::string check_dealt_layout(const char* record_block, std::size_t count,
                               const sort_key* scratch,
                               const dealt_piles& piles) {
  std::size_t from = 0;
  for (std::size_t pile = 0; pile < piles.open; ++pile) {
    const std::size_t end = from + piles.sizes[pile];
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
    if (index >= count || seen[index]++ > 0) {
      return "index " + std::to_string(index) + " lost or twice";
    }
  }
  return "";
}
