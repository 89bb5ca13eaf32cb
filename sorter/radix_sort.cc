#include "radix_sort.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "assumption_check.h"
#include "heap_array.h"
#include "record_block.h"

namespace {

constexpr std::size_t RADIX = 256;
// The table that finds the distinct prefixes of a value group has twice as
// many slots as it may hold values, so that probes stay short.
constexpr unsigned VALUE_SLOT_BITS =
    static_cast<unsigned>(std::bit_width(2 * VALUE_GROUP_MOST_VALUES - 1));
constexpr std::size_t VALUE_SLOTS = std::size_t{1} << VALUE_SLOT_BITS;
static_assert(VALUE_SLOTS >= 2 * VALUE_GROUP_MOST_VALUES,
              "the value table has twice the slots of the values it holds");
static_assert(VALUE_GROUP_MOST_VALUES < 0xffff,
              "a value's rank fits 16 bits beside the mark of a free slot");
static_assert(VALUE_SLOTS * (sizeof(std::uint64_t) + sizeof(std::uint16_t)) +
                      VALUE_GROUP_MOST_VALUES *
                          (sizeof(std::uint64_t) + sizeof(std::size_t)) <=
                  std::size_t{10} * 1024,
              "a value group's tables fit the frame radix_sort.h bounds");

unsigned byte_of(std::uint64_t prefix, std::size_t position) {
  return static_cast<unsigned>(prefix >> (8 * (PREFIX_BYTES - 1 - position))) &
         0xff;
}

// Keys still to be sorted, `count` of them from `begin` in the key array or
// in the scratch array. Invariant, on which every step relies:
// - the keys at [begin, begin + count) are those whose places are
//   [begin, begin + count) once the sort that holds them is done: every text
//   before them there is smaller and every text after them greater than
//   each of theirs;
// - their texts agree on every byte before `offset`, and each key's prefix
//   holds its text's eight bytes from `offset`, of which the first `shared`
//   are the same in every key;
// - every step below moves keys stably, and wherever the sort finds texts
//   equal it puts them in the order of the sorted list, the later in the
//   file first; so the sort relies on no order of the keys it is given, and
//   where they stand in reverse file order, as make_keys makes them, it
//   finds them so already.
// A group is done when its keys stand at the same places in the key array
// in order; no key is ever written anywhere but in its group's places.
struct pending_group {
  std::size_t begin;
  std::size_t count;
  std::size_t offset;
  std::uint8_t shared;  // at most PREFIX_BYTES
  bool in_scratch;
};

// The state of one radix sort: the record block, the two arrays keys move
// between, and the stack of groups waiting, with how many wait and room for
// how many.
struct radix_sort_state {
  const char* record_block;
  sort_key* keys;
  sort_key* scratch;
  pending_group* waiting;
  std::size_t waiting_count;
  std::size_t waiting_room;
};

// Groups waiting are disjoint and hold two keys or more each (see
// wait_for_sorting), so no more than count / 2 wait at once. Each group is
// distributed at a byte further into the texts than the group it came
// from, and a text ends within SLOT_SIZE bytes, so a group descends from
// fewer than SLOT_SIZE distributions, each of which leaves at most RADIX
// groups waiting, its smallest taken at once.
constexpr std::size_t MOST_WAITING_GROUPS = RADIX * SLOT_SIZE;
static_assert(MOST_WAITING_GROUPS == 16384 &&
                  MOST_WAITING_GROUPS * sizeof(pending_group) ==
                      std::size_t{512} * 1024,
              "radix_sort.h states the stack's cap as 16,384 groups, 512 KiB");

std::size_t waiting_room_for(std::size_t count) {
  return std::max<std::size_t>(1, std::min(count / 2, MOST_WAITING_GROUPS));
}

// The one way onto the stack, which the room above holds for groups of two
// keys or more alone.
void wait_for_sorting(radix_sort_state& sort, const pending_group& group) {
  check_assumption(group.count >= 2,
                   "a group waits only while it holds two keys or more");
  check_assumption(sort.waiting_count < sort.waiting_room,
                   "the waiting groups fit the stack");
  sort.waiting[sort.waiting_count++] = group;
}

// The `count` keys of `from`, one or more, put at the same places of `to`,
// in the order of the sorted list, for keys whose texts agree before
// `offset`. `to` may be `from`: key i is read before any place after i - 1
// is written.
void insertion_sort(const char* record_block, const sort_key* from,
                    sort_key* to, std::size_t count, std::size_t offset) {
  const auto before = [&](const sort_key& a, const sort_key& b) {
    return sorted_before(record_block, a, b, offset);
  };
  to[0] = from[0];
  for (std::size_t next = 1; next < count; ++next) {
    const sort_key key = from[next];
    std::size_t hole = next;
    for (; hole > 0 && before(key, to[hole - 1]); --hole) {
      to[hole] = to[hole - 1];
    }
    to[hole] = key;
  }
}

// How many bytes at the start of their prefixes all `count` keys share, up
// to PREFIX_BYTES where the prefixes are all equal.
std::size_t shared_prefix_bytes(const sort_key* keys, std::size_t count) {
  std::uint64_t differ = 0;
  for (std::size_t i = 1; i < count; ++i) {
    differ |= keys[i].prefix ^ keys[0].prefix;
  }
  return static_cast<std::size_t>(std::countl_zero(differ)) / 8;
}

// The least and the greatest bucket that some key went to.
struct bucket_range {
  std::size_t least;
  std::size_t greatest;
};

// Moves the `count` keys of `from`, one or more, stably, to the same places
// of `to`, bucket by bucket in the order of bucket_of, which is below
// `buckets`, and returns the range of buckets used. On return ends[b] is
// where bucket b ends in `to`, counted from `to`, for each b in that range;
// outside it the buckets are empty, and only the range is summed, so that
// a group whose keys fill few buckets walks only those.
template <typename bucket_function>
bucket_range distribute(const sort_key* from, std::size_t count, sort_key* to,
                        std::size_t buckets, std::size_t* ends,
                        bucket_function bucket_of) {
  std::fill(ends, ends + buckets, std::size_t{0});
  for (std::size_t i = 0; i < count; ++i) ++ends[bucket_of(from[i])];
  bucket_range used{0, buckets - 1};
  while (ends[used.least] == 0) ++used.least;
  while (ends[used.greatest] == 0) --used.greatest;
  std::size_t start = 0;
  for (std::size_t b = used.least; b <= used.greatest; ++b) {
    const std::size_t size = ends[b];
    ends[b] = start;
    start += size;
  }
  for (const sort_key* key = from; key != from + count; ++key) {
    to[ends[bucket_of(*key)]++] = *key;
  }
  return used;
}

// The group's keys, in order, are put at their places in the key array.
void put_in_key_array(radix_sort_state& sort, bool in_scratch,
                      std::size_t begin, std::size_t count) {
  if (in_scratch) {
    std::copy(sort.scratch + begin, sort.scratch + begin + count,
              sort.keys + begin);
  }
}

// A bucket of a distributed group, or the whole range: `size` keys at
// `begin` in the array it went to, a group by the invariant once its
// prefixes hold its bytes from `offset`, the first `shared` of them the
// same in every key. It is done when it holds one key or texts that are
// all equal; it is sorted by insertion at once when small; otherwise it
// waits.
void finish_or_wait(radix_sort_state& sort, bool in_scratch, std::size_t begin,
                    std::size_t size, std::size_t offset, std::size_t shared,
                    bool all_equal) {
  sort_key* const keys = (in_scratch ? sort.scratch : sort.keys) + begin;
  if (size == 1 || all_equal) {
    order_equal_texts(keys, size);
    put_in_key_array(sort, in_scratch, begin, size);
  } else if (size <= INSERTION_SORT_MOST_KEYS) {
    // Sorted into the key array, which spares a copy there.
    insertion_sort(sort.record_block, keys, sort.keys + begin, size, offset);
  } else {
    wait_for_sorting(
        sort, pending_group{begin, size, offset,
                            static_cast<std::uint8_t>(shared), in_scratch});
  }
}

// Where the group's prefixes take at most VALUE_GROUP_MOST_VALUES values,
// distributes its keys by their whole prefixes and returns true; returns
// false, having moved nothing, where they take more. Each bucket's texts
// agree on the whole prefix, so it goes on from the next eight bytes, which
// are loaded; a bucket whose texts ended within the prefix is done. The
// greatest buckets wait deepest, so that the smallest texts are sorted
// first. While the values are found, each key's prefix is replaced by its
// value's slot in the table, so that each key is looked up there once:
// its bucket is then its slot's rank. Where the values are too many, the
// prefixes are put back.
bool distribute_by_value(radix_sort_state& sort, const pending_group& group,
                         sort_key* from, sort_key* to) {
  constexpr std::uint16_t FREE = 0xffff;
  std::uint64_t slot_prefix[VALUE_SLOTS];
  std::uint16_t slot_rank[VALUE_SLOTS];
  std::uint64_t values[VALUE_GROUP_MOST_VALUES];
  std::fill(slot_rank, slot_rank + VALUE_SLOTS, FREE);
  const auto slot_for = [&](std::uint64_t prefix) {
    // Fibonacci hashing: the top bits of the product mix every byte.
    std::size_t slot = static_cast<std::size_t>(
        (prefix * 0x9e3779b97f4a7c15u) >> (64 - VALUE_SLOT_BITS));
    while (slot_rank[slot] != FREE && slot_prefix[slot] != prefix) {
      slot = (slot + 1) % VALUE_SLOTS;
    }
    return slot;
  };
  std::size_t distinct = 0;
  for (std::size_t i = 0; i < group.count; ++i) {
    const std::size_t slot = slot_for(from[i].prefix);
    if (slot_rank[slot] == FREE) {
      if (distinct == VALUE_GROUP_MOST_VALUES) {
        for (std::size_t j = 0; j < i; ++j) {
          from[j].prefix = slot_prefix[from[j].prefix];
        }
        return false;
      }
      slot_prefix[slot] = from[i].prefix;
      slot_rank[slot] = 0;
      values[distinct++] = from[i].prefix;
    }
    from[i].prefix = slot;
  }
  std::sort(values, values + distinct);
  for (std::size_t v = 0; v < distinct; ++v) {
    slot_rank[slot_for(values[v])] = static_cast<std::uint16_t>(v);
  }
  std::size_t ends[VALUE_GROUP_MOST_VALUES];
  distribute(from, group.count, to + group.begin, distinct, ends,
             [&](const sort_key& key) { return slot_rank[key.prefix]; });
  for (std::size_t v = distinct; v-- > 0;) {
    const std::size_t begin = group.begin + (v == 0 ? 0 : ends[v - 1]);
    const std::size_t size = group.begin + ends[v] - begin;
    // A bucket of one text repeated, as a file of few distinct keywords
    // has, is done without loading the prefixes that would show it.
    const bool all_equal = text_ends_within(values[v]) || size == 1 ||
                           texts_equal_from(sort.record_block, to + begin, size,
                                            group.offset + PREFIX_BYTES);
    if (!all_equal) {
      load_prefixes(sort.record_block, to + begin, size,
                    group.offset + PREFIX_BYTES);
    }
    finish_or_wait(sort, !group.in_scratch, begin, size,
                   group.offset + PREFIX_BYTES, 0, all_equal);
  }
  return true;
}

// Sorts a group that waited, of more than INSERTION_SORT_MOST_KEYS keys, as
// far as one distribution, or to its end: bytes that all its texts share
// are skipped, and when they share their whole prefixes the next eight
// bytes are loaded, until the texts part or end equal. A group is
// distributed by whole prefixes where it is large and they take few
// values, and by its first byte in which the prefixes differ otherwise.
//
// That byte is mostly the first one the group is not known to share, as
// the distribution that made the group found the bytes before it shared
// and no more: where the first and the last key differ there, it is, and
// no pass over the prefixes looks for it.
void sort_group(radix_sort_state& sort, pending_group group) {
  sort_key* const from =
      (group.in_scratch ? sort.scratch : sort.keys) + group.begin;
  sort_key* const to = group.in_scratch ? sort.keys : sort.scratch;
  std::size_t position = group.shared;
  for (;;) {
    if (position == PREFIX_BYTES) {
      if (text_ends_within(from->prefix)) {
        finish_or_wait(sort, group.in_scratch, group.begin, group.count,
                       group.offset, position, true);
        return;
      }
      group.offset += PREFIX_BYTES;
      load_prefixes(sort.record_block, from, group.count, group.offset);
      position = 0;
    }
    if (byte_of(from[0].prefix, position) !=
        byte_of(from[group.count - 1].prefix, position)) {
      break;
    }
    const std::size_t shared = shared_prefix_bytes(from, group.count);
    if (shared == position) break;
    position = shared;
  }
  // The prefixes differ, first at `position`.
  if (group.count >= VALUE_GROUP_LEAST_KEYS &&
      distribute_by_value(sort, group, from, to)) {
    return;
  }
  // A distribution by whole prefixes that did not take the group left the
  // prefixes as they were.
  std::size_t ends[RADIX];
  const bucket_range used =
      distribute(from, group.count, to + group.begin, RADIX, ends,
                 [position](const sort_key& key) {
                   return byte_of(key.prefix, position);
                 });
  // Each bucket's texts agree one byte further; those of byte 0 ended
  // there and are equal.
  for (std::size_t byte = used.greatest + 1; byte-- > used.least;) {
    const std::size_t begin =
        group.begin + (byte == used.least ? 0 : ends[byte - 1]);
    const std::size_t size = group.begin + ends[byte] - begin;
    if (size == 0) continue;
    finish_or_wait(sort, !group.in_scratch, begin, size, group.offset,
                   position + 1, byte == 0);
  }
}

}  // namespace

bool radix_sort(const char* record_block, sort_key* keys, sort_key* scratch,
                std::size_t begin, std::size_t count, bool in_scratch) {
  if (count <= 1) {
    if (count == 1 && in_scratch) keys[begin] = scratch[begin];
    return true;
  }
  const std::size_t room = waiting_room_for(count);
  heap_array<pending_group> waiting = allocate_array<pending_group>(room);
  if (!waiting) return false;
  radix_sort_state sort{record_block, keys, scratch, waiting.get(), 0, room};
  finish_or_wait(sort, in_scratch, begin, count, 0, 0, false);
  while (sort.waiting_count > 0) {
    sort_group(sort, sort.waiting[--sort.waiting_count]);
  }
  return true;
}
