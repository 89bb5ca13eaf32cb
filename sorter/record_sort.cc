#include "record_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <limits>

#include "prefetch.h"
#include "record_block.h"

namespace {

constexpr std::size_t PREFIX_BYTES = sizeof(std::uint64_t);
constexpr std::size_t RADIX = 256;
static_assert(MOST_WAITING_GROUPS == RADIX * SLOT_SIZE);
// The table that finds the distinct prefixes of a value group has twice as
// many slots as it may hold values, so that probes stay short.
constexpr unsigned VALUE_SLOT_BITS = 9;
constexpr std::size_t VALUE_SLOTS = std::size_t{1} << VALUE_SLOT_BITS;
static_assert(VALUE_SLOTS >= 2 * VALUE_GROUP_MOST_VALUES);

// A record takes SLOT_SIZE bytes of the address space, so its index is
// below 2^(digits - 6) and the top six bits of an index are free. While the
// keys are dealt, the keys in the key array carry there the pile each went
// to (or STRAY) and a mark for a key whose text equals that of the key
// before it on its pile; the keys are clean again before anything reads
// their records.
static_assert(SLOT_SIZE >= 64);
constexpr unsigned INDEX_BITS = std::numeric_limits<std::size_t>::digits - 6;
constexpr std::size_t INDEX_MASK = (std::size_t{1} << INDEX_BITS) - 1;
constexpr std::size_t PILE_FIELD = std::size_t{31} << INDEX_BITS;
constexpr std::size_t TIE_MARK = std::size_t{1} << (INDEX_BITS + 5);
constexpr std::size_t STRAY = MERGE_PILES;
static_assert(STRAY < 32);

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

// Gives each key the prefix of its text from `offset`. Only texts that go
// on past offset - 1 are given one, so the bytes read lie within the text
// or at its NUL.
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

// The order of the sorted list, the one rule that the merge, the radix sort
// and the piles all keep: by text, as `text_order` tells how the texts of
// `a` and `b` compare (its sign as strcmp's), and of equal texts the later
// in the file first. No two keys share an index, so no two keys tie.
bool sorted_before(int text_order, const sort_key& a, const sort_key& b) {
  return text_order != 0 ? text_order < 0 : a.index > b.index;
}

// The same order for clean keys whose prefixes hold their texts' eight
// bytes from `offset`, where the texts agree before it.
bool sorted_before(const char* record_block, const sort_key& a,
                   const sort_key& b, std::size_t offset) {
  return sorted_before(compare_texts(record_block, a, b, offset), a, b);
}

// Makes the keys from `first` on: the key at place i is that of record
// count - 1 - i, so the keys stand in reverse file order: equal texts stand
// as the sorted list has them, which the radix sort then only checks.
void make_keys(const char* record_block, std::size_t count, sort_key* keys,
               std::size_t first) {
  for (std::size_t i = first; i < count; ++i) {
    const std::size_t index = count - 1 - i;
    keys[i] = sort_key{prefix_of(record_block + SLOT_SIZE * index), index};
  }
}

// Puts keys of equal texts in the order of the sorted list, the later in
// the file first. They mostly stand so already, or the other way round.
void order_equal_texts(sort_key* keys, std::size_t count) {
  const auto later_first = [](const sort_key& a, const sort_key& b) {
    return sorted_before(0, a, b);
  };
  if (std::is_sorted(keys, keys + count, later_first)) return;
  std::reverse(keys, keys + count);
  if (std::is_sorted(keys, keys + count, later_first)) return;
  std::sort(keys, keys + count, later_first);
}

// ---------------------------------------------------------------------------
// The radix sort: MSD radix sort with cached prefixes (Kärkkäinen and
// Rantala, "Engineering radix sort for strings"), iterative.

// Keys still to be sorted, `count` of them from `begin` in the key array or
// in the scratch array. Invariant, on which every step relies:
// - the keys at [begin, begin + count) are those whose places are
//   [begin, begin + count) once the sort that holds them is done: every text
//   before them there is smaller and every text after them greater than
//   each of theirs;
// - their texts agree on every byte before `offset`, and each key's prefix
//   holds its text's eight bytes from `offset`;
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
  bool in_scratch;
};

// The state of one radix sort: the record block, the two arrays keys move
// between, and the stack of groups waiting, with how many wait.
struct radix_sort_state {
  const char* record_block;
  sort_key* keys;
  sort_key* scratch;
  pending_group* waiting;
  std::size_t waiting_count;
};

// Groups waiting are disjoint and hold two keys or more each, so no more
// than count / 2 wait at once. Each group is distributed at a byte further
// into the texts than the group it came from, and a text ends within
// SLOT_SIZE bytes, so a group descends from fewer than SLOT_SIZE
// distributions, each of which leaves at most RADIX groups waiting, its
// smallest taken at once.
std::size_t waiting_room_for(std::size_t count) {
  return std::max<std::size_t>(1, std::min(count / 2, MOST_WAITING_GROUPS));
}

// Into the order of the sorted list, for keys whose texts agree before
// `offset`.
void insertion_sort(const char* record_block, sort_key* keys, std::size_t count,
                    std::size_t offset) {
  const auto before = [&](const sort_key& a, const sort_key& b) {
    return sorted_before(record_block, a, b, offset);
  };
  for (std::size_t next = 1; next < count; ++next) {
    const sort_key key = keys[next];
    std::size_t hole = next;
    for (; hole > 0 && before(key, keys[hole - 1]); --hole) {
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

// Moves the `count` keys of `from`, stably, to the same places of `to`,
// bucket by bucket in the order of bucket_of, which is below `buckets`.
// On return ends[b] is where bucket b ends in `to`, counted from `to`.
template <typename bucket_function>
void distribute(const sort_key* from, std::size_t count, sort_key* to,
                std::size_t buckets, std::size_t* ends,
                bucket_function bucket_of) {
  std::fill(ends, ends + buckets, std::size_t{0});
  for (std::size_t i = 0; i < count; ++i) ++ends[bucket_of(from[i])];
  std::size_t start = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::size_t size = ends[b];
    ends[b] = start;
    start += size;
  }
  for (std::size_t i = 0; i < count; ++i) {
    to[ends[bucket_of(from[i])]++] = from[i];
  }
}

// The group's keys, in order, are put at their places in the key array.
void finish(radix_sort_state& sort, bool in_scratch, std::size_t begin,
            std::size_t count) {
  if (in_scratch) {
    std::copy(sort.scratch + begin, sort.scratch + begin + count,
              sort.keys + begin);
  }
}

// A bucket of a distributed group, `size` keys at `begin` in the array it
// went to: a group by the invariant once its prefixes hold its bytes from
// `offset`. It is done when it holds one key or texts that are all equal;
// otherwise it waits.
void settle(radix_sort_state& sort, bool in_scratch, std::size_t begin,
            std::size_t size, std::size_t offset, bool all_equal) {
  if (size == 1 || all_equal) {
    order_equal_texts((in_scratch ? sort.scratch : sort.keys) + begin, size);
    finish(sort, in_scratch, begin, size);
    return;
  }
  sort.waiting[sort.waiting_count++] =
      pending_group{begin, size, offset, in_scratch};
}

// Where the group's prefixes take at most VALUE_GROUP_MOST_VALUES values,
// distributes its keys by their whole prefixes and returns true; returns
// false, having moved nothing, where they take more. Each bucket's texts
// agree on the whole prefix, so it goes on from the next eight bytes, which
// are loaded; a bucket whose texts ended within the prefix is done. The
// greatest buckets wait deepest, so that the smallest texts are sorted
// first.
bool distribute_by_value(radix_sort_state& sort, const pending_group& group,
                         const sort_key* from, sort_key* to) {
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
    if (slot_rank[slot] != FREE) continue;
    if (distinct == VALUE_GROUP_MOST_VALUES) return false;
    slot_prefix[slot] = from[i].prefix;
    slot_rank[slot] = 0;
    values[distinct++] = from[i].prefix;
  }
  std::sort(values, values + distinct);
  for (std::size_t v = 0; v < distinct; ++v) {
    slot_rank[slot_for(values[v])] = static_cast<std::uint16_t>(v);
  }
  std::size_t ends[VALUE_GROUP_MOST_VALUES];
  distribute(
      from, group.count, to + group.begin, distinct, ends,
      [&](const sort_key& key) { return slot_rank[slot_for(key.prefix)]; });
  for (std::size_t v = distinct; v-- > 0;) {
    const std::size_t begin = group.begin + (v == 0 ? 0 : ends[v - 1]);
    const std::size_t size = group.begin + ends[v] - begin;
    const bool all_equal = text_ends_within(values[v]);
    if (!all_equal && size > 1) {
      load_prefixes(sort.record_block, to + begin, size,
                    group.offset + PREFIX_BYTES);
    }
    settle(sort, !group.in_scratch, begin, size, group.offset + PREFIX_BYTES,
           all_equal);
  }
  return true;
}

// Sorts a group as far as one distribution, or to its end: bytes that all
// its texts share are skipped, and when they share their whole prefixes the
// next eight bytes are loaded, until the texts part, end equal, or are few
// enough for insertion. A group is distributed by whole prefixes where it
// is large and they take few values, and by its first byte in which the
// prefixes differ otherwise.
void sort_group(radix_sort_state& sort, pending_group group) {
  sort_key* const from =
      (group.in_scratch ? sort.scratch : sort.keys) + group.begin;
  sort_key* const to = group.in_scratch ? sort.keys : sort.scratch;
  for (;;) {
    if (group.count <= INSERTION_SORT_MOST) {
      insertion_sort(sort.record_block, from, group.count, group.offset);
      finish(sort, group.in_scratch, group.begin, group.count);
      return;
    }
    const std::uint64_t differ = prefix_differences(from, group.count);
    if (differ != 0) break;
    if (text_ends_within(from->prefix)) {
      settle(sort, group.in_scratch, group.begin, group.count, group.offset,
             true);
      return;
    }
    group.offset += PREFIX_BYTES;
    load_prefixes(sort.record_block, from, group.count, group.offset);
  }
  if (group.count >= VALUE_GROUP_LEAST_KEYS &&
      distribute_by_value(sort, group, from, to)) {
    return;
  }
  // Before the first bit that differs, all prefixes agree.
  const std::size_t position = static_cast<std::size_t>(std::countl_zero(
                                   prefix_differences(from, group.count))) /
                               8;
  std::size_t ends[RADIX];
  distribute(from, group.count, to + group.begin, RADIX, ends,
             [position](const sort_key& key) {
               return byte_of(key.prefix, position);
             });
  // Each bucket's texts agree one byte further; those of byte 0 ended
  // there and are equal.
  for (std::size_t byte = RADIX; byte-- > 0;) {
    const std::size_t begin = group.begin + (byte == 0 ? 0 : ends[byte - 1]);
    const std::size_t size = group.begin + ends[byte] - begin;
    if (size == 0) continue;
    settle(sort, !group.in_scratch, begin, size, group.offset, byte == 0);
  }
}

// Sorts the `count` keys at `begin` in the key array, or in the scratch
// array, stably by text into the same places of the key array, using the
// same places of the other array on the way. Returns false, having sorted
// nothing, when the stack of waiting groups cannot be allocated.
bool radix_sort(const char* record_block, sort_key* keys, sort_key* scratch,
                std::size_t begin, std::size_t count, bool in_scratch) {
  if (count <= 1) {
    if (count == 1 && in_scratch) keys[begin] = scratch[begin];
    return true;
  }
  heap_array<pending_group> waiting =
      allocate_array<pending_group>(waiting_room_for(count));
  if (!waiting) return false;
  radix_sort_state sort{record_block, keys, scratch, waiting.get(), 0};
  sort.waiting[sort.waiting_count++] =
      pending_group{begin, count, 0, in_scratch};
  while (sort.waiting_count > 0) {
    sort_group(sort, sort.waiting[--sort.waiting_count]);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The adaptive sort: natural runs, patience piles and a tournament merge.

// The end of a pile as the dealing sees it: copies of its last keys, clean,
// with the places in the key array where they stand, the last at `top`,
// those before it below (mod PILE_END_KEYS), `known` of them in all.
struct pile_end {
  sort_key key[PILE_END_KEYS];
  std::size_t place[PILE_END_KEYS];
  std::size_t top;
  std::size_t known;
};

const sort_key& last_of(const pile_end& end) { return end.key[end.top]; }

// The key `depth` keys below the last, for depth < end.known.
const sort_key& below_last(const pile_end& end, std::size_t depth) {
  return end.key[(end.top + PILE_END_KEYS - depth) % PILE_END_KEYS];
}

// The state of the dealing: the piles open, in `by_last` from the greatest
// last text to the smallest, which they stay in (see put_on_open_pile), so
// that the first fit there is the best; how many keys went to each pile and
// how many are strays (sizes[STRAY]); and which piles took a key equal to
// their last.
struct dealing_state {
  const char* record_block;
  sort_key* keys;
  pile_end piles[MERGE_PILES];
  std::size_t by_last[MERGE_PILES];
  std::size_t open;
  // The piles that took the last keys, the latest first.
  std::size_t recent[PILE_END_KEYS - 1];
  std::size_t sizes[MERGE_PILES + 1];
  bool ties[MERGE_PILES];
};

int compare_first(const char* record_block, const sort_key& a,
                  const sort_key& b) {
  return compare_texts(record_block, a, b, 0);
}

void put_on_pile(dealing_state& deal, std::size_t pile, std::size_t place,
                 bool tie) {
  pile_end& end = deal.piles[pile];
  end.top = (end.top + 1) % PILE_END_KEYS;
  end.key[end.top] = deal.keys[place];
  end.place[end.top] = place;
  end.known = std::min(end.known + 1, PILE_END_KEYS);
  deal.keys[place].index |= (pile << INDEX_BITS) | (tie ? TIE_MARK : 0);
  deal.ties[pile] = deal.ties[pile] || tie;
  if (deal.recent[0] != pile) {
    std::copy_backward(std::begin(deal.recent), std::end(deal.recent) - 1,
                       std::end(deal.recent));
    deal.recent[0] = pile;
  }
  ++deal.sizes[pile];
}

// Deals the clean key at `place` onto the first open pile whose last text
// is not greater than its own (first fit, as in patience sorting), so that
// every pile rises by text in file order, and returns true; returns false,
// changing nothing, when it fits none. The last texts of the piles fall
// strictly along by_last: the key fits no pile before the one it goes to,
// so is smaller than the last there, and it is not smaller than the old
// last of its own pile, which was greater than the next one's.
bool put_on_open_pile(dealing_state& deal, std::size_t place) {
  const sort_key& key = deal.keys[place];
  for (std::size_t at = 0; at < deal.open; ++at) {
    const int order = compare_first(deal.record_block,
                                    last_of(deal.piles[deal.by_last[at]]), key);
    if (order <= 0) {
      put_on_pile(deal, deal.by_last[at], place, order == 0);
      return true;
    }
  }
  return false;
}

// Takes the last `depth` keys off the pile at `at` in by_last, as strays,
// and puts the key at `place`, which fits no pile but is not smaller than
// the key that is then the pile's last, there instead. Its text is then the
// smallest last, so the pile moves to the end of by_last.
void set_aside_last(dealing_state& deal, std::size_t at, std::size_t depth,
                    std::size_t place, bool tie) {
  const std::size_t pile = deal.by_last[at];
  pile_end& end = deal.piles[pile];
  for (std::size_t taken = 0; taken < depth; ++taken) {
    // A mark the key taken off had goes with it; strays are made clean when
    // they are gathered.
    sort_key& key = deal.keys[end.place[end.top]];
    key.index = (key.index & ~PILE_FIELD) | (STRAY << INDEX_BITS);
    end.top = (end.top + PILE_END_KEYS - 1) % PILE_END_KEYS;
  }
  end.known -= depth;
  deal.sizes[pile] -= depth;
  deal.sizes[STRAY] += depth;
  put_on_pile(deal, pile, place, tie);
  std::rotate(deal.by_last + at, deal.by_last + at + 1,
              deal.by_last + deal.open);
}

// Deals the clean key at `place`, which fits no open pile: onto a new pile
// while fewer than MERGE_PILES are open; its last is then the smallest.
// Else, where some pile has a key not greater than it among the last few,
// the keys above that one on the pile where they are fewest are taken off
// as strays (most likely strays that block the sorted sequence behind
// them) and the key goes there instead; else the key is a stray.
void put_elsewhere(dealing_state& deal, std::size_t place) {
  const sort_key key = deal.keys[place];
  if (deal.open < MERGE_PILES) {
    deal.by_last[deal.open] = deal.open;
    deal.piles[deal.open].known = 0;
    put_on_pile(deal, deal.open++, place, false);
    return;
  }
  // Only the piles that took the last few keys are looked at: a sorted
  // sequence is blocked where it went last, and a key that comes with no
  // order costs no more than these few comparisons. Every pile is open here,
  // and each opening put its pile first in `recent`, so `recent` names open
  // piles alone.
  std::size_t best_pile = MERGE_PILES;
  std::size_t best_depth = PILE_END_KEYS;
  bool tie = false;
  for (const std::size_t pile : deal.recent) {
    const pile_end& end = deal.piles[pile];
    for (std::size_t depth = 1; depth < std::min(end.known, best_depth);
         ++depth) {
      const int order =
          compare_first(deal.record_block, below_last(end, depth), key);
      if (order <= 0) {
        best_pile = pile;
        best_depth = depth;
        tie = order == 0;
        break;
      }
    }
  }
  if (best_pile != MERGE_PILES) {
    const std::size_t at = static_cast<std::size_t>(
        std::find(deal.by_last, deal.by_last + deal.open, best_pile) -
        deal.by_last);
    set_aside_last(deal, at, best_depth, place, tie);
    return;
  }
  deal.keys[place].index |= STRAY << INDEX_BITS;
  ++deal.sizes[STRAY];
}

// What turn_fall found: the lowest place of the run that does not rise from
// the place asked about, and whether the run was turned.
struct fall {
  std::size_t low;
  bool turned;
};

// Where the keys from `place` down (in file order from the record at
// `place` on) do not rise for at least TURNED_FALL_LEAST_KEYS keys, turns
// them around in place, so that they rise. A run that does not rise,
// turned, stands by text and of equal texts the later first, as the sorted
// list has them; the piles take the turned run as any other keys.
fall turn_fall(const char* record_block, sort_key* keys, std::size_t place) {
  std::size_t low = place;
  while (low > 0 &&
         compare_first(record_block, keys[low - 1], keys[low]) <= 0) {
    --low;
  }
  if (place - low + 1 < TURNED_FALL_LEAST_KEYS) return fall{low, false};
  std::reverse(keys + low, keys + place + 1);
  return fall{low, true};
}

// Gathers the dealt keys into the scratch array, clean but for the marks of
// ties: pile after pile from the front, each in the order dealt, so rising;
// and the strays at the back. On return next[pile] is where the pile ends.
void gather(const dealing_state& deal, std::size_t count, sort_key* scratch,
            std::size_t* next) {
  std::size_t start = 0;
  for (std::size_t pile = 0; pile < deal.open; ++pile) {
    next[pile] = start;
    start += deal.sizes[pile];
  }
  std::size_t stray_next = count;
  for (std::size_t place = count; place-- > 0;) {
    sort_key key = deal.keys[place];
    const std::size_t pile = (key.index & PILE_FIELD) >> INDEX_BITS;
    if (pile == STRAY) {
      key.index &= INDEX_MASK;
      scratch[--stray_next] = key;
    } else {
      key.index &= INDEX_MASK | TIE_MARK;
      scratch[next[pile]++] = key;
    }
  }
}

// Puts each run of equal texts on a pile, which the dealing marked, in the
// order of the sorted list, and clears the marks.
void order_ties(sort_key* pile, std::size_t size) {
  std::size_t run = 0;
  while (run < size) {
    std::size_t end = run + 1;
    while (end < size && (pile[end].index & TIE_MARK) != 0) {
      pile[end++].index &= INDEX_MASK;
    }
    if (end - run > 1) order_equal_texts(pile + run, end - run);
    run = end;
  }
}

// One run of the merge: its next key and its end.
struct merge_run {
  const sort_key* next;
  const sort_key* end;
};

// Merges two runs into `out`, as merge_runs does but without the tree, the
// first either standing in place as merge_runs's run 0 does, or not, and
// then written too.
void merge_two(const char* record_block, merge_run first, merge_run second,
               sort_key* out, bool first_in_place) {
  while (first.next != first.end && second.next != second.end) {
    *out++ = sorted_before(record_block, *second.next, *first.next, 0)
                 ? *second.next++
                 : *first.next++;
  }
  out = std::copy(second.next, second.end, out);
  if (!first_in_place) std::copy(first.next, first.end, out);
}

// Merges the runs into `out` with a tournament tree of losers (Knuth, The
// Art of Computer Programming, vol. 3, 5.4.1): each inner node holds the
// run that lost the match there, the winner goes on up, so that each key
// written replays one path of log2(runs) matches. Each run stands in the
// order of the sorted list, and so does what is written: `keys_left` keys,
// all there are, or where `first_in_place`, those of runs 1 on and as many
// of run 0 as come before their last. Run 0 then stands already at the back
// of the array that `out` is in, where what is written ends; writing never
// overtakes its next key, since fewer keys have been written than stand
// before it while another run has keys, and once none has, the rest of run
// 0 stands where it belongs.
void merge_runs(const char* record_block, merge_run* runs, std::size_t count,
                sort_key* out, std::size_t keys_left, bool first_in_place) {
  if (count == 2) {
    merge_two(record_block, runs[0], runs[1], out, first_in_place);
    return;
  }
  const auto beats = [&](std::size_t a, std::size_t b) {
    if (runs[a].next == runs[a].end) return false;
    if (runs[b].next == runs[b].end) return true;
    return sorted_before(record_block, *runs[a].next, *runs[b].next, 0);
  };
  // Zeroed, so that no count of runs leaves the first match unset.
  std::size_t loser[MERGE_PILES + 1] = {};
  std::size_t winner[2 * (MERGE_PILES + 1)] = {};
  for (std::size_t run = 0; run < count; ++run) winner[count + run] = run;
  for (std::size_t node = count; node-- > 1;) {
    const std::size_t a = winner[2 * node];
    const std::size_t b = winner[2 * node + 1];
    const bool a_wins = beats(a, b);
    winner[node] = a_wins ? a : b;
    loser[node] = a_wins ? b : a;
  }
  std::size_t top = winner[1];
  for (; keys_left > 0; ++out) {
    *out = *runs[top].next++;
    if (top != 0 || !first_in_place) --keys_left;
    for (std::size_t node = (count + top) / 2; node >= 1; node /= 2) {
      if (beats(loser[node], top)) std::swap(loser[node], top);
    }
  }
}

// Where the file is made of few sorted runs, sorts the keys made by
// make_keys into the order of the sorted list and returns true: records are
// dealt in file order onto at most MERGE_PILES rising piles, long falling
// runs turned first, so that a sorted file with keywords added anywhere,
// up to MERGE_PILES sorted lists dealt in turn, and files that rise and
// fall in long runs fit; the strays that fit no pile are sorted by the
// radix sort, and the piles and the strays merged through a tree of
// losers. It gives up as soon as more than one key in
// GIVE_UP_STRAY_SHARE of those dealt, once GIVE_UP_LEAST_KEYS are, is a
// stray: it then makes the keys it dealt or moved again and returns false,
// with *failed false. On random input that happens within the first keys, so
// that a random file pays little for it. *failed is set, with false
// returned, when memory for the radix sort of the strays runs out.
// Nothing here relies on more than the keys it is given: every pile, every
// turned fall and the strays each stand in the order of the sorted list
// before they are merged.
bool merge_sort_runs(const char* record_block, std::size_t count,
                     sort_key* keys, sort_key* scratch, bool* failed) {
  *failed = false;
  if (count <= INSERTION_SORT_MOST) return false;
  dealing_state deal{};
  // Each pile opened goes first in `recent`, so once all are open, `recent`
  // names none but open piles.
  static_assert(MERGE_PILES + 1 >= PILE_END_KEYS);
  std::fill(std::begin(deal.recent), std::end(deal.recent), MERGE_PILES);
  deal.record_block = record_block;
  deal.keys = keys;
  // The lowest place a turned fall reached: a turn moves keys across the
  // place being dealt, so a give-up makes the keys again from there.
  std::size_t lowest_changed = count;
  // Places at and above this one were looked at as part of a fall already.
  std::size_t fall_checked_from = count;
  for (std::size_t place = count; place-- > 0;) {
    if (put_on_open_pile(deal, place)) continue;
    // Where the key starts a long fall, the fall is turned and its first
    // key, now its smallest, dealt instead. That key fits no open pile
    // either, being not greater than the one that fitted none, so it goes
    // elsewhere as that one would have.
    if (place < fall_checked_from) {
      const fall run = turn_fall(record_block, keys, place);
      fall_checked_from = run.low;
      if (run.turned) lowest_changed = std::min(lowest_changed, run.low);
    }
    put_elsewhere(deal, place);
    const std::size_t dealt = count - place;
    if (deal.sizes[STRAY] * GIVE_UP_STRAY_SHARE > dealt &&
        dealt >= GIVE_UP_LEAST_KEYS) {
      make_keys(record_block, count, keys, std::min(place, lowest_changed));
      return false;
    }
  }
  std::size_t pile_begin[MERGE_PILES];
  gather(deal, count, scratch, pile_begin);
  const std::size_t strays = deal.sizes[STRAY];
  merge_run runs[MERGE_PILES + 1];
  runs[0] = merge_run{keys + count - strays, keys + count};
  for (std::size_t pile = 0; pile < deal.open; ++pile) {
    sort_key* const first = scratch + pile_begin[pile] - deal.sizes[pile];
    if (deal.ties[pile]) order_ties(first, deal.sizes[pile]);
    runs[1 + pile] = merge_run{first, first + deal.sizes[pile]};
  }
  // The strays are sorted into their places in the key array, through
  // those of the scratch, which hold no pile.
  if (!radix_sort(record_block, keys, scratch, count - strays, strays, true)) {
    *failed = true;
    return false;
  }
  load_prefixes(record_block, keys + count - strays, strays, 0);
  // Where one pile holds most keys, as a sorted file with keywords added
  // has it, the others are merged first, behind the strays, so that each
  // key of that pile then costs one comparison rather than one for each
  // level of the tree.
  std::size_t largest = 1;
  for (std::size_t run = 2; run <= deal.open; ++run) {
    if (runs[run].end - runs[run].next >
        runs[largest].end - runs[largest].next) {
      largest = run;
    }
  }
  const std::size_t largest_size =
      static_cast<std::size_t>(runs[largest].end - runs[largest].next);
  if (deal.open > 1 && largest_size > count / 2) {
    const merge_run whole = runs[largest];
    std::copy(runs + largest + 1, runs + deal.open + 1, runs + largest);
    const std::size_t rest = count - largest_size;
    merge_runs(record_block, runs, deal.open, keys + count - rest,
               rest - strays, true);
    runs[0] = merge_run{keys + count - rest, keys + count};
    runs[1] = whole;
    merge_runs(record_block, runs, 2, keys, largest_size, true);
  } else if (strays == 0) {
    merge_runs(record_block, runs + 1, deal.open, keys, count, false);
  } else {
    merge_runs(record_block, runs, deal.open + 1, keys, count - strays, true);
  }
  return true;
}

// The number of bytes at the start that every text shares, where there are
// eight or more: the prefixes made from byte 0 are then all equal and tell
// no two texts apart, so that every comparison would read two records and
// the radix sort would load every prefix again for each eight bytes shared.
// Else 0, which the first key whose prefix differs from the first one's
// tells. The bytes counted lie before every text's NUL, so two texts compare
// as their bytes from there on do, and are equal just where those are.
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

}  // namespace

bool sort_records(const char* record_block, std::size_t count,
                  sort_key* scratch, heap_array<sort_key>* sorted) {
  heap_array<sort_key> keys = allocate_array<sort_key>(count);
  if (!keys) return false;
  make_keys(record_block, count, keys.get(), 0);
  // Where all texts share eight bytes or more, everything below reads each
  // text from the first byte in which some two differ, as if the record
  // block began there; the indices are unchanged.
  const std::size_t shared = shared_start(record_block, keys.get(), count);
  const char* const texts = record_block + shared;
  if (shared > 0) make_keys(texts, count, keys.get(), 0);
  bool failed = false;
  if (!merge_sort_runs(texts, count, keys.get(), scratch, &failed)) {
    if (failed || !radix_sort(texts, keys.get(), scratch, 0, count, false)) {
      return false;
    }
  }
  *sorted = std::move(keys);
  return true;
}
