// Sorts many kinds of record block with sort_records and holds the order it
// gives against a plain reference: a stable sort by strcmp of the indices
// taken from the last to the first, so that of equal texts the later comes
// first.

#include "record_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "keyword_reader.h"
#include "keyword_sets.h"

namespace {

std::vector<std::size_t> reference_order(const std::vector<char>& block,
                                         std::size_t count) {
  std::vector<std::size_t> order(count);
  std::iota(order.rbegin(), order.rend(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) {
                     return std::strcmp(block.data() + SLOT_SIZE * a,
                                        block.data() + SLOT_SIZE * b) < 0;
                   });
  return order;
}

// Runs of one letter, of every length from 0 to 62, each text a prefix of
// the longer ones, some with a line feed and some without.
std::vector<std::string> prefixes_of_one_another(std::size_t count) {
  std::mt19937 random(11);
  std::vector<std::string> texts(count);
  for (std::string& text : texts) {
    text.assign(random() % 63, 'a');
    if (random() % 2) text += '\n';
  }
  return texts;
}

// `distinct` texts drawn at random from `pool`, so that most come many times.
std::vector<std::string> drawn_from(const std::vector<std::string>& pool,
                                    std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> texts(count);
  for (std::string& text : texts) text = pool[random() % pool.size()];
  return texts;
}

// Random letters in every other place, and in the others texts that `make`
// gives, which begin with a capital letter and so sort apart.
std::vector<std::string> among_random(
    std::size_t count, const std::function<std::string(std::mt19937&)>& make) {
  std::mt19937 random(27);
  std::vector<std::string> texts = random_letters(count, 28);
  for (std::size_t i = 0; i < count; i += 2) texts[i] = make(random);
  return texts;
}

std::vector<std::string> ascending(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Ascending texts of one of twenty eight-byte stems, a letter and a line
// feed: runs of equal prefixes for the piles to leave, parted at the ninth
// byte.
std::vector<std::string> ascending_stems(std::size_t count) {
  std::mt19937 random(31);
  std::vector<std::string> texts(count);
  for (std::string& text : texts) {
    text = std::string(7, 'q') + static_cast<char>('a' + random() % 20) +
           static_cast<char>('a' + random() % 26) + '\n';
  }
  return ascending(texts);
}

// Every text of an ascending list twice, the copies next to each other.
std::vector<std::string> ascending_each_twice(std::vector<std::string> texts) {
  const std::size_t count = texts.size();
  texts.resize((count + 1) / 2);
  std::vector<std::string> twice;
  for (const std::string& text : ascending(texts)) {
    twice.push_back(text);
    twice.push_back(text);
  }
  twice.resize(count);
  return twice;
}

// Ascending texts with every `period`-th replaced by a random one.
std::vector<std::string> ascending_with_strays(std::vector<std::string> texts,
                                               std::size_t period) {
  const std::vector<std::string> strays = random_letters(texts.size(), 13);
  texts = ascending(texts);
  for (std::size_t i = period - 1; i < texts.size(); i += period) {
    texts[i] = strays[i];
  }
  return texts;
}

// Two ascending lists taken in turn.
std::vector<std::string> interleaved(std::vector<std::string> texts) {
  const std::size_t half = texts.size() / 2;
  std::sort(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(half));
  std::sort(texts.begin() + static_cast<std::ptrdiff_t>(half), texts.end());
  std::vector<std::string> mixed;
  for (std::size_t i = 0; i < half; ++i) {
    mixed.push_back(texts[half + i]);
    mixed.push_back(texts[i]);
  }
  if (texts.size() % 2) mixed.push_back(texts.back());
  return mixed;
}

// The odd ranks rising, then the even ranks falling.
std::vector<std::string> organ_pipe(std::vector<std::string> texts) {
  texts = ascending(texts);
  std::vector<std::string> pipe;
  for (std::size_t i = 1; i < texts.size(); i += 2) pipe.push_back(texts[i]);
  for (std::size_t i = texts.size(); i-- > 0;) {
    if (i % 2 == 0) pipe.push_back(texts[i]);
  }
  return pipe;
}

// Runs of `run` texts, each falling, one after another.
std::vector<std::string> falling_runs(std::vector<std::string> texts,
                                      std::size_t run) {
  for (std::size_t start = 0; start < texts.size(); start += run) {
    const auto first = texts.begin() + static_cast<std::ptrdiff_t>(start);
    const auto last = texts.begin() + static_cast<std::ptrdiff_t>(
                                          std::min(texts.size(), start + run));
    std::sort(first, last, std::greater<>());
  }
  return texts;
}

// Files in which a run of more than INSERTION_SORT_MAX keys sharing their
// first eight bytes is out of order after them, so that the piles, tried
// again on that run alone, give up on it and must put back keys that do not
// start at the front of the file.
TEST(RecordSort, GivesUpOnThePilesWithinARunOfEqualPrefixes) {
  std::mt19937 random(41);
  const auto letters = [&](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      text += static_cast<char>('a' + random() % 26);
    }
    return text;
  };
  std::vector<std::vector<std::string>> files(3);
  files[0].push_back("apple\n");
  for (int i = 40; i >= 1; --i) {
    files[0].push_back("keyword_" + std::to_string(i) + "\n");
  }
  for (const char* stem : {"prefix_a", "prefix_b"}) {
    for (int i = 0; i < 40; ++i) files[1].push_back(stem + letters(6) + "\n");
  }
  for (const char* stem : {"z", "m", "b"}) {
    const std::string shared = std::string(40, *stem);
    for (int i = 0; i < 100; ++i) {
      files[2].push_back(shared + letters(1 + random() % 14) + "\n");
    }
  }
  for (const std::vector<std::string>& texts : files) {
    SCOPED_TRACE(testing::PrintToString(texts[0]));
    const std::vector<char> block = record_block_of(texts);
    std::vector<sort_key> scratch(texts.size());
    heap_array<sort_key> sorted;
    ASSERT_TRUE(
        sort_records(block.data(), texts.size(), scratch.data(), &sorted));
    const std::vector<std::size_t> expected =
        reference_order(block, texts.size());
    for (std::size_t rank = 0; rank < texts.size(); ++rank) {
      ASSERT_EQ(sorted[rank].index, expected[rank]) << "at rank " << rank;
    }
  }
}

struct order_case {
  const char* name;
  std::function<std::vector<std::string>(std::size_t count)> texts;
};

void PrintTo(const order_case& order, std::ostream* out) { *out << order.name; }

class SortRecords : public testing::TestWithParam<order_case> {};

TEST_P(SortRecords, GivesTheReferenceOrder) {
  // Around the size sorted by insertion, large enough for buckets of buckets
  // and for the piles to take in most keys before they give up, and large
  // enough to be distributed by two bytes at a time.
  for (std::size_t count : {0, 1, 2, 3, 32, 33, 70, 1000, 5000, 70000}) {
    SCOPED_TRACE("count " + std::to_string(count));
    const std::vector<std::string> texts = GetParam().texts(count);
    ASSERT_EQ(texts.size(), count);
    const std::vector<char> block = record_block_of(texts);
    const std::vector<std::size_t> expected = reference_order(block, count);
    std::vector<sort_key> scratch(std::max<std::size_t>(count, 1));
    heap_array<sort_key> sorted;
    ASSERT_TRUE(sort_records(block.data(), count, scratch.data(), &sorted));
    for (std::size_t rank = 0; rank < count; ++rank) {
      ASSERT_EQ(sorted[rank].index, expected[rank])
          << "at rank " << rank << ": got "
          << testing::PrintToString(texts[sorted[rank].index]) << ", want "
          << testing::PrintToString(texts[expected[rank]]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    RecordSort, SortRecords,
    testing::Values(
        order_case{"RandomLetters",
                   [](auto n) { return random_letters(n, 1); }},
        order_case{"RandomBytes",
                   [](auto n) { return random_bytes(n, 8, 62); }},
        // Texts that first differ just before, at and after the end of the
        // first prefix, at the start of the third, and far into the slot.
        order_case{"SevenSharedBytes",
                   [](auto n) { return random_letters(n, 2, 7); }},
        order_case{"EightSharedBytes",
                   [](auto n) { return random_letters(n, 3, 8); }},
        order_case{"NineSharedBytes",
                   [](auto n) { return random_letters(n, 4, 9); }},
        order_case{"SixteenSharedBytes",
                   [](auto n) { return random_letters(n, 5, 16); }},
        order_case{"FortySharedBytes",
                   [](auto n) { return random_letters(n, 6, 40); }},
        order_case{"PrefixesOfOneAnother", prefixes_of_one_another},
        order_case{"AllEqual",
                   [](auto n) { return std::vector<std::string>(n, "k\n"); }},
        order_case{"TwoDistinct",
                   [](auto n) {
                     return drawn_from({"b\n", "a\n"}, n, 7);
                   }},
        order_case{
            "HundredDistinct",
            [](auto n) { return drawn_from(random_letters(100, 8), n, 9); }},
        order_case{"HundredDistinctOfTheLongestLength",
                   [](auto n) {
                     return drawn_from(
                         random_letters(100, 10, 0, SLOT_SIZE - 2), n, 11);
                   }},
        order_case{"CutByNul", [](auto n) { return cut_by_nul(n, 12); }},
        // Among random texts, so that the piles give up: texts that agree
        // on eight bytes and differ at their ninth alone, and copies of
        // one text with, second among them, one that agrees with it on the
        // first prefix and differs after.
        order_case{"DifferingAtTheNinthByteAlone",
                   [](auto n) {
                     return among_random(n, [](std::mt19937& random) {
                       return "PPPPPPPP" + std::string(1, 'a' + random() % 26) +
                              "\n";
                     });
                   }},
        order_case{"OneOtherTextAmongCopies",
                   [](auto n) {
                     std::size_t copies = 0;
                     return among_random(n, [&](std::mt19937&) {
                       return ++copies == 2 ? "Keywords, two\n"
                                            : "Keywords, one\n";
                     });
                   }},
        order_case{"Ascending",
                   [](auto n) { return ascending(random_letters(n, 14)); }},
        order_case{"AscendingStemsPartedAtTheNinthByte", ascending_stems},
        order_case{
            "AscendingEachTwice",
            [](auto n) { return ascending_each_twice(random_letters(n, 15)); }},
        order_case{"AscendingEachTwiceAfterEightSharedBytes",
                   [](auto n) {
                     return ascending_each_twice(random_letters(n, 16, 8));
                   }},
        order_case{"AscendingWithOneInFiftyStray",
                   [](auto n) {
                     return ascending_with_strays(random_letters(n, 17), 50);
                   }},
        order_case{"AscendingWithOneInTwentyStray",
                   [](auto n) {
                     return ascending_with_strays(random_letters(n, 18), 20);
                   }},
        order_case{"TwoInterleaved",
                   [](auto n) { return interleaved(random_letters(n, 19)); }},
        order_case{"TwoInterleavedOfFewDistinct",
                   [](auto n) {
                     return interleaved(
                         drawn_from(random_letters(20, 20), n, 21));
                   }},
        order_case{"FallingRunsOfHundredOfFewDistinct",
                   [](auto n) {
                     return falling_runs(
                         drawn_from(random_letters(300, 24), n, 25), 100);
                   }},
        order_case{"OrganPipe",
                   [](auto n) { return organ_pipe(random_letters(n, 22)); }},
        order_case{"OrganPipeOfFewDistinctAfterFortySharedBytes",
                   [](auto n) {
                     return organ_pipe(
                         drawn_from(random_letters(300, 29, 40), n, 30));
                   }},
        order_case{"Descending",
                   [](auto n) {
                     std::vector<std::string> texts =
                         ascending(random_letters(n, 23));
                     std::reverse(texts.begin(), texts.end());
                     return texts;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
