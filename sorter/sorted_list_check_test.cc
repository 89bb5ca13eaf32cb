// Hands the sorted-list check lists with each kind of fault a wrong sort
// could make, and a right list of every kind of tie.

#include "sorted_list_check.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "keyword_sets.h"
#include "named_cases.h"
#include "record_block.h"

namespace {

using ::PrintTo;

// Records b, a, c, a: in order, slot 3 (the later a) comes first.
const std::vector<std::string> LINES = {"b\n", "a\n", "c\n", "a\n"};

struct list_case {
  const char* name;
  std::vector<int> slots;  // -1: a text inside slot 0, past its start
  sorted_list_fault fault;
  std::size_t rank;
};

class SortedListCheck : public testing::TestWithParam<list_case> {};

TEST_P(SortedListCheck, FindsTheFirstFault) {
  const std::vector<char> block = record_block_of(LINES);
  std::vector<const char*> list;
  for (int slot : GetParam().slots) {
    list.push_back(slot < 0 ? block.data() + 1
                            : block.data() + SLOT_SIZE * slot);
  }
  const sorted_list_check check = find_sorted_list_fault(
      block.data(), LINES.size(), list.data(), list.size());
  EXPECT_EQ(check.fault, GetParam().fault);
  EXPECT_EQ(check.rank, GetParam().rank);
}

INSTANTIATE_TEST_SUITE_P(
    Checked, SortedListCheck,
    testing::Values(
        list_case{"Right", {3, 1, 0, 2}, sorted_list_fault::none, 0},
        list_case{"EqualTextsEarlierFirst",
                  {1, 3, 0, 2},
                  sorted_list_fault::out_of_order,
                  1},
        list_case{
            "Misordered", {3, 1, 2, 0}, sorted_list_fault::out_of_order, 3},
        list_case{"Repeated", {3, 1, 0, 0}, sorted_list_fault::repeated, 3},
        // Lost in place of another: c is lost, b listed again after it.
        list_case{
            "LostForARepeat", {3, 1, 0, 3}, sorted_list_fault::out_of_order, 3},
        list_case{
            "LostFromTheEnd", {3, 1, 0}, sorted_list_fault::wrong_length, 3},
        list_case{"InsideASlot",
                  {3, 1, -1, 2},
                  sorted_list_fault::outside_the_block,
                  2},
        list_case{"PastTheRecords",
                  {3, 1, 0, 4},
                  sorted_list_fault::outside_the_block,
                  3}),
    case_name());

TEST(CheckedDeathTest, AFaultStopsTheRunWithAMessage) {
  const std::vector<char> block = record_block_of(LINES);
  const std::vector<const char*> list = {
      block.data() + SLOT_SIZE * 3, block.data() + SLOT_SIZE * 3, block.data(),
      block.data() + SLOT_SIZE * 2};
  EXPECT_DEATH(
      check_sorted_list(block.data(), LINES.size(), list.data(), list.size()),
      "the sorted list of 4 records is wrong at rank 1: a record there is "
      "listed twice");
}

}  // namespace
