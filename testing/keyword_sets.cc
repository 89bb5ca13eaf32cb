/*
 * Makes the lines of a keyword set from its shape, lays lines out as a record block or a file, and
 * puts a shape into words. keyword_set seeds one engine and draws from it step by step: the stems,
 * then each group's tails, arrangement and repeats, then the order of the groups, and last the NUL
 * cuts; missing line feeds take no draw. Since the steps share that engine, the number and order
 * of draws are part of the result: one draw more or less in a step changes what later steps make
 * from the same seed.
 */
#include "keyword_sets.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <numeric>
#include <set>
#include <string_view>
#include <utility>

namespace {

// Fisher-Yates with the engine's own numbers, so that a seed gives the same
// order with every standard library.
template <typename Items>
void shuffle(Items& items, std::mt19937& random) {
  // n items take n - 1 draws, and none or one take no draw.
  for (std::size_t i = items.size(); i > 1; --i) {
    std::swap(items[i - 1], items[random() % i]);
  }
}

std::string random_text(std::size_t length, const std::string& alphabet,
                        std::mt19937& random) {
  std::string text;
  text.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    // One draw a byte, and the modulus needs an alphabet that is not empty. A std distribution
    // here could give other texts with another standard library.
    text += alphabet[random() % alphabet.size()];
  }
  return text;
}

// Constant, so that the generator may make sets while static objects are
// being made, as a test's table of inputs does.
constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyz";

// Every byte a kept line may hold anywhere and a text stream of any platform
// passes unchanged, but NUL, which ends a text; in ascending order.
std::string line_bytes() {
  // The 255 values less these four leave 251 bytes. trie_tails counts on the ascending order:
  // front() is 0x01 and back() is 0xFF.
  std::string bytes;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\n' && byte != '\r' && byte != '#' && byte != 0x1a) {
      bytes += static_cast<char>(byte);
    }
  }
  return bytes;
}

// Without NUL, so that a text is cut short only where nul_cut_every asks for it.
std::string any_bytes() {
  std::string bytes;
  for (int byte = 1; byte < 256; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

std::size_t drawn_length(std::size_t least, std::size_t most,
                         std::mt19937& random) {
  // The first case keeps most - least from wrapping below zero, and takes no draw; `most` wins
  // even where it is under `least`. For 1 to 20 the draw is taken modulo 20, giving 0 to 19, and 1
  // is added.
  return most <= least ? most : least + random() % (most - least + 1);
}

// The trie of tail_kind::trie_under_least or trie_under_greatest: tail i is
// at depth i / (2 * buckets) % depths, under the bucket byte of its pair.
std::vector<std::string> trie_tails(const keyword_set_shape& shape,
                                    std::size_t count, std::size_t room) {
  const std::string bytes = line_bytes();
  // One byte is held back for `deeper`, so that no bucket byte equals the byte that leads further
  // down.
  const std::size_t buckets =
      std::clamp<std::size_t>(shape.distinct_tails, 1, bytes.size() - 1);
  const bool under_least = shape.tails == tail_kind::trie_under_least;
  const char deeper = under_least ? bytes.front() : bytes.back();
  // The buckets lie next to the `deeper` byte in order: with 4 buckets they are indexes 1 to 4
  // above index 0, or 246 to 249 below index 250.
  const std::size_t first_bucket = under_least ? 1 : bytes.size() - 1 - buckets;
  // A depth takes its bucket byte and the byte its pair parts at.
  const std::size_t depths = std::max<std::size_t>(room, 2) - 1;
  std::vector<std::string> tails(count);
  for (std::size_t i = 0; i < count; ++i) {
    // With 4 buckets, tails 0 to 7 are at depth 0 and 8 to 15 at depth 1. Tail 13 has pair 5, so
    // it is one `deeper` byte, the third bucket byte and 'b'. The longest tail has depths - 1 + 2
    // bytes, which is just `room` when that is 2 or more; once the depths start over, the same
    // tails come again.
    const std::size_t depth = i / (2 * buckets) % depths;
    const std::size_t pair = i % (2 * buckets);
    tails[i] = std::string(depth, deeper) + bytes[first_bucket + pair / 2] +
               (pair % 2 == 0 ? 'a' : 'b');
    // With room for less than one depth, the pairs are cut to fit.
    if (tails[i].size() > room) tails[i].resize(room);
  }
  return tails;
}

// The tails of one group: `count` of them, none longer than `room`; with no
// stem, none empty, so that no line is empty.
std::vector<std::string> tails_of(const keyword_set_shape& shape,
                                  std::size_t count, std::size_t room,
                                  const std::string& alphabet,
                                  std::mt19937& random) {
  const std::size_t least = shape.stem_length == 0 ? 1 : 0;
  // A stem of 50 leaves a room of 12, so a tail_length of 20 becomes 12. With a stem and a
  // tail_length of 0 this is 0, and drawn_length then gives empty tails though least_letters is 1.
  const std::size_t longest =
      std::max(std::min(shape.tail_length, room), least);
  // Letters come one at least where there is room for one.
  const std::size_t least_letters =
      std::max(least, std::min<std::size_t>(1, room));
  const auto text_of_letters = [&] {
    return random_text(drawn_length(least_letters, longest, random), alphabet,
                       random);
  };
  std::vector<std::string> tails(count);
  switch (shape.tails) {
    case tail_kind::letters:
      for (std::string& tail : tails) tail = text_of_letters();
      break;
    case tail_kind::bytes:
    case tail_kind::any_bytes:
      for (std::string& tail : tails) {
        tail =
            random_text(drawn_length(least, longest, random), alphabet, random);
      }
      break;
    case tail_kind::prefixes: {
      // One word serves the whole group, so tails of the same length are equal: a word of 20
      // letters on a stem gives at most 21 distinct tails, the empty one among them.
      const std::string word = random_text(longest, alphabet, random);
      for (std::string& tail : tails) {
        tail = word.substr(0, drawn_length(least, longest, random));
      }
      break;
    }
    case tail_kind::few_kinds:
    case tail_kind::few_kinds_alike: {
      // The kinds differ where there is room for them to, so that a group
      // has as many distinct tails as asked, and mostly as many prefixes.
      std::vector<std::string> kinds(
          std::max<std::size_t>(shape.distinct_tails, 1));
      std::set<std::string> made;
      for (std::size_t k = 0; k < kinds.size(); ++k) {
        // The limit ends the search when too few distinct texts exist: with a tail_length of 1
        // there are 26 letters, so a 27th kind keeps its last draw and repeats an earlier one.
        for (std::size_t attempt = 0; attempt < 100; ++attempt) {
          kinds[k] = text_of_letters();
          // Of each four kinds the first three take the first letter of kind 0, and the fourth
          // keeps its own. This comes before the insert into `made`, so that kinds are compared as
          // they will be used.
          if (shape.tails == tail_kind::few_kinds_alike && k % 4 != 3 &&
              !kinds[k].empty() && !kinds[0].empty()) {
            kinds[k][0] = kinds[0][0];
          }
          if (made.insert(kinds[k]).second) break;
        }
      }
      // Each kind once, while there are tails for it, then any.
      for (std::size_t i = 0; i < count; ++i) {
        tails[i] = kinds[i < kinds.size() ? i : random() % kinds.size()];
      }
      break;
    }
    case tail_kind::two_letters:
      for (std::string& tail : tails) {
        tail = random_text(drawn_length(least_letters, longest, random), "bc",
                           random);
      }
      break;
    case tail_kind::one_other: {
      std::string copied = random_text(longest, alphabet, random);
      for (std::string& tail : tails) tail = copied;
      // The new last letter must differ from the old one, so 'z' becomes 'a' and any other becomes
      // 'z'. A group of one, or empty tails, have nothing to change.
      if (count > 1 && !copied.empty()) {
        tails[1].back() = copied.back() == 'z' ? 'a' : 'z';
      }
      break;
    }
    case tail_kind::trie_under_least:
    case tail_kind::trie_under_greatest:
      tails = trie_tails(shape, count, room);
      break;
  }
  // Counted from 1: with repeat_every 3, the third tail copies the second and the sixth the fifth.
  // The start at 2 is for repeat_every 1, where the first tail has none before it; there every
  // tail ends up equal to the first.
  if (shape.repeat_every > 0) {
    for (std::size_t i = std::max<std::size_t>(shape.repeat_every, 2);
         i <= tails.size(); i += shape.repeat_every) {
      tails[i - 1] = tails[i - 2];
    }
  }
  return tails;
}

std::vector<std::string> stems_of(const keyword_set_shape& shape,
                                  std::size_t length,
                                  const std::string& alphabet,
                                  std::mt19937& random) {
  std::vector<std::string> stems(shape.group_sizes.size());
  // A length of 0 must go the other way, as length - 1 would wrap; there all stems are empty.
  if (shape.kin_stems && length > 0) {
    const std::string base = random_text(length - 1, alphabet, random);
    std::string last = alphabet;
    shuffle(last, random);
    for (std::size_t g = 0; g < stems.size(); ++g) {
      // The shuffled alphabet gives each group another last byte until it runs out: with 26
      // letters, the 27th group has the stem of the first.
      stems[g] = base + last[g % last.size()];
    }
  } else {
    for (std::string& stem : stems) {
      stem = random_text(length, alphabet, random);
    }
  }
  return stems;
}

// Sorts each run of `ranks` that `run_end` marks off, rising or falling as
// `falls` says of it.
template <typename RunEnd, typename Falls>
void sort_runs(std::vector<std::size_t>& ranks, RunEnd run_end, Falls falls) {
  // run_end must return more than `start`, or the loop never ends. It and `falls` are called once
  // a run, in that order, since either may draw from the engine.
  for (std::size_t start = 0; start < ranks.size();) {
    const std::size_t end = std::min(ranks.size(), run_end(start));
    const auto first = ranks.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = ranks.begin() + static_cast<std::ptrdiff_t>(end);
    std::sort(first, last);
    if (falls()) std::reverse(first, last);
    start = end;
  }
}

// The ranks from 0 to count - 1 in the order `how`.
std::vector<std::size_t> arrangement(std::size_t count, order how,
                                     std::size_t part, std::mt19937& random) {
  // A part of 0 would divide by zero below, or wrap in part - 1.
  part = std::max<std::size_t>(part, 1);
  std::vector<std::size_t> ranks(count);
  std::iota(ranks.begin(), ranks.end(), std::size_t{0});
  switch (how) {
    case order::ascending:
      break;
    case order::descending:
      std::reverse(ranks.begin(), ranks.end());
      break;
    case order::random:
      shuffle(ranks, random);
      break;
    case order::interleaved:
    case order::dealt_in_random_turn: {
      // With 5 ranks shuffled to 3 0 4 1 2 and part 2, the lists are 2 3 4 and 0 1 once sorted,
      // and dealing them in turn gives 2 0 3 1 4.
      shuffle(ranks, random);
      std::vector<std::vector<std::size_t>> lists(part);
      for (std::size_t i = 0; i < count; ++i) {
        lists[i % part].push_back(ranks[i]);
      }
      for (std::vector<std::size_t>& list : lists) {
        std::sort(list.begin(), list.end());
      }
      ranks.clear();
      std::vector<std::size_t> taken(part);
      for (std::size_t turn = 0; ranks.size() < count; ++turn) {
        std::size_t list = turn % part;
        if (how == order::dealt_in_random_turn) list = random() % part;
        // A list that has run out is passed over, and the loop goes on until all ranks are dealt.
        if (taken[list] < lists[list].size()) {
          ranks.push_back(lists[list][taken[list]++]);
        }
      }
      break;
    }
    case order::organ_pipe:
    case order::falling_then_rising: {
      const bool rises_first = how == order::organ_pipe;
      ranks.clear();
      // For 6 ranks this gives 1 3 5, then 4 2 0; taking each from 5 turns it into 4 2 0 1 3 5.
      for (std::size_t rank = 1; rank < count; rank += 2) ranks.push_back(rank);
      for (std::size_t rank = count; rank-- > 0;) {
        if (rank % 2 == 0) ranks.push_back(rank);
      }
      if (!rises_first) {
        for (std::size_t& rank : ranks) rank = count - 1 - rank;
      }
      break;
    }
    case order::rising_runs:
    case order::falling_runs:
      shuffle(ranks, random);
      sort_runs(
          ranks, [&](std::size_t start) { return start + part; },
          [&] { return how == order::falling_runs; });
      break;
    case order::runs_both_ways:
      shuffle(ranks, random);
      // With part 2 a run is 1 to 4 ranks long. The 1 added keeps every run from being empty, as
      // sort_runs needs.
      sort_runs(
          ranks,
          [&](std::size_t start) { return start + 1 + random() % (2 * part); },
          [&] { return random() % 2 == 1; });
      break;
    case order::ascending_with_strays: {
      std::vector<std::size_t> strays;
      // With 9 ranks and part 3, the places 2, 5 and 8 trade their ranks among themselves, and a
      // stray may draw its own place again. With part 1 every place is a stray.
      for (std::size_t at = part - 1; at < count; at += part) {
        strays.push_back(ranks[at]);
      }
      shuffle(strays, random);
      for (std::size_t at = part - 1, i = 0; at < count; at += part, ++i) {
        ranks[at] = strays[i];
      }
      break;
    }
    case order::block_appended:
    case order::block_prepended:
    case order::block_inserted: {
      // The block takes one rank at least, which an empty set does not have: in_block[0] would be
      // out of range.
      if (count == 0) break;
      std::vector<std::size_t> drawn = ranks;
      shuffle(drawn, random);
      drawn.resize(std::max<std::size_t>(count / part, 1));
      std::vector<bool> in_block(count);
      for (std::size_t rank : drawn) in_block[rank] = true;
      std::vector<std::size_t> rest;
      for (std::size_t rank = 0; rank < count; ++rank) {
        if (!in_block[rank]) rest.push_back(rank);
      }
      // The + 1 lets the block land after the last of the rest too, and avoids a modulus of 0 when
      // part is 1 and the block takes every rank.
      const std::size_t at = how == order::block_prepended ? 0
                             : how == order::block_appended
                                 ? rest.size()
                                 : random() % (rest.size() + 1);
      ranks = rest;
      ranks.insert(ranks.begin() + static_cast<std::ptrdiff_t>(at),
                   drawn.begin(), drawn.end());
      break;
    }
  }
  return ranks;
}

// The texts in the order `how` of their ascending order.
std::vector<std::string> arranged(std::vector<std::string> texts, order how,
                                  std::size_t part, unsigned seed) {
  // Whole lines are compared, line feed included, byte by byte as unsigned values. A text's line
  // thus comes after that of a longer one which goes on with a byte below the line feed.
  std::sort(texts.begin(), texts.end());
  std::mt19937 random(seed);
  std::vector<std::string> result;
  result.reserve(texts.size());
  for (std::size_t rank : arrangement(texts.size(), how, part, random)) {
    // Each rank comes once from arrangement, so no text is moved from twice.
    result.push_back(std::move(texts[rank]));
  }
  return result;
}

// Keeps the number of lines but overwrites all but the first of each run, so some texts vanish.
// `most` must be at least 1 for the modulus; with 3, a run has 1 to 3 lines.
void make_repeat_runs(std::vector<std::string>& lines, std::size_t most,
                      std::mt19937& random) {
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = std::min(lines.size(), start + 1 + random() % most);
    for (std::size_t i = start + 1; i < end; ++i) lines[i] = lines[start];
    start = end;
  }
}

// There is no default case, so that a compiler can warn of an order left out here; "?" answers a
// value outside the enum.
const char* name_of(order how) {
  switch (how) {
    case order::ascending:
      return "ascending";
    case order::descending:
      return "descending";
    case order::random:
      return "random";
    case order::interleaved:
      return "interleaved";
    case order::dealt_in_random_turn:
      return "dealt in random turn";
    case order::organ_pipe:
      return "organ pipe";
    case order::falling_then_rising:
      return "falling then rising";
    case order::rising_runs:
      return "rising runs";
    case order::falling_runs:
      return "falling runs";
    case order::runs_both_ways:
      return "runs both ways";
    case order::ascending_with_strays:
      return "ascending with strays";
    case order::block_appended:
      return "block appended";
    case order::block_prepended:
      return "block prepended";
    case order::block_inserted:
      return "block inserted";
  }
  return "?";
}

const char* name_of(tail_kind kind) {
  switch (kind) {
    case tail_kind::letters:
      return "letters";
    case tail_kind::bytes:
      return "bytes";
    case tail_kind::prefixes:
      return "prefixes";
    case tail_kind::few_kinds:
      return "few kinds";
    case tail_kind::two_letters:
      return "two letters";
    case tail_kind::few_kinds_alike:
      return "few kinds alike";
    case tail_kind::any_bytes:
      return "any bytes";
    case tail_kind::one_other:
      return "one other";
    case tail_kind::trie_under_least:
      return "trie under least";
    case tail_kind::trie_under_greatest:
      return "trie under greatest";
  }
  return "?";
}

// Appends each piece in turn: adding a literal to a number's digits trips a
// false warning of GCC 12's on string copies.
void append(std::string& text, std::initializer_list<std::string_view> pieces) {
  // The pieces may view temporaries, such as those of std::to_string, which live until the call
  // ends; here their bytes are copied before that.
  for (std::string_view piece : pieces) text += piece;
}

}  // namespace

std::vector<char> record_block_of(const std::vector<std::string>& lines) {
  // An empty list still gets one slot. The vector starts as zeros, which fills the rest of each
  // slot and the tail.
  std::vector<char> block(SLOT_SIZE * std::max<std::size_t>(lines.size(), 1) +
                          BLOCK_TAIL_BYTES);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The length is taken from the string, not from the first NUL, so bytes after a NUL cut are
    // copied too. The + 1 is the ending NUL, so a line may have SLOT_SIZE - 1 bytes at most; a
    // longer one would run into the next slot.
    std::memcpy(block.data() + SLOT_SIZE * i, lines[i].c_str(),
                lines[i].size() + 1);
  }
  return block;
}

std::string keywords_file_of(const std::vector<std::string>& lines,
                             std::string_view line_end) {
  std::string file;
  for (const std::string& line : lines) {
    // Only the line feed at the end is replaced; one inside a line stays as it is, and a line
    // without one runs on into the next.
    if (!line.empty() && line.back() == '\n') {
      append(file,
             {std::string_view(line).substr(0, line.size() - 1), line_end});
    } else {
      file += line;
    }
  }
  return file;
}

std::string letters(std::size_t count, std::mt19937& random) {
  return random_text(count, LETTERS, random);
}

std::vector<std::string> keyword_set(const keyword_set_shape& shape) {
  std::mt19937 random(shape.seed);
  // The stems are drawn from this alphabet as well. The trie kinds have stems of letters, though
  // their tails use line_bytes.
  const std::string alphabet = shape.tails == tail_kind::bytes ? line_bytes()
                               : shape.tails == tail_kind::any_bytes
                                   ? any_bytes()
                                   : LETTERS;
  const std::size_t stem_length = std::min(shape.stem_length, LONGEST_TEXT);
  const std::size_t room = LONGEST_TEXT - stem_length;
  const std::vector<std::string> stems =
      stems_of(shape, stem_length, alphabet, random);

  std::vector<std::vector<std::string>> groups;
  for (std::size_t g = 0; g < stems.size(); ++g) {
    std::vector<std::string> lines;
    for (const std::string& tail :
         tails_of(shape, shape.group_sizes[g], room, alphabet, random)) {
      lines.push_back(stems[g] + tail + '\n');
    }
    // The arrangement gets a seed, not the engine, so it costs this engine one draw whatever the
    // order: changing tail_order alone leaves the stems and tails of all groups as they were.
    lines = arranged(std::move(lines), shape.tail_order, shape.order_parameter,
                     random());
    if (shape.repeat_runs_to > 0) {
      make_repeat_runs(lines, shape.repeat_runs_to, random);
    }
    groups.push_back(std::move(lines));
  }

  std::vector<std::size_t> by_stem(groups.size());
  std::iota(by_stem.begin(), by_stem.end(), std::size_t{0});
  // Stems can be equal, as kin stems are once the alphabet runs out. A stable sort keeps such
  // groups in index order, where std::sort could order them differently from library to library.
  std::stable_sort(
      by_stem.begin(), by_stem.end(),
      [&](std::size_t a, std::size_t b) { return stems[a] < stems[b]; });
  std::vector<std::size_t> group_order;
  // Ranks become group indexes: stems m, c, t give by_stem 1 0 2, and descending ranks 2 1 0 then
  // give the groups 2 0 1, which is t, m, c.
  for (std::size_t rank : arrangement(groups.size(), shape.group_order,
                                      shape.order_parameter, random)) {
    group_order.push_back(by_stem[rank]);
  }

  std::vector<std::string> lines;
  if (shape.mingled) {
    // Pass i takes line i of each group that has one, and a pass that takes none ends the loop.
    // Groups of 3 and 1 lines, A and B, give A0 B0 A1 A2.
    for (std::size_t i = 0, taken = 1; taken > 0; ++i) {
      taken = 0;
      for (std::size_t g : group_order) {
        if (i < groups[g].size()) {
          lines.push_back(std::move(groups[g][i]));
          ++taken;
        }
      }
    }
  } else {
    for (std::size_t g : group_order) {
      lines.insert(lines.end(), std::make_move_iterator(groups[g].begin()),
                   std::make_move_iterator(groups[g].end()));
    }
  }

  // Counts over the joined set, not within a group. It must come before line feeds are dropped, as
  // the draw below takes the last byte of each line to be its line feed.
  if (shape.nul_cut_every > 0) {
    for (std::size_t i = shape.nul_cut_every; i <= lines.size();
         i += shape.nul_cut_every) {
      std::string& line = lines[i - 1];
      // The line feed stays, after the NUL, so that the line still ends.
      if (line.size() > 1) line[random() % (line.size() - 1)] = '\0';
    }
  }
  if (shape.line_feed_dropped_every > 0) {
    for (std::size_t i = shape.line_feed_dropped_every; i <= lines.size();
         i += shape.line_feed_dropped_every) {
      lines[i - 1].pop_back();
    }
  }
  // The step above may have dropped this line feed already, as with 6 lines and
  // line_feed_dropped_every 3; without the check a letter of the text would go instead.
  if (shape.last_without_line_feed && !lines.empty() &&
      lines.back().size() > 1 && lines.back().back() == '\n') {
    lines.back().pop_back();
  }
  return lines;
}

std::vector<std::string> keyword_set(
    const std::vector<keyword_set_shape>& parts) {
  std::vector<std::string> lines;
  for (const keyword_set_shape& part : parts) {
    // Each part starts an engine from its own seed, so its lines do not depend on its neighbours,
    // and two equal shapes give the same lines twice.
    std::vector<std::string> more = keyword_set(part);
    lines.insert(lines.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
  }
  return lines;
}

keyword_set_shape long_list(std::size_t count) {
  // A line is 42 to 61 bytes with its line feed: 40 of stem, 1 to 20 letters and the feed. The
  // fields left out keep their defaults, random order among them.
  return {.stem_length = 40, .group_sizes = {count}, .tail_length = 20};
}

// Lengths are given as the shape asks for them, before keyword_set cuts them to fit.
std::string describe(const keyword_set_shape& shape) {
  std::string text;
  append(text, {"stem ", std::to_string(shape.stem_length),
                shape.kin_stems ? " (kin)" : "", ", groups of"});
  for (std::size_t g = 0; g < shape.group_sizes.size(); ++g) {
    // Reached from nine groups on: ten groups print eight sizes and then " ... (10)", so that a
    // shape of many groups stays short in a trace.
    if (g == 8) {
      append(text, {" ... (", std::to_string(shape.group_sizes.size()), ")"});
      break;
    }
    append(text, {" ", std::to_string(shape.group_sizes[g])});
  }
  append(text,
         {" ", name_of(shape.group_order), shape.mingled ? " mingled" : "",
          ", tails ", name_of(shape.tails), " to ",
          std::to_string(shape.tail_length)});
  // Only these kinds read distinct_tails, so it is left out for the others.
  if (shape.tails == tail_kind::few_kinds ||
      shape.tails == tail_kind::few_kinds_alike ||
      shape.tails == tail_kind::trie_under_least ||
      shape.tails == tail_kind::trie_under_greatest) {
    append(text, {" of ", std::to_string(shape.distinct_tails)});
  }
  append(text, {" ", name_of(shape.tail_order), " (part ",
                std::to_string(shape.order_parameter), ")"});
  if (shape.repeat_every > 0) {
    append(text, {", repeat 1 in ", std::to_string(shape.repeat_every)});
  }
  if (shape.repeat_runs_to > 0) {
    append(text,
           {", runs of repeats to ", std::to_string(shape.repeat_runs_to)});
  }
  if (shape.nul_cut_every > 0) {
    append(text, {", NUL in 1 in ", std::to_string(shape.nul_cut_every)});
  }
  if (shape.line_feed_dropped_every > 0) {
    append(text, {", no line feed in 1 in ",
                  std::to_string(shape.line_feed_dropped_every)});
  }
  if (shape.last_without_line_feed) text += ", last without line feed";
  append(text, {", seed ", std::to_string(shape.seed)});
  return text;
}
