#include "keyword_sets.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "keyword_reader.h"

std::vector<char> record_block_of(const std::vector<std::string>& texts) {
  std::vector<char> block(SLOT_SIZE * std::max<std::size_t>(texts.size(), 1));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    std::memcpy(block.data() + SLOT_SIZE * i, texts[i].c_str(),
                texts[i].size() + 1);
  }
  return block;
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
