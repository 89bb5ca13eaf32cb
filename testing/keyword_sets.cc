#include "keyword_sets.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <numeric>
#include <set>
#include <string_view>
#include <utility>

#include "keyword_reader.h"

namespace {

constexpr std::size_t LONGEST_TEXT = SLOT_SIZE - 2;  // and its line feed

// Fisher-Yates with the engine's own numbers, so that a seed gives the same
// order with every standard library.
template <typename Items>
void shuffle(Items& items, std::mt19937& random) {
  for (std::size_t i = items.size(); i > 1; --i) {
    std::swap(items[i - 1], items[random() % i]);
  }
}

std::string random_text(std::size_t length, const std::string& alphabet,
                        std::mt19937& random) {
  std::string text;
  text.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    text += alphabet[random() % alphabet.size()];
  }
  return text;
}

const std::string LETTERS = "abcdefghijklmnopqrstuvwxyz";

// Every byte a kept line may hold anywhere and a text stream of any platform
// passes unchanged, but NUL, which ends a text.
std::string line_bytes() {
  std::string bytes;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\n' && byte != '\r' && byte != '#' && byte != 0x1a) {
      bytes += static_cast<char>(byte);
    }
  }
  return bytes;
}

std::size_t drawn_length(std::size_t least, std::size_t most,
                         std::mt19937& random) {
  return most <= least ? most : least + random() % (most - least + 1);
}

// The tails of one group: `count` of them, none longer than `room`; with no
// stem, none empty, so that no line is empty.
std::vector<std::string> tails_of(const keyword_set_shape& shape,
                                  std::size_t count, std::size_t room,
                                  const std::string& alphabet,
                                  std::mt19937& random) {
  const std::size_t least = shape.stem_length == 0 ? 1 : 0;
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
      for (std::string& tail : tails) {
        tail =
            random_text(drawn_length(least, longest, random), alphabet, random);
      }
      break;
    case tail_kind::prefixes: {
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
        for (std::size_t attempt = 0; attempt < 100; ++attempt) {
          kinds[k] = text_of_letters();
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
  }
  return shape.repeat_every > 0 ? with_repeats(tails, shape.repeat_every)
                                : tails;
}

std::vector<std::string> stems_of(const keyword_set_shape& shape,
                                  std::size_t length,
                                  const std::string& alphabet,
                                  std::mt19937& random) {
  std::vector<std::string> stems(shape.group_sizes.size());
  if (shape.kin_stems && length > 0) {
    const std::string base = random_text(length - 1, alphabet, random);
    std::string last = alphabet;
    shuffle(last, random);
    for (std::size_t g = 0; g < stems.size(); ++g) {
      stems[g] = base + last[g % last.size()];
    }
  } else {
    for (std::string& stem : stems)
      stem = random_text(length, alphabet, random);
  }
  return stems;
}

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
    case order::organ_pipe:
      return "organ pipe";
    case order::rising_runs:
      return "rising runs";
    case order::falling_runs:
      return "falling runs";
    case order::ascending_with_strays:
      return "ascending with strays";
    case order::block_appended:
      return "ascending with a block appended";
    case order::block_prepended:
      return "ascending with a block prepended";
    case order::block_inserted:
      return "ascending with a block inserted";
    case order::valley:
      return "valley";
    case order::interleaved_in_random_turn:
      return "interleaved in random turn";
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
  }
  return "?";
}

// One of the sizes around a threshold, or of SIZES_DRAWN_PLAIN, that fits in
// `room`.
constexpr std::size_t SIZES_DRAWN_PLAIN = 300;

std::size_t drawn_group_size(const shape_draws& draw, std::size_t room) {
  std::size_t size = 0;
  switch (draw(3)) {
    case 0: {
      const std::size_t threshold =
          SIZE_THRESHOLDS[draw(std::size(SIZE_THRESHOLDS))];
      size = threshold - 1 + draw(3);
      break;
    }
    case 1:
      size = 1 + draw(SIZES_DRAWN_PLAIN);
      break;
    default:
      size = 1 + draw(8);
      break;
  }
  return std::min(size, room);
}

}  // namespace

std::vector<char> record_block_of(const std::vector<std::string>& lines) {
  std::vector<char> block(SLOT_SIZE * std::max<std::size_t>(lines.size(), 1));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::memcpy(block.data() + SLOT_SIZE * i, lines[i].c_str(),
                lines[i].size() + 1);
  }
  return block;
}

std::string keywords_file_of(const std::vector<std::string>& lines) {
  std::string file;
  for (const std::string& line : lines) file += line;
  return file;
}

std::vector<std::string> random_letters(std::size_t count, unsigned seed,
                                        std::size_t shared,
                                        std::size_t length) {
  std::mt19937 random(seed);
  std::vector<std::string> texts(count);
  for (std::string& text : texts) {
    text.assign(shared, 'p');
    const std::size_t own = length != 0 ? length : 1 + random() % 20;
    for (std::size_t i = 0; i < own; ++i) {
      text += static_cast<char>('a' + random() % 26);
    }
    text += '\n';
  }
  return texts;
}

std::vector<std::string> random_bytes(std::size_t count, unsigned seed,
                                      std::size_t max_length) {
  std::mt19937 random(seed);
  std::vector<std::string> texts(count);
  for (std::string& text : texts) {
    const std::size_t length = random() % (max_length + 1);
    for (std::size_t i = 0; i < length; ++i) {
      text += static_cast<char>(1 + random() % 255);
    }
    if (random() % 2) text += '\n';
  }
  return texts;
}

std::vector<std::string> cut_by_nul(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  const std::vector<std::string> kept = {"",
                                         "a",
                                         "key",
                                         "keyword",
                                         "keywords",
                                         "keywords!",
                                         "a long keyword text"};
  std::vector<std::string> texts(count);
  for (std::string& text : texts) {
    text = kept[random() % kept.size()];
    text += '\0';
    while (text.size() < SLOT_SIZE - 1) {
      text += static_cast<char>('a' + random() % 26);
    }
  }
  return texts;
}

std::vector<std::string> prefixes_of_one_another(std::size_t count,
                                                 unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> texts(count);
  for (std::string& text : texts) {
    text.assign(random() % (LONGEST_TEXT + 1), 'a');
    if (random() % 2) text += '\n';
  }
  return texts;
}

std::vector<std::string> drawn_from(const std::vector<std::string>& pool,
                                    std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> texts(count);
  for (std::string& text : texts) text = pool[random() % pool.size()];
  return texts;
}

std::vector<std::string> with_repeats(std::vector<std::string> texts,
                                      std::size_t every) {
  for (std::size_t i = std::max<std::size_t>(every, 2); i <= texts.size();
       i += every) {
    texts[i - 1] = texts[i - 2];
  }
  return texts;
}

std::vector<std::size_t> arrangement(std::size_t count, order how,
                                     std::size_t part, std::mt19937& random) {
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
    case order::interleaved: {
      shuffle(ranks, random);
      std::vector<std::vector<std::size_t>> sequences(part);
      for (std::size_t i = 0; i < count; ++i) {
        sequences[i % part].push_back(ranks[i]);
      }
      ranks.clear();
      for (std::vector<std::size_t>& sequence : sequences) {
        std::sort(sequence.begin(), sequence.end());
      }
      for (std::size_t i = 0; ranks.size() < count; ++i) {
        for (const std::vector<std::size_t>& sequence : sequences) {
          if (i < sequence.size()) ranks.push_back(sequence[i]);
        }
      }
      break;
    }
    case order::organ_pipe:
      ranks.clear();
      for (std::size_t rank = 1; rank < count; rank += 2) ranks.push_back(rank);
      for (std::size_t rank = count; rank-- > 0;) {
        if (rank % 2 == 0) ranks.push_back(rank);
      }
      break;
    case order::rising_runs:
    case order::falling_runs:
      shuffle(ranks, random);
      for (std::size_t start = 0; start < count; start += part) {
        const auto first = ranks.begin() + static_cast<std::ptrdiff_t>(start);
        const auto last = ranks.begin() + static_cast<std::ptrdiff_t>(
                                              std::min(count, start + part));
        std::sort(first, last);
        if (how == order::falling_runs) std::reverse(first, last);
      }
      break;
    case order::block_appended:
    case order::block_prepended:
    case order::block_inserted: {
      std::vector<std::size_t> block;
      std::vector<std::size_t> rest;
      for (std::size_t rank = 0; rank < count; ++rank) {
        (rank % part == part - 1 ? block : rest).push_back(rank);
      }
      shuffle(block, random);
      const std::size_t at = how == order::block_appended    ? rest.size()
                             : how == order::block_prepended ? 0
                                                             : rest.size() / 2;
      ranks = rest;
      ranks.insert(ranks.begin() + static_cast<std::ptrdiff_t>(at),
                   block.begin(), block.end());
      break;
    }
    case order::valley:
      ranks.clear();
      for (std::size_t rank = count; rank-- > 0;) {
        if (rank % 2 == 0) ranks.push_back(rank);
      }
      for (std::size_t rank = 1; rank < count; rank += 2) ranks.push_back(rank);
      break;
    case order::interleaved_in_random_turn: {
      shuffle(ranks, random);
      std::vector<std::vector<std::size_t>> sequences(part);
      for (std::size_t i = 0; i < count; ++i) {
        sequences[random() % part].push_back(ranks[i]);
      }
      std::vector<std::size_t> turns;
      for (std::size_t s = 0; s < part; ++s) {
        std::sort(sequences[s].begin(), sequences[s].end(), std::greater<>());
        turns.insert(turns.end(), sequences[s].size(), s);
      }
      shuffle(turns, random);
      ranks.clear();
      for (const std::size_t s : turns) {
        ranks.push_back(sequences[s].back());
        sequences[s].pop_back();
      }
      break;
    }
    case order::ascending_with_strays: {
      std::vector<std::size_t> strays;
      for (std::size_t at = part - 1; at < count; at += part) {
        strays.push_back(ranks[at]);
      }
      shuffle(strays, random);
      for (std::size_t at = part - 1, i = 0; at < count; at += part, ++i) {
        ranks[at] = strays[i];
      }
      break;
    }
  }
  return ranks;
}

std::vector<std::string> arranged(std::vector<std::string> texts, order how,
                                  std::size_t part, unsigned seed) {
  std::sort(texts.begin(), texts.end());
  std::mt19937 random(seed);
  std::vector<std::string> result;
  for (std::size_t rank : arrangement(texts.size(), how, part, random)) {
    result.push_back(std::move(texts[rank]));
  }
  return result;
}

std::vector<std::string> keyword_set(const keyword_set_shape& shape) {
  std::mt19937 random(shape.seed);
  const std::string alphabet =
      shape.tails == tail_kind::bytes ? line_bytes() : LETTERS;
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
    groups.push_back(arranged(std::move(lines), shape.tail_order,
                              shape.order_part, random()));
  }

  std::vector<std::size_t> by_stem(groups.size());
  std::iota(by_stem.begin(), by_stem.end(), std::size_t{0});
  std::stable_sort(
      by_stem.begin(), by_stem.end(),
      [&](std::size_t a, std::size_t b) { return stems[a] < stems[b]; });
  std::vector<std::size_t> group_order;
  for (std::size_t rank : arrangement(groups.size(), shape.group_order,
                                      shape.order_part, random)) {
    group_order.push_back(by_stem[rank]);
  }

  std::vector<std::string> lines;
  if (shape.mingled) {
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

  if (shape.nul_cut_every > 0) {
    for (std::size_t i = shape.nul_cut_every; i <= lines.size();
         i += shape.nul_cut_every) {
      std::string& line = lines[i - 1];
      // The line feed stays, after the NUL, so that the line still ends.
      if (line.size() > 1) line[random() % (line.size() - 1)] = '\0';
    }
  }
  if (shape.last_without_line_feed && !lines.empty() &&
      lines.back().size() > 1) {
    lines.back().pop_back();
  }
  return lines;
}

// Appends each piece in turn: adding a literal to a number's digits trips a
// false warning of GCC 12's on string copies.
void append(std::string& text, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) text += piece;
}

std::string describe(const keyword_set_shape& shape) {
  std::string text;
  append(text, {"stem ", std::to_string(shape.stem_length),
                shape.kin_stems ? " (kin)" : "", ", groups of"});
  for (std::size_t g = 0; g < shape.group_sizes.size(); ++g) {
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
  if (shape.tails == tail_kind::few_kinds ||
      shape.tails == tail_kind::few_kinds_alike) {
    append(text, {" of ", std::to_string(shape.distinct_tails)});
  }
  append(text, {" ", name_of(shape.tail_order), " (part ",
                std::to_string(shape.order_part), ")"});
  if (shape.repeat_every > 0) {
    append(text, {", repeat 1 in ", std::to_string(shape.repeat_every)});
  }
  if (shape.nul_cut_every > 0) {
    append(text, {", NUL in 1 in ", std::to_string(shape.nul_cut_every)});
  }
  if (shape.last_without_line_feed) text += ", last without line feed";
  append(text, {", seed ", std::to_string(shape.seed)});
  return text;
}

keyword_set_shape drawn_shape(const shape_draws& draw,
                              std::size_t max_records) {
  keyword_set_shape shape;
  shape.seed = static_cast<std::uint32_t>(draw(65536) << 16 | draw(65536));
  shape.stem_length = draw(4) == 3
                          ? draw(LONGEST_TEXT + 1)
                          : BOUNDARY_STEMS[draw(std::size(BOUNDARY_STEMS))];
  shape.kin_stems = draw(2) == 1;
  const std::size_t groups = 1 + (draw(4) == 3 ? draw(40) : draw(4));
  shape.group_sizes.clear();
  for (std::size_t g = 0, total = 0; g < groups && total < max_records; ++g) {
    shape.group_sizes.push_back(drawn_group_size(draw, max_records - total));
    total += shape.group_sizes.back();
  }
  if (shape.group_sizes.empty()) shape.group_sizes.push_back(0);
  shape.group_order = static_cast<order>(draw(ORDER_KINDS));
  shape.mingled = draw(4) == 3;
  shape.tail_order = static_cast<order>(draw(ORDER_KINDS));
  shape.order_part = draw(2) == 0 ? 2 + draw(6) : 1 + draw(80);
  shape.tails = static_cast<tail_kind>(draw(TAIL_KINDS));
  shape.tail_length = draw(LONGEST_TEXT + 1);
  switch (draw(3)) {
    case 0:
      shape.distinct_tails = 1 + draw(3);
      break;
    case 1:
      shape.distinct_tails = 255 + draw(3);
      break;
    default:
      shape.distinct_tails = 1 + draw(SIZES_DRAWN_PLAIN);
      break;
  }
  shape.repeat_every = draw(4) == 3 ? 1 + draw(10) : 0;
  shape.nul_cut_every = draw(4) == 3 ? 1 + draw(20) : 0;
  shape.last_without_line_feed = draw(4) == 3;
  return shape;
}

std::size_t draw_from(byte_draws& bytes, std::size_t bound) {
  const std::size_t width = bound <= 256 ? 1 : bound <= 65536 ? 2 : 4;
  std::size_t value = 0;
  for (std::size_t i = 0; i < width && bytes.size > 0; ++i) {
    value = value << 8 | *bytes.data;
    ++bytes.data;
    --bytes.size;
  }
  return value % bound;
}

std::vector<std::string> scrambled_keywords(
    std::size_t count, const std::function<std::string(std::size_t)>& keyword) {
  std::vector<std::string> keywords;
  for (std::size_t i = 0; i < count; ++i) {
    keywords.push_back(keyword(i * 7919 % count));
  }
  return keywords;
}
