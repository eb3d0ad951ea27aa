#include <gtest/gtest.h>

#include "corvano/show/state.hpp"
#include "support/state_builders.hpp"

namespace corvano::show {
namespace {

using testing_support::make_class;
using testing_support::make_entry;
using testing_support::op;

// A show with the final class c1 ("12"), its phase p1 ("12/1", itself
// Running), the class c2 ("13") with a result, a judge's sheet in c3 ("14")
// and the entry 7 of the team t1.
ShowState fixture() {
  Class phase = make_class("p1", "12/1");
  phase.phase = Phase{"c1", PhaseKind::Jumping};
  phase.status = ClassStatus::Running;
  Assignment judge;
  judge.id = "a1";
  judge.class_id = "p1";
  Entry entry = make_entry(7);
  entry.team = "t1";
  ShowState state;
  testing_support::apply_all(
      state,
      {op("d", 1, 0, ClassSet{make_class("c1", "12"), {}}), op("d", 2, 0, ClassSet{phase, {}}),
       op("d", 3, 0, ClassSet{make_class("c2", "13"), {}}),
       op("d", 4, 0, ClassSet{make_class("c3", "14"), {}}),
       op("d", 5, 0, ResultEntered{"c2", 7, {}, {}}),
       op("d", 6, 0, JudgeSheetEntered{"c3", 7, "a1", JudgeSheet{}}),
       op("d", 7, 0, EntryAdded{entry}), op("d", 8, 0, AssignmentSet{judge}),
       op("d", 9, 0, ClassFinalised{"c1", {}})});
  return state;
}

struct RefusalCase {
  const char* name;
  Change change;
  std::string message;
};

class StateRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(StateRefusals, RefusedWithItsTextAndNothingChanges) {
  const RefusalCase& c = GetParam();
  ShowState state = fixture();
  ASSERT_TRUE(state.conflicts.empty());
  const std::size_t classes = state.classes.size();
  const std::size_t results = state.results.size();
  Operation operation = op("e", 50, 0, c.change);
  EXPECT_EQ(state_apply_operation(state, operation), std::optional<std::string>(c.message));
  ASSERT_EQ(state.conflicts.size(), 1u);
  EXPECT_EQ(state.conflicts[0].operation, operation.id);
  EXPECT_EQ(state.conflicts[0].message, c.message);
  EXPECT_EQ(state.last_stamp, operation.stamp);
  EXPECT_EQ(state.classes.size(), classes);
  EXPECT_EQ(state.results.size(), results);
}

Competitor entry_seven() {
  return Competitor{Competitor::Entry{7}};
}
SheetPlace rider_place() {
  return SheetPlace{SheetPlace::Rider{7, "a1"}};
}

INSTANTIATE_TEST_SUITE_P(
    Table, StateRefusals,
    ::testing::Values(
        RefusalCase{"assignment_looked_up", AssignmentLookedUp{"a9", 4}, "unknown assignment a9"},
        RefusalCase{"event_numbers", EventNumbersSet{true, true}, "no event"},
        RefusalCase{"class_set_taken_away",
                    ClassSet{make_class("c9", "99"), make_class("c9", "99")},
                    "class 99 was taken away"},
        RefusalCase{"class_removed_final", ClassRemoved{"c1"}, "class 12 is final"},
        RefusalCase{"class_removed_phase_of_final", ClassRemoved{"p1"}, "class 12/1 is final"},
        RefusalCase{"class_removed_results", ClassRemoved{"c2"}, "class 13 has results"},
        RefusalCase{"class_removed_sheet", ClassRemoved{"c3"}, "class 14 has results"},
        RefusalCase{"class_finalised_unknown", ClassFinalised{"c9", {}}, "unknown class c9"},
        RefusalCase{"class_reopened_unknown", ClassReopened{"c9", "why"}, "unknown class c9"},
        RefusalCase{"published_class_edited", PublishedClassEdited{5, "x", 2},
                    "no published class 5"},
        RefusalCase{"entry_added", EntryAdded{make_entry(7)}, "entry 7 exists"},
        RefusalCase{"entry_edited", EntryEdited{8, {}}, "unknown entry 8"},
        RefusalCase{"entry_removed", EntryRemoved{8}, "unknown entry 8"},
        RefusalCase{"team_removed", TeamRemoved{"t1"}, "team t1 has entries"},
        RefusalCase{"assignment_removed", AssignmentRemoved{"a1"}, "class 12/1 is final"},
        RefusalCase{"starts_set_final", StartsSet{"c1", {}, std::nullopt, {}, false},
                    "class 12 is final"},
        RefusalCase{"starts_set_taken_away", StartsSet{"c9", {}, std::vector<Start>{}, {}, false},
                    "class c9 was taken away"},
        RefusalCase{"result_edited", ResultEdited{"c1", 7, {{"zeit", {}, Decimal(1)}}},
                    "class 12 is final"},
        RefusalCase{"result_entered", ResultEntered{"p1", 7, {}, {}}, "class 12/1 is final"},
        RefusalCase{"result_removed", ResultRemoved{"c1", 7}, "class 12 is final"},
        RefusalCase{"judge_sheet_entered", JudgeSheetEntered{"c1", 7, "a1", {}},
                    "class 12 is final"},
        RefusalCase{"sheet_edited", SheetEdited{"c1", 7, "a1", {}, {}, {}}, "class 12 is final"},
        RefusalCase{"sheet_moved",
                    SheetMoved{"c1", rider_place(), SheetPlace{SheetPlace::Aside{1}}},
                    "class 12 is final"},
        RefusalCase{"sheet_set", SheetSet{"c1", rider_place(), {}}, "class 12 is final"},
        RefusalCase{"team_sheet_edited", TeamSheetEdited{"c1", "t1", "a1", {}, {}},
                    "class 12 is final"},
        RefusalCase{"team_result_entered", TeamResultEntered{"c1", "t1", {}, {}},
                    "class 12 is final"},
        RefusalCase{"rank_set", RankSet{"c1", entry_seven(), 1, ""}, "class 12 is final"},
        RefusalCase{"jury_penalty_set", JuryPenaltySet{"p1", 7, Decimal(4)},
                    "class 12/1 is final"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(StateRefusalEffects, TakenAwayLeavesAConflictRecordNamingTheRemoval) {
  for (bool starts : {false, true}) {
    ShowState state;
    Operation removal = op("a", 1, 0, ClassRemoved{"c5"});
    ASSERT_FALSE(
        state_apply_operation(state, removal));  // an unknown class is removed all the same
    EXPECT_EQ(last_writer_operation(state, "x/c5"), removal.id);
    Change change = starts ? Change(StartsSet{"c5", {}, std::vector<Start>{}, {}, false})
                           : Change(ClassSet{make_class("c5", "55"), make_class("c5", "55")});
    Operation late = op("b", 2, 0, change);
    ASSERT_TRUE(state_apply_operation(state, late));
    ASSERT_EQ(state.conflict_records.size(), 1u);
    const ConflictRecord& r = state.conflict_records[0];
    EXPECT_EQ(r.id, late.id + "#0");
    EXPECT_EQ(r.kind, ConflictKind::ClassTakenAway);
    EXPECT_EQ(r.class_id, "c5");
    EXPECT_EQ(r.message, starts ? "class c5 was taken away on another device"
                                : "class 55 was taken away on another device");
    EXPECT_EQ(r.other, removal.id);
    EXPECT_TRUE(r.detail.is_null());
    EXPECT_EQ(state.conflicts[0].message,
              starts ? "class c5 was taken away" : "class 55 was taken away");
  }
}

TEST(StateRefusalEffects, AnEntryIdGivenToAnotherEntryLeavesAConflictHoldingThatEntry) {
  for (bool other : {false, true}) {
    ShowState state;
    ASSERT_FALSE(state_apply_operation(state, op("a", 1, 0, EntryAdded{make_entry(7)})));
    Entry second = make_entry(7);
    if (other) second.rider = 99;
    Operation late = op("b", 1, 0, EntryAdded{second});
    EXPECT_EQ(state_apply_operation(state, late), "entry 7 exists");
    EXPECT_NE(state.entries.at(7).rider, 99u);
    if (!other) {
      // The same entry again is no clash.
      EXPECT_TRUE(state.conflict_records.empty());
      continue;
    }
    ASSERT_EQ(state.conflict_records.size(), 1u);
    const ConflictRecord& r = state.conflict_records[0];
    EXPECT_EQ(r.id, late.id + "#0");
    EXPECT_EQ(r.kind, ConflictKind::EntryTwice);
    EXPECT_EQ(r.items, std::vector<std::string>{"7"});
    EXPECT_EQ(r.detail.at("rider"), 99);
    EXPECT_EQ(r.detail.at("id"), 7);
  }
}

TEST(StateRefusalEffects, ResultsForAClassTheShowLacksAreApplied) {
  ShowState state;
  EXPECT_FALSE(state_apply_operation(state, op("d", 1, 0, ResultEntered{"nowhere", 7, {}, 2})));
  EXPECT_EQ(state.results.at(ResultKey{"nowhere", 7}).out, std::optional<std::uint32_t>(2));
  EXPECT_FALSE(state_apply_operation(
      state, op("d", 2, 0,
                StartsSet{"nowhere", {testing_support::start(7, 1)}, std::nullopt, {}, false})));
  EXPECT_EQ(state.start_lists.at("nowhere").size(), 1u);
}

TEST(StateRefusalEffects, AssignmentsOfFinalClassesCanBeSetAndEventOnesRemoved) {
  ShowState state = fixture();
  Assignment at_event;
  at_event.id = "a2";
  Assignment in_final;
  in_final.id = "a3";
  in_final.class_id = "c1";
  EXPECT_FALSE(state_apply_operation(state, op("d", 20, 0, AssignmentSet{at_event})));
  EXPECT_FALSE(state_apply_operation(state, op("d", 21, 0, AssignmentSet{in_final})));
  EXPECT_FALSE(state_apply_operation(state, op("d", 22, 0, AssignmentRemoved{"a2"})));
  EXPECT_FALSE(state_apply_operation(state, op("d", 23, 0, AssignmentRemoved{"gone"})));
  EXPECT_EQ(state_apply_operation(state, op("d", 24, 0, AssignmentRemoved{"a3"})),
            std::optional<std::string>("class 12 is final"));
  EXPECT_TRUE(state.assignments.contains("a3"));
  EXPECT_FALSE(state.assignments.contains("a2"));
}

}  // namespace
}  // namespace corvano::show
