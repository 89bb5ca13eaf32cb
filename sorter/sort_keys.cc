#include "sort_keys.h"

#include <algorithm>

#include "prefetch.h"

void make_keys(const char* record_block, std::size_t count, sort_key* keys,
               std::size_t first) {
  for (std::size_t i = first; i < count; ++i) {
    const std::size_t index = count - 1 - i;
    keys[i] = sort_key{prefix_of(record_block + SLOT_SIZE * index), index};
  }
}

void load_prefixes(const char* record_block, sort_key* keys, std::size_t count,
                   std::size_t offset) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i + PREFETCH_DISTANCE < count) {
      prefetch(text_of(record_block, keys[i + PREFETCH_DISTANCE]) + offset);
    }
    keys[i].prefix = prefix_of(text_of(record_block, keys[i]) + offset);
  }
}

void order_equal_texts(sort_key* keys, std::size_t count) {
  const auto later_first = [](const sort_key& a, const sort_key& b) {
    return sorted_before(0, a, b);
  };
  if (std::is_sorted(keys, keys + count, later_first)) return;
  std::reverse(keys, keys + count);
  if (std::is_sorted(keys, keys + count, later_first)) return;
  std::sort(keys, keys + count, later_first);
}

// Where the prefixes made from byte 0 are all equal, they tell no two texts
// apart, so that every comparison would read two records and the radix sort
// would load every prefix again for each eight bytes shared. The first key
// whose prefix differs from the first one's rules that out, so an ordinary
// file pays a comparison or two.
std::size_t shared_start(const char* record_block, const sort_key* keys,
                         std::size_t count) {
  const auto same_prefix = [keys](const sort_key& key) {
    return key.prefix == keys[0].prefix;
  };
  if (count < 2 || text_ends_within(keys[0].prefix) ||
      !std::all_of(keys + 1, keys + count, same_prefix)) {
    return 0;
  }
  // Every text agrees with the first on its first PREFIX_BYTES bytes, and
  // none ends within them.
  const char* const first = text_of(record_block, keys[0]);
  std::size_t shared = std::strlen(first);
  for (std::size_t i = 1; i < count && shared > PREFIX_BYTES; ++i) {
    const char* const text = text_of(record_block, keys[i]);
    // strncmp stops at the NUL of either text. Where the two part before
    // `shared`, at a byte or at this text's NUL, the byte loop finds where;
    // each time it runs, `shared` falls, so it runs only a few times.
    if (std::strncmp(text + PREFIX_BYTES, first + PREFIX_BYTES,
                     shared - PREFIX_BYTES) == 0) {
      continue;
    }
    std::size_t agree = PREFIX_BYTES;
    while (agree < shared && text[agree] == first[agree]) ++agree;
    shared = agree;
  }
  return shared;
}
