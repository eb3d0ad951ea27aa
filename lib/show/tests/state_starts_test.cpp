/*
 * Checks how a StartsSet is merged with a start list that may have changed since its author saw
 * it. If the seen list equals the stored one, the author's list is taken as it is. Otherwise the
 * two are merged: the author's places and numbers win, riders added elsewhere stay in, and
 * conflict_records tells what both sides changed. Further tests cover the giving of new start
 * numbers and the rider left over when her class is removed. Most tests begin with with_list and
 * then apply single operations, expecting state_apply_operation to answer false, which means the
 * operation was taken.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "corvano/show/state.hpp"
#include "support/state_builders.hpp"

namespace corvano::show {
namespace {

using testing_support::make_class;
using testing_support::op;
using testing_support::start;
using Number = std::optional<std::uint32_t>;
using Starts = std::vector<Start>;

std::vector<std::uint64_t> entries(const Starts& starts) {
  std::vector<std::uint64_t> out;
  for (const Start& s : starts) out.push_back(s.entry);
  return out;
}

// The class c1 ("12") with the stored list `stored`, set by device a.
ShowState with_list(const Starts& stored, Class cls = make_class("c1", "12")) {
  ShowState state;
  testing_support::apply_all(state,
                             {op("a", 1, 0, ClassSet{cls, {}}),
                              op("a", 2, 0, StartsSet{"c1", stored, std::nullopt, {}, false})});
  return state;
}

TEST(StartsSet, SeenEqualToTheStoredListTakesTheAuthorsList) {
  const Starts stored{start(1, 1, 1), start(2, 2, 2)};
  ShowState state = with_list(stored);
  // The order values only rank the riders: 5 and 9 come out as 1 and 2. Number and team order are
  // taken over as given.
  Starts mine{start(2, 5, 7), start(1, 9, 1)};
  mine[0].team_order = 3;
  ASSERT_FALSE(
      state_apply_operation(state, op("b", 3, 0, StartsSet{"c1", mine, stored, {}, false})));
  const Starts& merged = state.start_lists.at("c1");
  EXPECT_EQ(entries(merged), (std::vector<std::uint64_t>{2, 1}));  // by the author's order values
  EXPECT_EQ(merged[0].order, 1u);
  EXPECT_EQ(merged[1].order, 2u);
  EXPECT_EQ(merged[0].start_number, Number{7});
  EXPECT_EQ(merged[0].team_order, Number{3});
  EXPECT_TRUE(state.conflict_records.empty());
}

TEST(StartsSet, AllThreeConflictKindsInOrder) {
  const Starts seen{start(1, 1, 1), start(2, 2, 2), start(3, 3, 3)};
  ShowState state = with_list(seen);
  // Against the list both authors saw, this one puts rider 2 first, rider 1 second and gives rider
  // 1 number 5.
  Operation elsewhere =
      op("a", 3, 0,
         StartsSet{"c1", {start(2, 1, 2), start(1, 2, 5), start(3, 3, 3)}, seen, {}, false});
  ASSERT_FALSE(state_apply_operation(state, elsewhere));
  // Also puts rider 2 first, which is no conflict as both agree. Rider 1 goes to third place with
  // number 6, against second place and 5, so place and number both clash. Rider 3 gets number 2,
  // which rider 2 already has.
  Operation mine =
      op("b", 4, 0,
         StartsSet{"c1", {start(2, 1, 2), start(3, 2, 2), start(1, 3, 6)}, seen, {}, false});
  ASSERT_FALSE(state_apply_operation(state, mine));

  const Starts& merged = state.start_lists.at("c1");
  EXPECT_EQ(entries(merged), (std::vector<std::uint64_t>{2, 3, 1}));
  EXPECT_EQ(merged[2].start_number, Number{6});
  ASSERT_EQ(state.conflict_records.size(), 3u);
  const ConflictRecord& moved = state.conflict_records[0];
  EXPECT_EQ(moved.id, mine.id + "#0");
  EXPECT_EQ(moved.kind, ConflictKind::RidersMoved);
  EXPECT_EQ(moved.message, "class 12: 1 riders moved on two devices");
  EXPECT_EQ(moved.items, std::vector<std::string>{"1"});
  EXPECT_EQ(moved.other, elsewhere.id);
  EXPECT_TRUE(moved.detail.is_null());
  const ConflictRecord& numbers = state.conflict_records[1];
  EXPECT_EQ(numbers.id, mine.id + "#1");
  EXPECT_EQ(numbers.kind, ConflictKind::NumbersGiven);
  EXPECT_EQ(numbers.message, "class 12: 1 start numbers given on two devices");
  // The detail keeps the number that lost, 5, by entry; the merged list has 6.
  EXPECT_EQ(numbers.detail, nlohmann::json({{"1", 5}}));
  EXPECT_EQ(numbers.other, elsewhere.id);
  const ConflictRecord& twice = state.conflict_records[2];
  EXPECT_EQ(twice.id, mine.id + "#2");
  EXPECT_EQ(twice.kind, ConflictKind::NumbersTwice);
  EXPECT_EQ(twice.message, "class 12: numbers 2 given twice");
  EXPECT_EQ(twice.items, std::vector<std::string>{"2"});
  // The repeated number is a matter of the merged list alone, so no other operation is named.
  EXPECT_FALSE(twice.other);
  EXPECT_EQ(last_writer_operation(state, "o/c1/1"), mine.id);
  EXPECT_EQ(last_writer_operation(state, "n/c1/3"), mine.id);
  // Rider 2 keeps number 2 in both edits, so neither counts as its writer. Nor does the first
  // list, which was set without a seen one.
  EXPECT_EQ(last_writer_operation(state, "n/c1/2"), std::nullopt);
}

TEST(StartsSet, NumbersGivenTwiceAreListedAscending) {
  const Starts seen{start(1, 1), start(2, 2), start(3, 3), start(4, 4)};
  ShowState state = with_list(seen);
  ASSERT_FALSE(state_apply_operation(state, op("a", 3, 0, StartsSet{"c1", seen, seen, {}, false})));
  const Starts numbered{start(1, 1, 9), start(2, 2, 5), start(3, 3, 9), start(4, 4, 5)};
  // The author's own repeats are not checked while nobody else changed the list.
  ASSERT_FALSE(
      state_apply_operation(state, op("b", 4, 0, StartsSet{"c1", numbered, seen, {}, false})));
  EXPECT_TRUE(state.conflict_records.empty());
  // The same list again, still claiming to have seen the one without numbers. The stored list now
  // has them, so the merge and its check for repeats run. Both sides gave equal numbers, so no
  // other record arises, and 5 is named before 9 although 9 comes first in the list.
  ASSERT_FALSE(
      state_apply_operation(state, op("b", 5, 0, StartsSet{"c1", numbered, seen, {}, false})));
  ASSERT_EQ(state.conflict_records.size(), 1u);
  EXPECT_EQ(state.conflict_records[0].message, "class 12: numbers 5, 9 given twice");
  EXPECT_EQ(state.conflict_records[0].items, (std::vector<std::string>{"5", "9"}));
}

TEST(StartsSet, NumberConflictDetailInTextOrder) {
  const Starts seen{start(9, 1), start(10, 2)};
  ShowState state = with_list(seen);
  ASSERT_FALSE(state_apply_operation(
      state, op("a", 3, 0, StartsSet{"c1", {start(9, 1, 1), start(10, 2, 2)}, seen, {}, false})));
  ASSERT_FALSE(state_apply_operation(
      state, op("b", 4, 0, StartsSet{"c1", {start(9, 1, 3), start(10, 2, 4)}, seen, {}, false})));
  ASSERT_EQ(state.conflict_records.size(), 1u);
  // The items put 9 before 10, but the detail is a JSON object, whose keys sort as text, so "10"
  // comes before "9". A reader must not match the two by position.
  EXPECT_EQ(state.conflict_records[0].items, (std::vector<std::string>{"9", "10"}));
  EXPECT_EQ(state.conflict_records[0].detail.dump(), R"({"10":2,"9":1})");
}

// One row of the table: whether numbers run through the whole show, whether they are assigned at
// all, and the number expected for the rider the author did not know of.
struct NumberingCase {
  const char* name;
  bool show_wide;
  bool assign;
  Number added_number;
};

class StartsNumbering : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(StartsNumbering, RidersFromAnotherDevice) {
  const NumberingCase& c = GetParam();
  Class cls = make_class("c1", "12");
  // The switch of the class is on only for numbering per class; for the whole show, the event's
  // own switch has to be enough.
  cls.start_numbers_assigned = !c.show_wide && c.assign;
  ShowState state;
  EventImported import;
  import.event.fixed_start_numbers = c.show_wide;
  import.event.start_numbers_assigned = c.assign;
  const Starts seen{start(1, 1, 1), start(2, 2, 2)};
  testing_support::apply_all(
      state,
      {op("a", 1, 0, import), op("a", 2, 0, ClassSet{cls, {}}),
       op("a", 3, 0, StartsSet{"c2", {start(50, 1, 40)}, std::nullopt, {}, false}),
       op("a", 4, 0, StartsSet{"c1", seen, std::nullopt, {}, false}),
       op("a", 5, 0,
          StartsSet{"c1", {start(1, 1, 1), start(2, 2, 2), start(3, 3, 7)}, seen, {}, false})});
  // The author saw riders 1 and 2 only, while device a has since added rider 3 with number 7.
  // Entry 99 is on no list and must leave no trace.
  Operation mine =
      op("b", 6, 0, StartsSet{"c1", {start(2, 1, 2), start(1, 2, 1)}, seen, {99}, true});
  ASSERT_FALSE(state_apply_operation(state, mine));
  const Starts& merged = state.start_lists.at("c1");
  // Rider 3 stays behind rider 2, whom she followed in the stored list. Her 7 is not kept: she
  // gets the next number, or none where assigning is off.
  ASSERT_EQ(entries(merged), (std::vector<std::uint64_t>{2, 3, 1}));
  EXPECT_EQ(merged[1].start_number, c.added_number);
  EXPECT_EQ(merged[0].start_number, Number{2});
  // Holds in all four cases, so taking a number away counts as writing it too.
  EXPECT_EQ(last_writer_operation(state, "n/c1/3"), mine.id);
  EXPECT_EQ(last_writer_operation(state, "n/c1/99"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartsNumbering,
    ::testing::Values(NumberingCase{"per_class", false, true, 3},
                      NumberingCase{"show_wide", true, true, 41},
                      NumberingCase{"switched_off", false, false, std::nullopt},
                      NumberingCase{"show_wide_off", true, false, std::nullopt}),
    [](const ::testing::TestParamInfo<NumberingCase>& info) {
      // GoogleTest makes this the end of the test's name, so each must be unique and hold only
      // ASCII letters, digits and underscores.
      return std::string(info.param.name);
    });

TEST(StartsSet, NextNumbersGoAfterTheHighestKept) {
  const Starts seen{start(1, 1, 4), start(2, 2)};
  Class cls = make_class("c1", "12");
  cls.start_numbers_assigned = true;
  ShowState state = with_list(seen, cls);
  // Entry 2 is listed as needing a number; the highest in the class is 4, so she gets 5.
  ASSERT_FALSE(
      state_apply_operation(state, op("b", 3, 0, StartsSet{"c1", seen, seen, {2}, false})));
  EXPECT_EQ(state.start_lists.at("c1")[1].start_number, Number{5});
}

// A rider entered on device b into c1 while device a divided c1 away: she
// starts where a late entry of the published class starts now, or, where
// that class is final, a conflict names her and the class, never silence.
TEST(StartsSet, ARiderLeftOnAClassTakenAwayStartsOrIsNamed) {
  for (const bool final : {false, true}) {
    SCOPED_TRACE(final ? "final" : "open");
    ShowState state;
    // An empty list given as seen, unlike std::nullopt, says that the author saw a list with
    // nobody in it.
    const Starts none;
    testing_support::apply_all(state,
                               {op("a", 1, 0, ClassSet{make_class("c1", "12"), {}}),
                                op("a", 2, 0, ClassSet{make_class("c2", "12a"), {}}),
                                op("b", 3, 0, EntryAdded{testing_support::make_entry(7)}),
                                op("b", 4, 0, StartsSet{"c1", {start(7, 1)}, none, {}, false})});
    // Has to come before c1 is removed, since the status of c2 at that moment decides where rider
    // 7 ends up. In the open case number 5 is simply left out.
    if (final) testing_support::apply_all(state, {op("a", 5, 0, ClassFinalised{"c2", {}})});
    ASSERT_FALSE(state_apply_operation(state, op("a", 6, 0, ClassRemoved{"c1"})));
    const auto listed = state.start_lists.find("c2");
    // c2 may have no list at all when it is final, so the lookup is checked before it is read.
    const bool starts = listed != state.start_lists.end() &&
                        entries(listed->second) == std::vector<std::uint64_t>{7};
    EXPECT_EQ(starts, !final);
    // Counted instead of searched for, so that a record made twice fails, and so does one made in
    // the open case, where the rider has a start.
    const auto named = std::ranges::count_if(state.conflict_records, [](const ConflictRecord& r) {
      return r.kind == ConflictKind::FinalKept && r.class_id == "c2" &&
             r.items == std::vector<std::string>{"7"};
    });
    EXPECT_EQ(named, final ? 1 : 0);
  }
}

}  // namespace
}  // namespace corvano::show
