#include "pile_dealing.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "assumption_check.h"
#include "record_block.h"

namespace {

// The pile field and the tie mark, in the spare bits above an index
// (sort_keys.h), which pile_dealing.h says fit there.
constexpr std::size_t INDEX_MASK = (std::size_t{1} << INDEX_BITS) - 1;
constexpr std::size_t PILE_FIELD = ((std::size_t{1} << PILE_FIELD_BITS) - 1)
                                   << INDEX_BITS;
constexpr std::size_t TIE_MARK = std::size_t{1}
                                 << (INDEX_BITS + PILE_FIELD_BITS);
constexpr std::size_t STRAY = MERGE_PILES;

// The end of a pile as the dealing sees it: the places in the key array of
// its last keys, in a ring, the key that made the pile `size` keys long in
// entry size % KEYS_KEPT_AT_PILE_END, so that the pile's size tells where
// its last key is; below the last key the pile still holds, where it holds
// fewer, NO_PLACE. The keys dealt stay where they are, as a turned fall
// moves only keys not yet dealt, so a place names its key until the keys
// are gathered.
constexpr std::size_t NO_PLACE = ~std::size_t{0};

struct pile_end {
  std::size_t place[KEYS_KEPT_AT_PILE_END];
};

std::size_t& ring_entry(pile_end& end, std::size_t size) {
  return end.place[size % KEYS_KEPT_AT_PILE_END];
}

// The place of the key `depth` keys below the last of a pile of `size`
// keys, or NO_PLACE.
std::size_t place_below_last(const pile_end& end, std::size_t size,
                             std::size_t depth) {
  return end
      .place[(size + KEYS_KEPT_AT_PILE_END - depth) % KEYS_KEPT_AT_PILE_END];
}

// The state of the dealing: the piles open, in `by_last` from the greatest
// last text to the smallest, which they stay in (see put_on_open_pile), so
// that the first fit there is the best; and how many keys went to each pile
// and how many are strays (sizes[STRAY]).
struct dealing_state {
  const char* record_block;
  sort_key* keys;
  pile_end piles[MERGE_PILES];
  std::size_t by_last[MERGE_PILES];
  // The prefix of each pile's last key, in the order of by_last: the keys
  // dealt are compared with these first, which lie together in one cache
  // line, and with the pile's last key only where the prefixes are equal.
  std::uint64_t last_prefix[MERGE_PILES];
  std::size_t open;
  // The piles that took the last keys, the latest first.
  std::size_t recent[KEYS_KEPT_AT_PILE_END - 1];
  std::size_t sizes[MERGE_PILES + 1];
};

// The key dealt at `place`, clean: the one to compare, as the dealing marks
// the keys it deals.
sort_key dealt_key(const dealing_state& deal, std::size_t place) {
  sort_key key = deal.keys[place];
  key.index &= INDEX_MASK;
  return key;
}

// The place of the last key of an open pile.
std::size_t last_place(const dealing_state& deal, std::size_t pile) {
  return place_below_last(deal.piles[pile], deal.sizes[pile], 0);
}

// Inline: it runs for nearly every key, from three places, and as a call it
// cost about a fifth of the dealing.
inline void put_on_pile(dealing_state& deal, std::size_t pile,
                        std::size_t place, bool tie) {
  ring_entry(deal.piles[pile], ++deal.sizes[pile]) = place;
  deal.keys[place].index |= (pile << INDEX_BITS) | (tie ? TIE_MARK : 0);
  if (deal.recent[0] != pile) {
    // Shifted one by one, in plain moves: a copy of the block is a call to
    // memmove, paid for nearly every key of lists dealt in turn.
    for (std::size_t i = std::size(deal.recent) - 1; i > 0; --i) {
      deal.recent[i] = deal.recent[i - 1];
    }
    deal.recent[0] = pile;
  }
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
  const std::uint64_t prefix = key.prefix;
  const std::size_t open = deal.open;
  for (std::size_t at = 0; at < open; ++at) {
    const std::uint64_t last = deal.last_prefix[at];
    if (last > prefix) continue;
    const int order =
        last < prefix
            ? -1
            : compare_from_start(
                  deal.record_block,
                  dealt_key(deal, last_place(deal, deal.by_last[at])), key);
    if (order <= 0) {
      deal.last_prefix[at] = prefix;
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
    // A stray carries no tie mark: it was equal to the key below it on its
    // pile, which it is no longer on.
    std::size_t& entry = ring_entry(end, deal.sizes[pile]--);
    sort_key& key = deal.keys[entry];
    key.index = (key.index & INDEX_MASK) | (STRAY << INDEX_BITS);
    entry = NO_PLACE;
  }
  deal.sizes[STRAY] += depth;
  put_on_pile(deal, pile, place, tie);
  std::rotate(deal.by_last + at, deal.by_last + at + 1,
              deal.by_last + deal.open);
  std::rotate(deal.last_prefix + at, deal.last_prefix + at + 1,
              deal.last_prefix + deal.open);
  deal.last_prefix[deal.open - 1] = deal.keys[place].prefix;
}

// Deals the clean key at `place`, which fits no open pile: onto a new pile
// while fewer than MERGE_PILES are open; its last is then the smallest.
// Else, where some pile has a key not greater than it among the last few,
// the keys above that one on the pile where they are fewest are taken off
// as strays (most likely strays that block the sorted sequence behind
// them) and the key goes there instead; else the key is a stray.
void deal_unfitting_key(dealing_state& deal, std::size_t place) {
  const sort_key key = deal.keys[place];
  if (deal.open < MERGE_PILES) {
    deal.by_last[deal.open] = deal.open;
    deal.last_prefix[deal.open] = key.prefix;
    std::fill(std::begin(deal.piles[deal.open].place),
              std::end(deal.piles[deal.open].place), NO_PLACE);
    put_on_pile(deal, deal.open++, place, false);
    return;
  }
  // Only the piles that took the last few keys are looked at: a sorted
  // sequence is blocked where it went last, and a key that comes with no
  // order costs no more than these few comparisons. Every pile is open here,
  // and each opening put its pile first in `recent`, so `recent` names open
  // piles alone.
  std::size_t best_pile = MERGE_PILES;
  std::size_t best_depth = KEYS_KEPT_AT_PILE_END;
  bool tie = false;
  for (const std::size_t pile : deal.recent) {
    const pile_end& end = deal.piles[pile];
    for (std::size_t depth = 1; depth < best_depth; ++depth) {
      const std::size_t below = place_below_last(end, deal.sizes[pile], depth);
      if (below == NO_PLACE) break;
      const int order =
          compare_from_start(deal.record_block, dealt_key(deal, below), key);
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

// Where the keys from `place` down (in file order from the record at
// `place` on) do not rise for at least TURNED_FALL_LEAST_KEYS keys, turns
// them around in place, so that they rise, and lowers *lowest_changed, the
// lowest place whose key has moved, to the lowest it moved. Returns the
// lowest place of the run that does not rise from `place`, turned or not.
// A run that does not rise, turned, stands by text and of equal texts the
// later first, as the sorted list has them; the piles take the turned run
// as any other keys.
std::size_t turn_fall(const char* record_block, sort_key* keys,
                      std::size_t place, std::size_t* lowest_changed) {
  std::size_t low = place;
  while (low > 0 &&
         compare_from_start(record_block, keys[low - 1], keys[low]) <= 0) {
    --low;
  }
  if (place - low + 1 < TURNED_FALL_LEAST_KEYS) return low;
  std::reverse(keys + low, keys + place + 1);
  *lowest_changed = std::min(*lowest_changed, low);
  return low;
}

// Puts the run of equal texts that a pile holds at [first, end) of the
// scratch array, in file order, in the order of the sorted list.
void order_equal_run(sort_key* scratch, std::size_t first, std::size_t end) {
  order_equal_texts(scratch + first, end - first);
}

// Gathers the dealt keys into the scratch array, clean: pile after pile
// from the front, each in the order dealt, so rising, and each run of equal
// texts on it, which the dealing marked, put in the order of the sorted
// list as the key after it comes; and the strays behind them, in the order
// dealt, as if on one more pile, whose keys carry no tie mark.
void gather(const dealing_state& deal, std::size_t count, sort_key* scratch) {
  // Where each pile and the strays start, where the next key of each goes,
  // and where the run of equal texts a pile is gathering starts, or
  // NO_PLACE while it gathers none.
  std::size_t first[MERGE_PILES + 1];
  std::size_t next[MERGE_PILES + 1];
  std::size_t tied_from[MERGE_PILES + 1];
  std::size_t start = 0;
  for (std::size_t pile = 0; pile < deal.open; ++pile) {
    first[pile] = next[pile] = start;
    tied_from[pile] = NO_PLACE;
    start += deal.sizes[pile];
  }
  first[STRAY] = next[STRAY] = count - deal.sizes[STRAY];
  tied_from[STRAY] = NO_PLACE;
  for (std::size_t place = count; place-- > 0;) {
    sort_key key = deal.keys[place];
    const std::size_t pile = (key.index & PILE_FIELD) >> INDEX_BITS;
    const bool tie = (key.index & TIE_MARK) != 0;
    key.index &= INDEX_MASK;
    const std::size_t at = next[pile]++;
    scratch[at] = key;
    // A mark says that the key before it on its pile is equal, so a pile's
    // first key has none: setting keys aside never takes a pile's first.
    if (tie) {
      check_assumption(at > first[pile],
                       "a pile's first key carries no tie mark");
      if (tied_from[pile] == NO_PLACE) tied_from[pile] = at - 1;
    } else if (tied_from[pile] != NO_PLACE) {
      order_equal_run(scratch, tied_from[pile], at);
      tied_from[pile] = NO_PLACE;
    }
  }
  for (std::size_t pile = 0; pile < deal.open; ++pile) {
    if (tied_from[pile] != NO_PLACE) {
      order_equal_run(scratch, tied_from[pile], next[pile]);
    }
  }
}

}  // namespace

bool deal_onto_piles(const char* record_block, std::size_t count,
                     sort_key* keys, sort_key* scratch, dealt_piles* piles) {
  dealing_state deal{};
  // Each pile opened goes first in `recent`, so once all are open, `recent`
  // names none but open piles (pile_dealing.h).
  std::fill(std::begin(deal.recent), std::end(deal.recent), MERGE_PILES);
  deal.record_block = record_block;
  deal.keys = keys;
  // The lowest place whose key has moved: only a turned fall moves keys,
  // across the place being dealt, and it lowers this itself, so that a
  // give-up makes the keys again from there.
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
      fall_checked_from = turn_fall(record_block, keys, place, &lowest_changed);
    }
    deal_unfitting_key(deal, place);
    const std::size_t dealt = count - place;
    if (gives_up(deal.sizes[STRAY], dealt)) {
      // The keys below `place` are still as made, but for those a turn
      // moved, and those from `place` up carry marks.
      make_keys(record_block, count, keys, std::min(place, lowest_changed));
      piles->gave_up_at = dealt;
      return false;
    }
  }
  gather(deal, count, scratch);
  piles->open = deal.open;
  for (std::size_t pile = 0; pile < deal.open; ++pile) {
    piles->sizes[pile] = deal.sizes[pile];
  }
  piles->strays = deal.sizes[STRAY];
  piles->gave_up_at = 0;
  return true;
}
