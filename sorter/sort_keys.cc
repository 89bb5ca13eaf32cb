#include "sort_keys.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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
  const std::size_t fetched_ahead = places_fetching_ahead(count);
  for (std::size_t i = 0; i < fetched_ahead; ++i) {
    prefetch(text_of(record_block, keys[i + PREFETCH_DISTANCE]) + offset);
    keys[i].prefix = prefix_of(text_of(record_block, keys[i]) + offset);
  }
  for (std::size_t i = fetched_ahead; i < count; ++i) {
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

namespace {

// How many bytes from its start `text` agrees with `first` on, up to
// `shared`, where the two agree on their first PREFIX_BYTES and `first`
// goes on past `shared` - 1. Compared a word at a time: a text that ends
// before `shared` parts from `first` at its NUL, and the words loaded past
// that NUL lie in its slot or the block's tail, which are written
// (record_block.h).
std::size_t agree_before(const char* text, const char* first,
                         std::size_t shared) {
  for (std::size_t at = PREFIX_BYTES; at < shared; at += WORD_BYTES) {
    const std::uint64_t differ =
        load_in_memory_order(text + at) ^ load_in_memory_order(first + at);
    if (differ != 0) {
      return std::min(at + first_nonzero_byte(differ), shared);
    }
  }
  return shared;
}

}  // namespace

// Each text is compared with the first a word at a time, up to the word
// that holds the first's NUL, of which only the bytes up to that NUL
// count. A text that ends sooner parts from the first at its own NUL, and
// the words loaded past that lie in its slot or the block's tail, which are
// written (record_block.h).
bool texts_equal_from(const char* record_block, const sort_key* keys,
                      std::size_t count, std::size_t offset) {
  const char* const first = text_of(record_block, keys[0]) + offset;
  // The first's NUL lies within its slot, so the search stops there.
  const std::size_t nul = find_byte(first, SLOT_SIZE / WORD_BYTES, '\0');
  const std::size_t last_word = nul / WORD_BYTES * WORD_BYTES;
  const std::uint64_t last_bytes =
      ~std::uint64_t{0} >> (8 * (WORD_BYTES - 1 - (nul - last_word)));
  const std::uint64_t first_last =
      load_in_memory_order(first + last_word) & last_bytes;
  for (std::size_t i = 1; i < count; ++i) {
    const char* const text = text_of(record_block, keys[i]) + offset;
    for (std::size_t at = 0; at < last_word; at += WORD_BYTES) {
      if (load_in_memory_order(text + at) != load_in_memory_order(first + at)) {
        return false;
      }
    }
    if ((load_in_memory_order(text + last_word) & last_bytes) != first_last) {
      return false;
    }
  }
  return true;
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
    shared = agree_before(text_of(record_block, keys[i]), first, shared);
  }
  return shared;
}
