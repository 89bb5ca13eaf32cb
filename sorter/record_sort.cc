#include "record_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "keyword_reader.h"
#include "prefetch.h"

namespace {

constexpr std::size_t PREFIX_BYTES = sizeof(std::uint64_t);
constexpr std::size_t RADIX = 256;
// The table that finds the values of a group distributed by whole prefixes
// has twice as many slots as MAX_VALUES, so that probes stay short.
constexpr unsigned VALUE_SLOT_BITS = 9;
constexpr std::size_t VALUE_SLOTS = std::size_t{1} << VALUE_SLOT_BITS;
// Each group is distributed at a byte further into the texts than the group
// it came from, and a text ends within SLOT_SIZE bytes, so a group descends
// from at most SLOT_SIZE distributions, each of which leaves at most RADIX
// groups waiting.
constexpr std::size_t MAX_PENDING = RADIX * SLOT_SIZE;

// The eight bytes of `text` from its start, those from its NUL on taken as
// zero, read as a big-endian number: comparing two prefixes orders texts as
// strcmp does as far as the prefixes reach, and a zero last byte says that
// the text ended within them. Nothing after the NUL is read: the slot holds
// there the rest of a line cut by a NUL, or bytes never written.
std::uint64_t prefix_of(const char* text) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < PREFIX_BYTES && text[i] != '\0'; ++i) {
    prefix |= std::uint64_t{static_cast<unsigned char>(text[i])}
              << (8 * (PREFIX_BYTES - 1 - i));
  }
  return prefix;
}

unsigned byte_of(std::uint64_t prefix, std::size_t position) {
  return static_cast<unsigned>(prefix >> (8 * (PREFIX_BYTES - 1 - position))) &
         0xff;
}

bool text_ends_within(std::uint64_t prefix) { return (prefix & 0xff) == 0; }

const char* text_of(const char* record_block, const sort_key& key) {
  return record_block + SLOT_SIZE * key.index;
}

// Keys still to be sorted, `count` of them from `begin` in the key array or
// in the scratch array. Invariant, on which every step relies:
// - the keys at [begin, begin + count) are those whose ranks are
//   [begin, begin + count) when sorted: every text before them is smaller
//   and every text after them greater than each of theirs;
// - their texts agree on every byte before `offset`, and each key's prefix
//   holds its text's eight bytes from `offset`;
// - keys of equal texts stand in reverse file order, later first, which is
//   the order of the sorted list: the keys start in that order, and every
//   step below moves keys stably.
// A group is done when its keys stand at the same places in the key array
// in order; no key is ever written anywhere but in its group's places.
struct pending_group {
  std::size_t begin;
  std::size_t count;
  std::size_t offset;
  bool in_scratch;
};

// Gives each key of the group the prefix of its text from `offset`. Only
// texts that go on past offset - 1 are reloaded, so the bytes read lie
// within the text or at its NUL.
void load_prefixes(const char* record_block, sort_key* keys, std::size_t count,
                   std::size_t offset) {
  for (std::size_t i = 0; i < count; ++i) {
    if (i + PREFETCH_DISTANCE < count) {
      prefetch(text_of(record_block, keys[i + PREFETCH_DISTANCE]) + offset);
    }
    keys[i].prefix = prefix_of(text_of(record_block, keys[i]) + offset);
  }
}

// How the text of `a` sorts against that of `b`, as strcmp tells, when the
// two agree before `offset` and their prefixes hold their bytes from there.
int compare_texts(const char* record_block, const sort_key& a,
                  const sort_key& b, std::size_t offset) {
  if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
  if (text_ends_within(a.prefix)) return 0;  // the texts are equal
  return std::strcmp(text_of(record_block, a) + offset + PREFIX_BYTES,
                     text_of(record_block, b) + offset + PREFIX_BYTES);
}

bool text_before(const char* record_block, const sort_key& a, const sort_key& b,
                 std::size_t offset) {
  return compare_texts(record_block, a, b, offset) < 0;
}

// Stable: a key moves only past keys whose texts are greater, so equal texts
// keep their order.
void insertion_sort(const char* record_block, sort_key* keys, std::size_t count,
                    std::size_t offset) {
  for (std::size_t next = 1; next < count; ++next) {
    const sort_key key = keys[next];
    std::size_t hole = next;
    for (; hole > 0 && text_before(record_block, key, keys[hole - 1], offset);
         --hole) {
      keys[hole] = keys[hole - 1];
    }
    keys[hole] = key;
  }
}

// The bits in which some key's prefix differs from the first key's: zero
// when all `count` prefixes are equal.
std::uint64_t prefix_differences(const sort_key* keys, std::size_t count) {
  std::uint64_t differ = 0;
  for (std::size_t i = 1; i < count; ++i) {
    differ |= keys[i].prefix ^ keys[0].prefix;
  }
  return differ;
}

// An open-addressed table of the distinct prefixes of a group, with the
// number of keys of each and where its bucket fills next, and the prefixes
// in the order found.
struct prefix_table {
  std::uint64_t prefix[VALUE_SLOTS];
  std::size_t count[VALUE_SLOTS];  // 0 where the slot is free
  std::size_t next[VALUE_SLOTS];
  std::uint64_t values[MAX_VALUES];
};

std::size_t slot_of(const prefix_table& table, std::uint64_t prefix) {
  // Fibonacci hashing: the top bits of the product mix every byte.
  std::size_t slot = static_cast<std::size_t>((prefix * 0x9e3779b97f4a7c15u) >>
                                              (64 - VALUE_SLOT_BITS));
  while (table.count[slot] != 0 && table.prefix[slot] != prefix) {
    slot = (slot + 1) % VALUE_SLOTS;
  }
  return slot;
}

// What a sort keeps on the heap, so that its frames stay small whatever the
// input: the groups waiting, a stack, and the table of distribute_by_prefix.
struct sort_space {
  pending_group pending[MAX_PENDING];
  prefix_table table;
};

// The state of one sort: the record block, the two arrays keys move between,
// and its space, with how many groups wait there.
struct record_sort {
  const char* record_block;
  sort_key* keys;
  sort_key* scratch;
  sort_space* space;
  std::size_t waiting;
};

// The array a group's keys stand in, or the other one, into which it is
// distributed.
sort_key* array_of(const record_sort& sort, bool in_scratch) {
  return in_scratch ? sort.scratch : sort.keys;
}

// The group's keys, in order, are put at their places in the key array.
void finish(record_sort& sort, const sort_key* from, std::size_t begin,
            std::size_t count) {
  if (from != sort.keys) {
    std::copy(from + begin, from + begin + count, sort.keys + begin);
  }
}

// Distributes the group's keys, stably, by their byte at `position` of the
// prefix into the other array. Each bucket is a group by the invariant:
// its texts agree one byte further, and the buckets lie in the order of
// their bytes. A bucket of one key is done, and so is that of byte 0, whose
// texts all ended there and are equal; every other bucket waits.
void distribute(record_sort& sort, const pending_group& group,
                std::size_t offset, std::size_t position) {
  const sort_key* const from = array_of(sort, group.in_scratch) + group.begin;
  sort_key* const to = array_of(sort, !group.in_scratch);
  std::size_t starts[RADIX] = {};
  for (std::size_t i = 0; i < group.count; ++i) {
    ++starts[byte_of(from[i].prefix, position)];
  }
  std::size_t start = group.begin;
  for (std::size_t& bucket_start : starts) {
    const std::size_t size = bucket_start;
    bucket_start = start;
    start += size;
  }
  std::size_t ends[RADIX];
  std::copy(starts, starts + RADIX, ends);
  for (std::size_t i = 0; i < group.count; ++i) {
    to[ends[byte_of(from[i].prefix, position)]++] = from[i];
  }
  // The greatest bytes wait deepest, so that the groups are sorted from the
  // smallest texts up and the key array fills from its front.
  for (std::size_t byte = RADIX; byte-- > 0;) {
    const std::size_t size = ends[byte] - starts[byte];
    if (size == 0) continue;
    if (byte == 0 || size == 1) {
      finish(sort, to, starts[byte], size);
    } else {
      sort.space->pending[sort.waiting++] =
          pending_group{starts[byte], size, offset, !group.in_scratch};
    }
  }
}

// Where the group's prefixes take at most MAX_VALUES values, distributes its
// keys, stably, by their whole prefixes into the other array and returns
// true; returns false, having moved nothing, where they take more. Each
// bucket is a group by the invariant once its next eight bytes are loaded:
// its texts agree on the whole prefix, and the buckets lie in the order of
// their prefixes. A bucket of one key is done, and so is one whose texts
// ended within the prefix, which are equal; every other bucket waits.
bool distribute_by_prefix(record_sort& sort, const pending_group& group,
                          std::size_t offset) {
  const sort_key* const from = array_of(sort, group.in_scratch) + group.begin;
  sort_key* const to = array_of(sort, !group.in_scratch);
  prefix_table& table = sort.space->table;
  std::fill(table.count, table.count + VALUE_SLOTS, std::size_t{0});
  std::uint64_t* const values = table.values;
  std::size_t distinct = 0;
  for (std::size_t i = 0; i < group.count; ++i) {
    const std::size_t slot = slot_of(table, from[i].prefix);
    if (table.count[slot] == 0) {
      if (distinct == MAX_VALUES) return false;
      table.prefix[slot] = from[i].prefix;
      values[distinct++] = from[i].prefix;
    }
    ++table.count[slot];
  }
  std::sort(values, values + distinct);
  std::size_t start = group.begin;
  for (std::size_t v = 0; v < distinct; ++v) {
    const std::size_t slot = slot_of(table, values[v]);
    table.next[slot] = start;
    start += table.count[slot];
  }
  for (std::size_t i = 0; i < group.count; ++i) {
    to[table.next[slot_of(table, from[i].prefix)]++] = from[i];
  }
  // Each bucket now ends where it would fill next; the greatest wait deepest.
  for (std::size_t v = distinct; v-- > 0;) {
    const std::size_t size = table.count[slot_of(table, values[v])];
    const std::size_t begin = table.next[slot_of(table, values[v])] - size;
    if (text_ends_within(values[v]) || size == 1) {
      finish(sort, to, begin, size);
    } else {
      load_prefixes(sort.record_block, to + begin, size, offset + PREFIX_BYTES);
      sort.space->pending[sort.waiting++] =
          pending_group{begin, size, offset + PREFIX_BYTES, !group.in_scratch};
    }
  }
  return true;
}

// Sorts a group as far as one distribution, or to its end: bytes that all
// its texts share are skipped, and when they share their whole prefixes the
// next eight bytes are loaded, until the texts part, end equal, or are few
// enough for insertion.
void sort_group(record_sort& sort, const pending_group& group) {
  sort_key* const array = array_of(sort, group.in_scratch);
  sort_key* const from = array + group.begin;
  std::size_t offset = group.offset;
  for (;;) {
    if (group.count <= INSERTION_SORT_MAX) {
      insertion_sort(sort.record_block, from, group.count, offset);
      finish(sort, array, group.begin, group.count);
      return;
    }
    const std::uint64_t differ = prefix_differences(from, group.count);
    if (differ != 0) {
      if (group.count >= VALUE_GROUP_MIN &&
          distribute_by_prefix(sort, group, offset)) {
        return;
      }
      // Before the first bit that differs, all prefixes agree.
      distribute(sort, group, offset,
                 static_cast<std::size_t>(std::countl_zero(differ)) / 8);
      return;
    }
    if (text_ends_within(from->prefix)) {
      finish(sort, array, group.begin, group.count);
      return;
    }
    offset += PREFIX_BYTES;
    load_prefixes(sort.record_block, from, group.count, offset);
  }
}

// Makes the keys from `first` on: the key at place i is that of record
// count - 1 - i, so the keys stand in reverse file order, the order of equal
// texts in the sorted list.
void make_keys(const char* record_block, std::size_t count, sort_key* keys,
               std::size_t first) {
  for (std::size_t i = first; i < count; ++i) {
    const std::size_t index = count - 1 - i;
    keys[i] = sort_key{prefix_of(record_block + SLOT_SIZE * index), index};
  }
}

// By text, and of equal texts the earlier in the file first, for keys whose
// prefixes hold their texts' first eight bytes. No two keys share an index,
// so no two keys tie.
bool in_file_order_before(const char* record_block, const sort_key& a,
                          const sort_key& b) {
  const int order = compare_texts(record_block, a, b, 0);
  return order != 0 ? order < 0 : a.index < b.index;
}

bool texts_equal(const char* record_block, const sort_key& a,
                 const sort_key& b) {
  return compare_texts(record_block, a, b, 0) == 0;
}

// Reverses each run of keys of equal texts in [first, last).
void reverse_equal_runs(const char* record_block, sort_key* first,
                        sort_key* last) {
  while (first != last) {
    sort_key* run_end = first + 1;
    while (run_end != last && texts_equal(record_block, *first, *run_end)) {
      ++run_end;
    }
    std::reverse(first, run_end);
    first = run_end;
  }
}

// Turns around, in the keys made by make_keys, every run of at least
// LONG_FALL records whose texts do not rise in file order, so that a file
// that rises and then falls (organ-pipe order) reads as two rising
// sequences, and puts the records of equal texts in each back in file
// order. Returns the first place it changed, or `count` if none.
std::size_t turn_long_falls(const char* record_block, std::size_t count,
                            sort_key* keys) {
  std::size_t first_changed = count;
  // Record r stands at place count - 1 - r, so a run of records is a run of
  // places, in reverse; a fall in file order is a rise from place to place.
  for (std::size_t end = count; end > 0;) {
    std::size_t start = end - 1;
    while (start > 0 &&
           !text_before(record_block, keys[start], keys[start - 1], 0)) {
      --start;
    }
    if (end - start >= LONG_FALL) {
      std::reverse(keys + start, keys + end);
      reverse_equal_runs(record_block, keys + start, keys + end);
      first_changed = start;
    }
    end = start;
  }
  return first_changed;
}

// Where the file is nearly sorted, or interleaves two sorted sequences, or
// rises and then falls, sorts the keys made by make_keys into the order of
// the sorted list in little more than linear time and returns true. Records
// are dealt in file order onto the first of two piles whose last text is not
// greater than theirs, so that each pile rises (first fit, as in patience
// sorting). A record that fits neither is set aside, and with it the last of
// the first pile, which may be the one stray that kept it out; the keys set
// aside are sorted apart, and the three runs merged. Records of equal texts
// are dealt in file order, as turn_long_falls leaves them, so each run is in
// order by text and file order, and so is the merge; reading each run of
// equal texts back then gives the order of the sorted list.
// Where more than one key in SET_ASIDE_SHARE would be set aside, it gives
// up: it makes the keys it moved again and returns false, leaving them as
// make_keys made them. The first pile is kept in place, behind the place
// being read; the second grows from the front of `scratch`, and the keys set
// aside from its back.
bool sort_nearly_sorted(const char* record_block, std::size_t count,
                        sort_key* keys, sort_key* scratch) {
  if (count <= INSERTION_SORT_MAX) return false;
  const std::size_t first_changed = turn_long_falls(record_block, count, keys);
  std::size_t first_pile = 0;
  std::size_t second_pile = 0;
  std::size_t aside = 0;
  for (std::size_t place = count; place-- > 0;) {
    const sort_key key = keys[place];
    if (first_pile == 0 ||
        !text_before(record_block, key, keys[count - first_pile], 0)) {
      keys[count - 1 - first_pile++] = key;
    } else if (second_pile == 0 ||
               !text_before(record_block, key, scratch[second_pile - 1], 0)) {
      scratch[second_pile++] = key;
    } else {
      scratch[count - 1 - aside++] = key;
      scratch[count - 1 - aside++] = keys[count - first_pile--];
      if (aside > count / SET_ASIDE_SHARE) {
        make_keys(record_block, count, keys, std::min(place, first_changed));
        return false;
      }
    }
  }
  // The first pile rises from the back of the keys towards the front.
  std::reverse(keys + count - first_pile, keys + count);
  const auto before = [record_block](const sort_key& a, const sort_key& b) {
    return in_file_order_before(record_block, a, b);
  };
  std::sort(scratch + count - aside, scratch + count, before);
  // A three-way merge into the front of the keys. The first pile is read
  // from where it stands: while the second pile or the keys set aside are
  // not used up, fewer keys have been written than stand before the first
  // pile's next one, so no key is overwritten before it is read; once both
  // are, the rest of the first pile stands where it belongs.
  struct run {
    const sort_key* next;
    const sort_key* end;
  };
  run runs[] = {{keys + count - first_pile, keys + count},
                {scratch, scratch + second_pile},
                {scratch + count - aside, scratch + count}};
  for (sort_key* out = keys;
       runs[1].next != runs[1].end || runs[2].next != runs[2].end; ++out) {
    run* least = nullptr;
    for (run& candidate : runs) {
      if (candidate.next != candidate.end &&
          (!least || before(*candidate.next, *least->next))) {
        least = &candidate;
      }
    }
    *out = *least->next++;
  }
  reverse_equal_runs(record_block, keys, keys + count);
  return true;
}

}  // namespace

bool sort_records(const char* record_block, std::size_t count,
                  sort_key* scratch, heap_array<sort_key>* sorted) {
  heap_array<sort_key> keys = allocate_array<sort_key>(count);
  if (!keys) return false;
  make_keys(record_block, count, keys.get(), 0);
  if (!sort_nearly_sorted(record_block, count, keys.get(), scratch)) {
    heap_array<sort_space> space = allocate_array<sort_space>(1);
    if (!space) return false;
    record_sort sort{record_block, keys.get(), scratch, space.get(), 0};
    if (count > 1) {
      sort.space->pending[sort.waiting++] = pending_group{0, count, 0, false};
    }
    while (sort.waiting > 0) {
      const pending_group group = sort.space->pending[--sort.waiting];
      sort_group(sort, group);
    }
  }
  *sorted = std::move(keys);
  return true;
}
