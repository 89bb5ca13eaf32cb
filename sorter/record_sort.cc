#include "record_sort.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "keyword_reader.h"
#include "prefetch.h"

namespace {

constexpr std::size_t PREFIX_BYTES = sizeof(std::uint64_t);
constexpr std::size_t RADIX = 256;
constexpr std::size_t WIDE_RADIX = RADIX * RADIX;
// A group this large is distributed by two bytes at a time: clearing and
// summing WIDE_RADIX counts costs it less than a second pass over its keys.
constexpr std::size_t WIDE_GROUP_MIN = WIDE_RADIX;
// A group of this many keys or more, most of which agree at the start of a
// prefix, and that holds no more than MAX_VALUES distinct prefixes, is
// distributed by whole prefixes; the table that finds them has twice as many
// slots, so that probes stay short.
constexpr std::size_t VALUE_GROUP_MIN = 1024;
constexpr std::size_t MAX_VALUES = 256;
constexpr unsigned VALUE_SLOT_BITS = 9;
constexpr std::size_t VALUE_SLOTS = std::size_t{1} << VALUE_SLOT_BITS;
// A group this small is sorted by insertion: clearing, summing and walking
// RADIX counts would cost it more than its comparisons.
constexpr std::size_t INSERTION_SORT_MAX = 32;
// Keys nearly in order are dealt onto two piles, unless more than one key in
// SET_ASIDE_SHARE would be set aside: each key that fits neither pile sets
// two keys aside.
constexpr std::size_t SET_ASIDE_SHARE = 16;
// A falling run at least this long is turned around before the keys are
// dealt; in random order such runs are too rare to cost anything.
constexpr std::size_t LONG_RUN = 64;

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

// The end of the run of keys from `first` whose prefixes equal its own.
sort_key* end_of_equal_prefixes(sort_key* first, sort_key* last) {
  sort_key* end = first + 1;
  while (end != last && end->prefix == first->prefix) ++end;
  return end;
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

// Gives each key of [first, last) the prefix of its text from `offset`.
void load_prefixes(const char* record_block, sort_key* first, sort_key* last,
                   std::size_t offset) {
  for (sort_key* key = first; key != last; ++key) {
    if (static_cast<std::size_t>(last - key) > PREFETCH_DISTANCE) {
      prefetch(record_block + SLOT_SIZE * key[PREFETCH_DISTANCE].index +
               offset);
    }
    key->prefix = prefix_of(record_block + SLOT_SIZE * key->index + offset);
  }
}

// Whether the texts of `count` keys are all equal from `offset` on. A group
// of one text repeated is thus found equal in one pass over its records,
// rather than in one for every eight bytes; where the texts differ, the pass
// stops at the first that differs from the first text, and the cost of a
// wasted pass is bounded by the loads of the next prefixes that follow it.
bool texts_equal_from(const char* record_block, const sort_key* keys,
                      std::size_t count, std::size_t offset) {
  const char* const first = record_block + SLOT_SIZE * keys[0].index + offset;
  for (std::size_t i = 1; i < count; ++i) {
    if (i + PREFETCH_DISTANCE < count) {
      prefetch(record_block + SLOT_SIZE * keys[i + PREFETCH_DISTANCE].index +
               offset);
    }
    if (std::strcmp(record_block + SLOT_SIZE * keys[i].index + offset, first) !=
        0) {
      return false;
    }
  }
  return true;
}

// Puts `count` keys of equal texts, which are in file order, in their tie
// order, the later first, where they must end: reversing a run reads it back
// in the order that insert_node lists equal texts in.
void put_equal_texts(sort_key* keys, sort_key* other, std::size_t count,
                     bool end_in_other) {
  if (end_in_other) {
    std::reverse_copy(keys, keys + count, other);
  } else {
    std::reverse(keys, keys + count);
  }
}

// Sorts keys whose texts agree before `offset`, and whose prefixes hold their
// eight bytes from there, by their texts, the later first of equal ones, when
// equal texts come in file order: by prefix first, stably, then each run of
// equal prefixes by the next eight bytes of its texts if they go on, and back
// to front if they end. A text ends within SLOT_SIZE bytes, so this goes at
// most SLOT_SIZE / 8 calls deep.
void insertion_sort(const char* record_block, sort_key* first, sort_key* last,
                    std::size_t offset) {
  for (sort_key* next = first; next != last; ++next) {
    const sort_key key = *next;
    sort_key* hole = next;
    for (; hole != first && key.prefix < hole[-1].prefix; --hole) {
      *hole = hole[-1];
    }
    *hole = key;
  }
  // Most groups have no two equal prefixes, which one pass without branches
  // tells.
  bool any_equal = false;
  for (const sort_key* key = first; key + 1 < last; ++key) {
    any_equal |= key[0].prefix == key[1].prefix;
  }
  if (!any_equal) return;
  for (sort_key* run = first; run != last;) {
    sort_key* const run_end = end_of_equal_prefixes(run, last);
    if (run_end - run > 1 && (run->prefix & 0xff) == 0) {
      std::reverse(run, run_end);
    } else if (run_end - run > 1) {
      load_prefixes(record_block, run, run_end, offset + PREFIX_BYTES);
      insertion_sort(record_block, run, run_end, offset + PREFIX_BYTES);
    }
    run = run_end;
  }
}

// A small open-addressed table of the distinct prefixes of a group, with
// the count of each and then where its bucket fills next, and the distinct
// prefixes in order with where each bucket starts.
struct prefix_table {
  std::uint64_t prefix[VALUE_SLOTS];
  std::size_t count[VALUE_SLOTS];  // 0 where the slot is free
  std::size_t next[VALUE_SLOTS];
  std::uint64_t values[MAX_VALUES];
  std::size_t starts[MAX_VALUES];
};

// Each pass that distributes a group starts at a byte further into the
// texts than the pass whose bucket the group is, so no more than SLOT_SIZE
// passes by bytes are under way at once, and no more than SLOT_SIZE / 8 by
// whole prefixes, which start eight bytes further each. Their counts and
// tables live here, on the heap, one set for each pass under way, so that
// the stack a sort needs does not grow with how deep its passes go.
struct pass_space {
  std::size_t ends[SLOT_SIZE][RADIX];
  prefix_table tables[SLOT_SIZE / PREFIX_BYTES];
  std::size_t passes;         // by bytes, under way
  std::size_t prefix_passes;  // by whole prefixes, under way
  std::size_t* wide_ends;     // WIDE_RADIX counts, or null for small inputs
};

// Takes the next set of counts for the duration of a pass.
class pass_counts {
 public:
  pass_counts(std::size_t& under_way) : under_way_(under_way) { ++under_way_; }
  pass_counts(const pass_counts&) = delete;
  pass_counts& operator=(const pass_counts&) = delete;
  ~pass_counts() { --under_way_; }
  std::size_t index() const { return under_way_ - 1; }

 private:
  std::size_t& under_way_;
};

void radix_sort(const char* record_block, sort_key* keys, sort_key* other,
                std::size_t count, std::size_t offset, std::size_t position,
                bool end_in_other, pass_space* space);

// Sorts a bucket of `size` keys at `bucket` whose texts agree before byte
// `position` of their prefixes, or that ended there if `ended`; `home` is
// the same stretch of the other array, where the sorted keys end if
// `end_at_home`.
void sort_bucket(const char* record_block, sort_key* bucket, sort_key* home,
                 std::size_t size, std::size_t offset, std::size_t position,
                 bool ended, bool end_at_home, pass_space* space) {
  if (ended || size == 1) {
    put_equal_texts(bucket, home, size, end_at_home);
  } else if (position == PREFIX_BYTES) {
    load_prefixes(record_block, bucket, bucket + size, offset + PREFIX_BYTES);
    radix_sort(record_block, bucket, home, size, offset + PREFIX_BYTES, 0,
               end_at_home, space);
  } else {
    radix_sort(record_block, bucket, home, size, offset, position, end_at_home,
               space);
  }
}

std::size_t slot_of(const prefix_table& table, std::uint64_t prefix) {
  // Fibonacci hashing: the top bits of the product mix every byte.
  std::size_t slot = static_cast<std::size_t>((prefix * 0x9e3779b97f4a7c15u) >>
                                              (64 - VALUE_SLOT_BITS));
  while (table.count[slot] != 0 && table.prefix[slot] != prefix) {
    slot = (slot + 1) % VALUE_SLOTS;
  }
  return slot;
}

// Where a group holds at most MAX_VALUES distinct prefixes, distributes its
// keys by their whole prefixes in one pass into `other`, sorts each bucket
// on from the next prefix and returns true; returns false, having moved
// nothing, where there are more. The passes by bytes call it where one
// bucket would take most of a group at the start of a prefix, as where texts
// are prefixes of one another: they would move most keys once a byte, to
// peel off the few that end there.
bool distribute_by_prefix(const char* record_block, sort_key* keys,
                          sort_key* other, std::size_t count,
                          std::size_t offset, bool end_in_other,
                          pass_space* space) {
  const pass_counts pass(space->prefix_passes);
  prefix_table& table = space->tables[pass.index()];
  std::fill(table.count, table.count + VALUE_SLOTS, std::size_t{0});
  std::uint64_t* const values = table.values;
  std::size_t distinct = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t slot = slot_of(table, keys[i].prefix);
    if (table.count[slot] == 0) {
      if (distinct == MAX_VALUES) return false;
      table.prefix[slot] = keys[i].prefix;
      values[distinct++] = keys[i].prefix;
    }
    ++table.count[slot];
  }
  std::sort(values, values + distinct);
  std::size_t* const starts = table.starts;
  std::size_t start = 0;
  for (std::size_t v = 0; v < distinct; ++v) {
    const std::size_t slot = slot_of(table, values[v]);
    starts[v] = start;
    table.next[slot] = start;
    start += table.count[slot];
  }
  // In file order, so that the order of equal prefixes is kept.
  for (std::size_t i = 0; i < count; ++i) {
    other[table.next[slot_of(table, keys[i].prefix)]++] = keys[i];
  }
  for (std::size_t v = 0; v < distinct; ++v) {
    const std::size_t end = v + 1 < distinct ? starts[v + 1] : count;
    // A zero last byte ends the texts, which are then equal.
    sort_bucket(record_block, other + starts[v], keys + starts[v],
                end - starts[v], offset, PREFIX_BYTES, (values[v] & 0xff) == 0,
                !end_in_other, space);
  }
  return true;
}

// Distributes the keys of radix_sort by their byte at `position` into
// `other` and sorts each bucket on from there; returns false, having done
// nothing, when all keys have the same byte there.
bool distribute(const char* record_block, sort_key* keys, sort_key* other,
                std::size_t count, std::size_t offset, std::size_t position,
                bool end_in_other, pass_space* space) {
  const pass_counts pass(space->passes);
  std::size_t* const ends = space->ends[pass.index()];
  std::fill(ends, ends + RADIX, std::size_t{0});
  for (std::size_t i = 0; i < count; ++i) {
    ++ends[byte_of(keys[i].prefix, position)];
  }
  if (ends[byte_of(keys[0].prefix, position)] == count) return false;
  if (position == 0 && count >= VALUE_GROUP_MIN &&
      *std::max_element(ends, ends + RADIX) > count / 2 &&
      distribute_by_prefix(record_block, keys, other, count, offset,
                           end_in_other, space)) {
    return true;
  }
  std::size_t end = 0;
  for (std::size_t byte = 0; byte < RADIX; ++byte) {
    end += ends[byte];
    ends[byte] = end;
  }
  // Backwards, so that the order of equal bytes is kept.
  for (std::size_t i = count; i-- > 0;) {
    other[--ends[byte_of(keys[i].prefix, position)]] = keys[i];
  }
  // ends[b] is now where bucket b starts.
  for (std::size_t byte = 0; byte < RADIX; ++byte) {
    const std::size_t start = ends[byte];
    const std::size_t size =
        (byte + 1 < RADIX ? ends[byte + 1] : count) - start;
    if (size == 0) continue;
    // A zero byte ends the texts, which are then equal.
    sort_bucket(record_block, other + start, keys + start, size, offset,
                position + 1, byte == 0, !end_in_other, space);
  }
  return true;
}

unsigned pair_of(std::uint64_t prefix, std::size_t position) {
  return static_cast<unsigned>(prefix >> (8 * (PREFIX_BYTES - 2 - position))) &
         0xffff;
}

// As distribute, by the two bytes from `position` at once, so that a large
// group whose texts part one byte at a time, as where they are prefixes of
// one another, is moved half as often. The counts take the WIDE_RADIX places
// of the space's wide_ends, free again once the keys are distributed, so one
// array serves every call; the buckets are then found by walking the
// distributed keys.
bool distribute_wide(const char* record_block, sort_key* keys, sort_key* other,
                     std::size_t count, std::size_t offset,
                     std::size_t position, bool end_in_other,
                     pass_space* space) {
  std::size_t* const wide_ends = space->wide_ends;
  std::fill(wide_ends, wide_ends + WIDE_RADIX, std::size_t{0});
  for (std::size_t i = 0; i < count; ++i) {
    ++wide_ends[pair_of(keys[i].prefix, position)];
  }
  if (wide_ends[pair_of(keys[0].prefix, position)] == count) return false;
  if (position == 0 &&
      *std::max_element(wide_ends, wide_ends + WIDE_RADIX) > count / 2 &&
      distribute_by_prefix(record_block, keys, other, count, offset,
                           end_in_other, space)) {
    return true;
  }
  std::size_t end = 0;
  for (std::size_t pair = 0; pair < WIDE_RADIX; ++pair) {
    end += wide_ends[pair];
    wide_ends[pair] = end;
  }
  for (std::size_t i = count; i-- > 0;) {
    other[--wide_ends[pair_of(keys[i].prefix, position)]] = keys[i];
  }
  for (std::size_t start = 0; start < count;) {
    const unsigned pair = pair_of(other[start].prefix, position);
    std::size_t end_of_pair = start + 1;
    while (end_of_pair < count &&
           pair_of(other[end_of_pair].prefix, position) == pair) {
      ++end_of_pair;
    }
    // A zero in either byte ends the texts: a zero first byte is followed
    // by another.
    sort_bucket(record_block, other + start, keys + start, end_of_pair - start,
                offset, position + 2, (pair & 0xff) == 0, !end_in_other, space);
    start = end_of_pair;
  }
  return true;
}

// Sorts `count` keys whose texts agree before byte `position` of the prefixes
// they hold, those of the texts' eight bytes from `offset`, and among which
// equal texts come in file order. The keys are at `keys`; `other` is the same
// stretch of the other array, through which the keys are distributed, and
// the sorted keys end there if `end_in_other`. Groups of WIDE_GROUP_MIN keys
// or more are distributed by two bytes at a time, with the counts at the
// space's wide_ends, which is null where there are fewer keys than that; the
// space holds the counts of the other passes too. Each call
// that distributes passes its buckets on to calls at least one byte further,
// so the calls go at most as deep as a text is long.
void radix_sort(const char* record_block, sort_key* keys, sort_key* other,
                std::size_t count, std::size_t offset, std::size_t position,
                bool end_in_other, pass_space* space) {
  for (;;) {
    if (count <= INSERTION_SORT_MAX) {
      insertion_sort(record_block, keys, keys + count, offset);
      if (end_in_other) std::copy(keys, keys + count, other);
      return;
    }
    if (count >= WIDE_GROUP_MIN && position + 1 < PREFIX_BYTES
            ? distribute_wide(record_block, keys, other, count, offset,
                              position, end_in_other, space)
            : distribute(record_block, keys, other, count, offset, position,
                         end_in_other, space)) {
      return;
    }
    // All agree at this byte: go on at the first byte where any two differ,
    // or at the next prefix, or stop where the texts are equal.
    const std::uint64_t differ = prefix_differences(keys, count);
    if (differ != 0) {
      position = static_cast<std::size_t>(std::countl_zero(differ)) / 8;
    } else if ((keys[0].prefix & 0xff) != 0 &&
               !texts_equal_from(record_block, keys, count,
                                 offset + PREFIX_BYTES)) {
      offset += PREFIX_BYTES;
      position = 0;
      load_prefixes(record_block, keys, keys + count, offset);
    } else {
      put_equal_texts(keys, other, count, end_in_other);
      return;
    }
  }
}

// The order the piles below keep: by prefix, and by file order where the
// prefixes are equal. Every key has its own index, so no two keys tie.
bool before(const sort_key& a, const sort_key& b) {
  return a.prefix != b.prefix ? a.prefix < b.prefix : a.index < b.index;
}

// Merges three sorted runs into [keys, keys + the three counts): the first
// is already at the front of that range, the other two lie elsewhere.
// Working from the back never overwrites a key of the first run before it
// moves.
void merge_runs(sort_key* keys, std::size_t first_count, const sort_key* second,
                std::size_t second_count, const sort_key* third,
                std::size_t third_count) {
  for (std::size_t end = first_count + second_count + third_count;
       second_count + third_count > 0; --end) {
    std::size_t* greatest = nullptr;
    const sort_key* greatest_key = nullptr;
    const auto consider = [&](const sort_key* run, std::size_t& count) {
      if (count > 0 && (!greatest || before(*greatest_key, run[count - 1]))) {
        greatest = &count;
        greatest_key = &run[count - 1];
      }
    };
    consider(keys, first_count);
    consider(second, second_count);
    consider(third, third_count);
    keys[end - 1] = *greatest_key;
    --*greatest;
  }
}

// Turns around every run of LONG_RUN keys or more of falling prefixes, not
// all equal, so that an organ-pipe order, rising then falling, reads as two
// rising sequences to the piles below, and returns whether it turned any.
// Keys of equal prefixes in a turned run go back to file order, the order
// the piles keep among them.
bool turn_long_falls(sort_key* keys, std::size_t count) {
  bool turned = false;
  for (std::size_t start = 0; start < count;) {
    std::size_t end = start + 1;
    while (end < count && keys[end].prefix <= keys[end - 1].prefix) ++end;
    if (end - start >= LONG_RUN && keys[end - 1].prefix != keys[start].prefix) {
      std::reverse(keys + start, keys + end);
      for (sort_key* same = keys + start; same != keys + end;) {
        sort_key* const same_end = end_of_equal_prefixes(same, keys + end);
        std::reverse(same, same_end);
        same = same_end;
      }
      turned = true;
    }
    start = end;
  }
  return turned;
}

// Where keys are nearly in order by `before`, or interleave two sequences in
// that order, sorts them so in little more than linear time and returns
// true: one pass deals each key onto the first of two piles whose last key
// it does not precede, the first pile in place and the second at the front
// of `aside`. A key that fits neither goes to the back of `aside` together
// with the last key of the first pile, so each misfit sets two keys aside.
// Only those are sorted; then everything is merged back. Where the keys set
// aside would come to more than one in SET_ASIDE_SHARE, it puts the keys in
// file order and returns false; `turned` says whether they were not in file
// order to begin with, but turned by turn_long_falls. `aside` must have room
// for `count` keys.
bool sort_mostly_in_order(sort_key* keys, std::size_t count, sort_key* aside,
                          bool turned) {
  std::size_t first_pile = 0;
  std::size_t second_pile = 0;
  std::size_t left_over = 0;  // at the back of aside
  for (std::size_t i = 0; i < count; ++i) {
    const sort_key key = keys[i];
    if (first_pile == 0 || before(keys[first_pile - 1], key)) {
      keys[first_pile++] = key;
    } else if (second_pile == 0 || before(aside[second_pile - 1], key)) {
      aside[second_pile++] = key;
    } else {
      aside[count - ++left_over] = keys[--first_pile];
      aside[count - ++left_over] = key;
      if (left_over > count / SET_ASIDE_SHARE) {
        // The keys dealt so far, and, if runs were turned, the keys not yet
        // dealt, are gathered at the front of aside and put back in file
        // order, that is by index. An index is not a place in `keys`: these
        // keys may be any run of the file's, so the gathered keys go back
        // from the front, where the keys dealt came from; the keys after i
        // are otherwise in their places already.
        std::size_t held = second_pile;
        held = static_cast<std::size_t>(
            std::copy(keys, keys + first_pile, aside + held) - aside);
        if (turned) {
          held = static_cast<std::size_t>(
              std::copy(keys + i + 1, keys + count, aside + held) - aside);
        }
        if (held != count - left_over) {
          std::copy(aside + count - left_over, aside + count, aside + held);
        }
        held += left_over;
        std::sort(aside, aside + held,
                  [](const sort_key& a, const sort_key& b) {
                    return a.index < b.index;
                  });
        std::copy(aside, aside + held, keys);
        return false;
      }
    }
  }
  sort_key* const left = aside + count - left_over;
  std::sort(left, left + left_over,
            [](const sort_key& a, const sort_key& b) { return before(a, b); });
  merge_runs(keys, first_pile, aside, second_pile, left, left_over);
  return true;
}

void sort_in_file_order(const char* record_block, sort_key* keys,
                        sort_key* scratch, std::size_t count,
                        std::size_t offset, bool long_fall, pass_space* space);

// Whether some LONG_RUN keys in a row have falling prefixes, equal ones
// included.
bool has_long_fall(const sort_key* keys, std::size_t count) {
  std::size_t falling = 0;  // keys in the run of falling prefixes, less one
  for (std::size_t i = 1; i < count; ++i) {
    falling = keys[i].prefix <= keys[i - 1].prefix ? falling + 1 : 0;
    if (falling + 1 >= LONG_RUN) return true;
  }
  return false;
}

// Keys in order by `before`, whose texts agree before `offset` and whose
// prefixes hold their eight bytes from there, are put in order by their
// whole texts: each run of equal prefixes goes back to front where its texts
// end, and where they go on is sorted by the rest of its texts as the keys
// were, so that texts sharing a long start still find their order through
// the piles when they have one.
void order_equal_prefixes(const char* record_block, sort_key* keys,
                          sort_key* scratch, std::size_t count,
                          std::size_t offset, pass_space* space) {
  for (std::size_t run = 0; run < count;) {
    const std::size_t size = static_cast<std::size_t>(
        end_of_equal_prefixes(keys + run, keys + count) - (keys + run));
    sort_key* const first = keys + run;
    if ((first->prefix & 0xff) == 0) {
      std::reverse(first, first + size);
    } else if (size > 1) {
      const std::size_t next = offset + PREFIX_BYTES;
      load_prefixes(record_block, first, first + size, next);
      if (size > INSERTION_SORT_MAX) {
        sort_in_file_order(record_block, first, scratch + run, size, next,
                           has_long_fall(first, size), space);
      } else {
        insertion_sort(record_block, first, first + size, next);
      }
    }
    run += size;
  }
}

// Sorts `count` keys in file order whose texts agree before `offset` and
// whose prefixes hold their eight bytes from there, the later first of equal
// texts, through the piles where they take the keys and through the radix
// sort where they do not; `long_fall` says whether has_long_fall holds. It
// and order_equal_prefixes call each other once for every eight bytes, so at
// most SLOT_SIZE / 8 times.
void sort_in_file_order(const char* record_block, sort_key* keys,
                        sort_key* scratch, std::size_t count,
                        std::size_t offset, bool long_fall, pass_space* space) {
  // Texts that share whole prefixes go straight on to the next eight bytes,
  // or stop where they are equal.
  while (count > 0 && prefix_differences(keys, count) == 0) {
    if ((keys[0].prefix & 0xff) == 0 ||
        texts_equal_from(record_block, keys, count, offset + PREFIX_BYTES)) {
      std::reverse(keys, keys + count);
      return;
    }
    offset += PREFIX_BYTES;
    load_prefixes(record_block, keys, keys + count, offset);
    long_fall = has_long_fall(keys, count);
  }
  const bool turned = long_fall && turn_long_falls(keys, count);
  if (sort_mostly_in_order(keys, count, scratch, turned)) {
    order_equal_prefixes(record_block, keys, scratch, count, offset, space);
  } else {
    radix_sort(record_block, keys, scratch, count, offset, 0, false, space);
  }
}

}  // namespace

bool sort_records(const char* record_block, std::size_t count,
                  sort_key* scratch, heap_array<sort_key>* sorted) {
  heap_array<sort_key> keys = allocate_array<sort_key>(count);
  if (!keys) return false;
  std::uint64_t previous = 0;
  std::size_t falling = 0;  // keys in the run of falling prefixes, less one
  std::size_t longest_fall = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t prefix = prefix_of(record_block + SLOT_SIZE * i);
    keys[i] = sort_key{prefix, i};
    falling = i > 0 && prefix <= previous ? falling + 1 : 0;
    longest_fall = std::max(longest_fall, falling);
    previous = prefix;
  }
  heap_array<pass_space> space = allocate_array<pass_space>(1);
  if (!space) return false;
  space[0].passes = 0;
  space[0].prefix_passes = 0;
  heap_array<std::size_t> wide_ends;
  if (count >= WIDE_GROUP_MIN) {
    wide_ends = allocate_array<std::size_t>(WIDE_RADIX);
    if (!wide_ends) return false;
  }
  space[0].wide_ends = wide_ends.get();
  sort_in_file_order(record_block, keys.get(), scratch, count, 0,
                     longest_fall + 1 >= LONG_RUN, space.get());
  *sorted = std::move(keys);
  return true;
}
