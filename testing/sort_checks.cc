/*
 * Holds the record sort, the tree builder and the whole pipeline against slower or simpler
 * references and puts the first disagreement into words. The lines are laid out in a block of
 * SLOT_SIZE slots, and a record is known from then on by its index in that block. The sort's
 * indices are compared with those of output_order, and the built tree with one made by plain
 * insertion. An empty string means agreement throughout, so callers chain the checks and stop at
 * the first text that is not empty.
 */
#include "sort_checks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "drawn_shapes.h"
#include "keyword_sets.h"
#include "oracle.h"
#include "output_order.h"
#include "record_block.h"
#include "record_sort.h"
#include "run_memory.h"
#include "tree_builder.h"

namespace {

// A slot's text, with the bytes that would not show escaped.
std::string printable(const char* text) {
  std::string shown = "\"";
  for (; *text != '\0'; ++text) {
    const auto byte = static_cast<unsigned char>(*text);
    // The quote and the backslash are escaped too, so that neither can be taken for the closing
    // quote or the start of an escape.
    if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
      shown += static_cast<char>(byte);
    } else {
      char escaped[8];
      static_cast<void>(
          std::snprintf(escaped, sizeof escaped, "\\x%02x", byte));
      shown += escaped;
    }
  }
  return shown + "\"";
}

// There is no bounds check here: callers must pass an index below the block's record count.
std::string record(const std::vector<char>& block, std::size_t index) {
  return "record " + std::to_string(index) + " " +
         printable(block.data() + SLOT_SIZE * index);
}

// Which record a wrong order leaves out or gives twice, if any.
std::string lost_or_repeated(const std::vector<char>& block,
                             const std::vector<std::size_t>& ranks) {
  // Counts how often each index occurs: ranks 0, 0, 2 give counts 2, 1 less for record 2 and none
  // for record 1, so record 0 is repeated and record 1 lost.
  std::vector<std::size_t> seen(ranks.size());
  for (std::size_t index : ranks) {
    // Must come before the count, which an index out of range would write past the end of.
    if (index >= ranks.size()) return "index " + std::to_string(index);
    ++seen[index];
  }
  std::string found;
  for (std::size_t index = 0; index < seen.size(); ++index) {
    if (seen[index] == 0 && found.find("lost") == std::string::npos) {
      found += ", lost " + record(block, index);
    }
    if (seen[index] > 1 && found.find("repeated") == std::string::npos) {
      found += ", repeated " + record(block, index);
    }
  }
  return found;
}

}  // namespace

keyword_node* insert_one_by_one(const std::vector<char>& block,
                                std::size_t count) {
  keyword_node* root = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    keyword_node* node = new_node(block.data() + SLOT_SIZE * i);
    // Stops the run, since a reference tree with a node missing would put the blame on the
    // builder.
    if (!node) std::abort();
    root = insert_node(root, node);
  }
  return root;
}

std::string tree_difference(const keyword_node* expected,
                            const keyword_node* built) {
  // A stack of its own instead of recursion, as a tree can be as deep as it has nodes. The paths
  // are pushed and popped in step with the pairs.
  std::vector<std::pair<const keyword_node*, const keyword_node*>> pending;
  std::vector<std::string> paths;
  pending.emplace_back(expected, built);
  paths.emplace_back("root");
  while (!pending.empty()) {
    const auto [want, got] = pending.back();
    const std::string path = paths.back();
    pending.pop_back();
    paths.pop_back();
    if ((want == nullptr) != (got == nullptr)) {
      return std::string(want ? "no node" : "a node") + " at " + path +
             ", where insertion makes " + (want ? "one" : "none");
    }
    if (!want) continue;
    // This compares pointers, not characters: both trees must come from the same block, and equal
    // texts in different slots count as different.
    if (want->text != got->text) {
      return "at " + path + " the text " + printable(got->text) +
             ", where insertion puts " + printable(want->text);
    }
    pending.emplace_back(want->left, got->left);
    paths.push_back(path + ".left");
    // Pushed last and so visited first: of several differences, one in the right subtree is
    // reported before one in the left.
    pending.emplace_back(want->right, got->right);
    paths.push_back(path + ".right");
  }
  return "";
}

std::string order_difference(const std::vector<char>& block,
                             const std::vector<std::size_t>& got) {
  const std::size_t count = got.size();
  std::vector<std::string_view> texts(count);
  for (std::size_t i = 0; i < count; ++i) {
    texts[i] = block.data() + SLOT_SIZE * i;  // up to the NUL that ends it
  }
  const std::vector<std::size_t> expected = output_order(texts);
  // No end is given for the second range, so expected must hold at least as many indices as got.
  const auto [at, _] = std::mismatch(got.begin(), got.end(), expected.begin());
  if (at == got.end()) return "";
  const auto rank = static_cast<std::size_t>(at - got.begin());
  std::string failure =
      "at rank " + std::to_string(rank) + " of " + std::to_string(count) + " ";
  // A wrong sort may give an index outside the block, which is then named without reading its
  // slot.
  failure += *at < count ? record(block, *at) : "index " + std::to_string(*at);
  return failure + ", where the reference has " +
         record(block, expected[rank]) + lost_or_repeated(block, got);
}

std::string check_sort_records(const std::vector<std::string>& lines) {
  const std::size_t count = lines.size();
  const std::vector<char> block = record_block_of(lines);
  // Arrays of their own, so that the sanitizers see a step past either.
  std::vector<sort_key> sorted(std::max<std::size_t>(count, 1));
  // At least one element, so that data() points at real storage even when there are no records.
  std::vector<sort_key> scratch(std::max<std::size_t>(count, 1));
  if (!sort_records(block.data(), count, sorted.data(), scratch.data())) {
    return "sort_records failed";
  }
  std::vector<std::size_t> got(count);
  for (std::size_t rank = 0; rank < count; ++rank) {
    got[rank] = sorted[rank].index;
  }
  const std::string failure = order_difference(block, got);
  return failure.empty() ? "" : "sort_records: " + failure;
}

std::string check_build_tree(const std::vector<std::string>& lines) {
  const std::vector<char> block = record_block_of(lines);
  keyword_node* const expected = insert_one_by_one(block, lines.size());
  run_memory memory;
  keyword_node* root = nullptr;
  // Stands unless both the allocation and the build succeed; the comparison then replaces it, with
  // an empty string if the trees agree.
  std::string failure = "build_tree failed";
  if (allocate_run_memory(lines.size(), &memory) &&
      build_tree(block.data(), lines.size(), memory, &root)) {
    failure = tree_difference(expected, root);
    if (!failure.empty()) failure = "build_tree: " + failure;
  }
  free_tree(expected);
  return failure;
}

std::string check_keyword_set(const std::vector<std::string>& lines) {
  // The sort goes first, so a failure reported by a later check means that the sort alone ordered
  // these lines correctly.
  if (std::string failure = check_sort_records(lines); !failure.empty()) {
    return failure;
  }
  if (lines.size() <= TREE_CHECK_MOST) {
    if (std::string failure = check_build_tree(lines); !failure.empty()) {
      return failure;
    }
  }
  if (std::string failure =
          check_pipeline_bare_and_marked(keywords_file_of(lines));
      !failure.empty()) {
    return "pipeline: " + failure;
  }
  return "";
}

std::string check_drawn_set(const std::uint8_t* data, std::size_t size) {
  // The bound takes part in the draws, so bytes made by bytes_drawing give their shape back only
  // under the bound they were made for.
  const keyword_set_shape shape = shape_drawn_from(
      {reinterpret_cast<const char*>(data), size}, DRAWN_RECORDS_MOST);
  const std::string failure = check_keyword_set(keyword_set(shape));
  return failure.empty() ? "" : describe(shape) + ": " + failure;
}
