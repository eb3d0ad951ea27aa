/*
 * Tests the merge of start lists from the version the author saw, the current one and the incoming
 * one. Lists without teams merge as one sequence that is numbered afresh from 1; team lists,
 * chosen by the last argument of merge_start_lists, keep the order values of their rows. The
 * result reports which entries the author placed or renumbered, and where the current side had
 * done so too. The helpers turn short id lists into starts and back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "corvano/show/merge.hpp"

namespace corvano::show {
namespace {

using Ids = std::vector<std::uint64_t>;
using Number = std::optional<std::uint32_t>;

// A list in start order: entry ids with order 1, 2, 3 ...
std::vector<Start> list(const Ids& entries) {
  std::vector<Start> out;
  std::uint32_t order = 0;
  for (std::uint64_t entry : entries)
    out.push_back(Start{entry, ++order, std::nullopt, std::nullopt});
  return out;
}

// Reads the entries in vector order without sorting, so a test sees the arrangement the merge
// itself produced.
Ids sequence(const std::vector<Start>& starts) {
  Ids out;
  for (const Start& start : starts) out.push_back(start.entry);
  return out;
}

TEST(MergePositions, ElementsOffTheCommonSubsequence) {
  // Reported are the elements of the second list that lie off the common subsequence. Between 1 2
  // 3 4 and 1 3 2 4 either 2 or 3 could be the one that moved, and the expected choice is 2. An
  // element missing from the second list, like 1 in the third case, is not reported, but a new one
  // is.
  EXPECT_EQ(merge_positions(Ids{1, 2, 3, 4}, Ids{1, 3, 2, 4}), (std::set<std::uint64_t>{2}));
  EXPECT_EQ(merge_positions(Ids{1, 2}, Ids{2, 1}), (std::set<std::uint64_t>{1}));
  EXPECT_EQ(merge_positions(Ids{1, 2}, Ids{2, 5}), (std::set<std::uint64_t>{5}));
  EXPECT_EQ(merge_positions(std::vector<std::string>{"a", "b"}, {"b", "a"}),
            (std::set<std::string>{"a"}));
}

struct OrderCase {
  const char* name;
  Ids seen, current, incoming;
  // The writes name entries the author placed, the conflicts those that the current side had
  // placed as well.
  Ids merged, order_writes, order_conflicts;
};

class MergeOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(MergeOrder, MergedOrderAndReports) {
  const OrderCase& c = GetParam();
  StartListMerge m = merge_start_lists(list(c.seen), list(c.current), list(c.incoming), false);
  EXPECT_EQ(sequence(m.merged), c.merged);
  EXPECT_EQ(m.order_writes, c.order_writes);
  EXPECT_EQ(m.order_conflicts, c.order_conflicts);
  // The lists carry no start numbers, so a number report here would have no cause.
  EXPECT_TRUE(m.number_writes.empty());
  EXPECT_TRUE(m.number_conflicts.empty());
  std::uint32_t order = 0;
  // Orders run 1, 2, 3 without gaps, even after a removal has shortened the list.
  for (const Start& start : m.merged) EXPECT_EQ(start.order, ++order);
}

// A moved entry follows its nearest usable neighbour from the incoming list. In
// passes_over_a_neighbour_moved_elsewhere, 3 comes after 2, but the current side moved 2, so 3
// goes behind 1. In before_a_later_neighbour, 4 follows 1, which is gone, so it goes before 2. A
// removal by either side beats a move by the other. The same move made on both sides is still a
// conflict.
INSTANTIATE_TEST_SUITE_P(
    Table, MergeOrder,
    ::testing::Values(
        OrderCase{"unchanged_elsewhere", {1, 2, 3}, {1, 2, 3}, {3, 1, 2}, {3, 1, 2}, {3}, {}},
        OrderCase{"added_elsewhere", {1, 2, 3}, {1, 2, 3, 4}, {2, 1, 3}, {2, 1, 3, 4}, {1}, {}},
        OrderCase{"moved_on_both_sides", {1, 2, 3}, {2, 1, 3}, {2, 1, 3}, {2, 1, 3}, {1}, {1}},
        OrderCase{"moved_but_removed_elsewhere", {1, 2, 3}, {1, 3}, {1, 3, 2}, {1, 3}, {2}, {}},
        OrderCase{"removed_but_moved_elsewhere", {1, 2, 3}, {2, 1, 3}, {2, 3}, {2, 3}, {}, {}},
        OrderCase{"moved_to_the_front", {1, 2, 3}, {4, 1, 2, 3}, {3, 1, 2}, {3, 4, 1, 2}, {3}, {}},
        OrderCase{"moved_to_the_end", {1, 2, 3}, {1, 2, 3, 4}, {2, 3, 1}, {2, 3, 4, 1}, {1}, {}},
        OrderCase{"added_by_the_author", {1, 2}, {1, 2}, {1, 5, 2}, {1, 5, 2}, {5}, {}},
        OrderCase{"added_on_both_sides", {1}, {1, 5}, {1, 5}, {1, 5}, {5}, {5}},
        OrderCase{"passes_over_a_neighbour_moved_elsewhere",
                  {3, 1, 2, 4},
                  {3, 1, 4, 2},
                  {1, 2, 3, 4},
                  {1, 3, 4, 2},
                  {3},
                  {}},
        OrderCase{"before_a_later_neighbour",
                  {1, 2, 3, 4, 5},
                  {2, 3, 4, 5},
                  {1, 4, 2, 3, 5},
                  {4, 2, 3, 5},
                  {4},
                  {}},
        OrderCase{"empty_lists", {}, {}, {}, {}, {}, {}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

struct NumberCase {
  const char* name;
  std::optional<Number> seen;  // absent: the author did not see the entry
  // The outer optional tells whether the list holds the entry, the inner one whether that entry
  // has a number.
  std::optional<Number> current;
  Number incoming;
  Number merged;
  bool written;
  // Nested as well, so that "no conflict" stays distinct from a conflict over an empty number.
  std::optional<Number> conflict;  // the current number reported
};

class MergeNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(MergeNumbers, ThreeWayNumber) {
  const NumberCase& c = GetParam();
  auto one = [](const std::optional<Number>& number) {
    std::vector<Start> out;
    if (number) out.push_back(Start{1, 1, *number, std::nullopt});
    return out;
  };
  // The incoming number is wrapped in a filled outer optional even when it is empty. The incoming
  // list therefore has its row in every case, and author_cleared tests a cleared number rather
  // than a removed entry.
  StartListMerge m = merge_start_lists(one(c.seen), one(c.current), one(c.incoming), false);
  ASSERT_EQ(m.merged.size(), 1u);
  EXPECT_EQ(m.merged[0].start_number, c.merged);
  EXPECT_EQ(m.number_writes, c.written ? Ids{1} : Ids{});
  if (c.conflict) {
    ASSERT_EQ(m.number_conflicts.size(), 1u);
    EXPECT_EQ(m.number_conflicts[0].first, 1u);
    EXPECT_EQ(m.number_conflicts[0].second, *c.conflict);
  } else {
    EXPECT_TRUE(m.number_conflicts.empty());
  }
}

// A conflict needs a current number that differs from both the seen and the incoming one. In
// both_differ, 5 was seen, 7 is current and 6 comes in: 6 is kept and 7 reported. In both_same the
// two sides agree on 6, so it is written without a conflict.
INSTANTIATE_TEST_SUITE_P(
    Table, MergeNumbers,
    ::testing::Values(NumberCase{"author_only", Number{5}, Number{5}, 6, 6, true, std::nullopt},
                      NumberCase{"other_only", Number{5}, Number{7}, 5, 7, false, std::nullopt},
                      NumberCase{"both_same", Number{5}, Number{6}, 6, 6, true, std::nullopt},
                      NumberCase{"both_differ", Number{5}, Number{7}, 6, 6, true, Number{7}},
                      NumberCase{"author_cleared", Number{5}, Number{7}, std::nullopt, std::nullopt,
                                 true, Number{7}},
                      NumberCase{"added_on_both", std::nullopt, Number{3}, 4, 4, true, Number{3}},
                      NumberCase{"added_by_author", std::nullopt, std::nullopt, 4, 4, true,
                                 std::nullopt},
                      NumberCase{"added_without_number", std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, false, std::nullopt}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST(MergeStartLists, RidersOnlyTheCurrentListHoldsKeepTheirRecord) {
  std::vector<Start> current = list({1, 2});
  current[1].start_number = 9;
  current[1].team_order = 2;
  // The author never saw entry 2, so its absence from the incoming list is no removal, and its row
  // stays with number 9 and team order 2.
  StartListMerge m = merge_start_lists(list({1}), current, list({1}), false);
  ASSERT_EQ(m.merged.size(), 2u);
  EXPECT_EQ(m.merged[1].start_number, Number{9});
  EXPECT_EQ(m.merged[1].team_order, Number{2});
  EXPECT_EQ(m.merged[1].order, 2u);
}

TEST(MergeStartLists, SequenceFollowsOrderNotListPosition) {
  // By order this reads 1, 2, since 3 comes before 7. Taken in vector order it would look as if
  // the author had moved an entry.
  std::vector<Start> incoming{{2, 7, std::nullopt, std::nullopt},
                              {1, 3, std::nullopt, std::nullopt}};
  StartListMerge m = merge_start_lists(list({1, 2}), list({1, 2}), incoming, false);
  EXPECT_EQ(sequence(m.merged), (Ids{1, 2}));
  EXPECT_TRUE(m.order_writes.empty());
}

TEST(MergeStartLists, ListsNamingAnEntryTwiceGiveItOnce) {
  // The current list names entry 2 twice; the first in start order counts.
  std::vector<Start> current{
      {1, 1, 1, std::nullopt}, {2, 2, 2, std::nullopt}, {2, 3, 8, std::nullopt}};
  std::vector<Start> incoming{
      {2, 1, 2, std::nullopt}, {1, 2, 1, std::nullopt}, {2, 3, 5, std::nullopt}};
  std::vector<Start> seen{{1, 1, 1, std::nullopt}, {2, 2, 2, std::nullopt}};
  for (bool teams : {false, true}) {
    StartListMerge m = merge_start_lists(seen, current, incoming, teams);
    Ids entries = sequence(m.merged);
    EXPECT_EQ(std::set<std::uint64_t>(entries.begin(), entries.end()).size(), entries.size());
    EXPECT_EQ(entries.size(), 2u);
    // In the rows that count, the start number equals the entry id. An 8 or a 5 here would come
    // from the later duplicate of entry 2.
    for (const Start& start : m.merged) EXPECT_EQ(start.start_number, Number(start.entry));
    EXPECT_TRUE(m.number_conflicts.empty());
  }
}

TEST(MergeStartLists, TeamsKeepCurrentOrderAndAppendTheAuthorsAdditions) {
  auto row = [](std::uint64_t entry, std::uint32_t order, Number team_order) {
    return Start{entry, order, std::nullopt, team_order};
  };
  // Rows of one team share the order and differ in team order: entries 1 and 2 form one team,
  // entry 4 another.
  std::vector<Start> seen{row(1, 1, 1), row(2, 1, 2), row(4, 2, 1)};
  std::vector<Start> current{row(4, 1, 1), row(1, 2, 1), row(2, 2, 2)};
  // The author changed 2's team order, added 3 and removed 4.
  std::vector<Start> incoming{row(1, 1, 1), row(2, 1, 3), row(3, 3, 1)};
  StartListMerge m = merge_start_lists(seen, current, incoming, true);
  EXPECT_EQ(sequence(m.merged), (Ids{1, 2, 3}));
  EXPECT_EQ(m.merged[0].order, 2u);  // unchanged by the author: the current order
  EXPECT_EQ(m.merged[1].team_order, Number{3});
  // The author changed only the team order of entry 2, so its order is the current 2 and not the
  // incoming 1.
  EXPECT_EQ(m.merged[1].order, 2u);
  EXPECT_EQ(m.merged[2].order, 3u);
  // Entry 3 counts as written because it is new; the removal of 4 is not listed.
  EXPECT_EQ(m.order_writes, (Ids{2, 3}));
  EXPECT_TRUE(m.order_conflicts.empty());
}

TEST(MergeStartLists, TeamsReportOrdersChangedOnBothSides) {
  auto row = [](std::uint64_t entry, std::uint32_t order, Number team_order) {
    return Start{entry, order, std::nullopt, team_order};
  };
  std::vector<Start> seen{row(1, 1, 1), row(2, 1, 2)};
  // Entry 1 had team order 1 and now has 2 here and 3 from the author, so 3 wins and a conflict is
  // reported. Team orders are compared by value, so an equal change on both sides is no conflict,
  // unlike an equal move in a list without teams.
  std::vector<Start> current{row(1, 1, 2), row(2, 1, 1)};
  std::vector<Start> incoming{row(1, 1, 3), row(2, 1, 1)};
  StartListMerge m = merge_start_lists(seen, current, incoming, true);
  EXPECT_EQ(m.merged[0].team_order, Number{3});
  EXPECT_EQ(m.merged[1].team_order, Number{1});
  EXPECT_EQ(m.order_writes, (Ids{1, 2}));
  EXPECT_EQ(m.order_conflicts, (Ids{1}));  // 2: both sides gave the same team order
}

}  // namespace
}  // namespace corvano::show
