/*
 * Applies changes that a show must refuse, or take only in part, and checks the refusal text, the
 * conflict, the conflict record and what the state still holds afterwards. The earlier tests hand
 * single operations to state_apply_operation on a ShowState kept in memory. Those in
 * final_definitions add the change to a log that ends in a finalisation and run the log through
 * rebuild_show_state, mostly comparing the outcome with the state before. A refusal adds an entry
 * to conflicts; some refusals also add a conflict record, and an imported event can leave records
 * with no conflict at all, because only parts of it are held back.
 */
#include <gtest/gtest.h>

#include "corvano/show/state.hpp"
#include "support/rows_show.hpp"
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
  // The phase keeps the status Running on purpose: changes to p1 are refused because of the class
  // it belongs to, so a check that looked at p1's own status alone would let them through.
  Class phase = make_class("p1", "12/1");
  phase.phase = Phase{"c1", PhaseKind::Jumping};
  phase.status = ClassStatus::Running;
  Assignment judge;
  judge.id = "a1";
  judge.class_id = "p1";
  Entry entry = make_entry(7);
  entry.team = "t1";
  ShowState state;
  // The result for entry 7 and the sheet of a1 go in before that entry and that assignment exist,
  // and are accepted all the same. The finalisation of c1 has the highest stamp, 9, so a case
  // applied at 50 meets a class that is already final.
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

// One row of the table: the change to apply and the exact text expected back. The name becomes the
// suffix of the test's name, so it has to be unique and made of letters, digits and underscores,
// as GoogleTest demands.
struct RefusalCase {
  const char* name;
  Change change;
  std::string message;
};

class StateRefusals : public ::testing::TestWithParam<RefusalCase> {};

// The operation comes from another device, e, at stamp 50, later than everything in the fixture.
// The text must come back from the call and also stand in the single conflict, tied to the
// operation's id.
TEST_P(StateRefusals, RefusedWithItsTextAndNothingChanges) {
  const RefusalCase& c = GetParam();
  ShowState state = fixture();
  // The fixture itself must have been taken without a refusal, otherwise the single conflict
  // expected further down could not be put down to the change under test.
  ASSERT_TRUE(state.conflicts.empty());
  // Counted before the change, so that a class or result added or dropped by the refused operation
  // shows up as a difference.
  const std::size_t classes = state.classes.size();
  const std::size_t results = state.results.size();
  Operation operation = op("e", 50, 0, c.change);
  EXPECT_EQ(state_apply_operation(state, operation), std::optional<std::string>(c.message));
  ASSERT_EQ(state.conflicts.size(), 1u);
  EXPECT_EQ(state.conflicts[0].operation, operation.id);
  EXPECT_EQ(state.conflicts[0].message, c.message);
  // A refused operation still counts as seen: the last stamp moves to it although the change did
  // not go in.
  EXPECT_EQ(state.last_stamp, operation.stamp);
  EXPECT_EQ(state.classes.size(), classes);
  EXPECT_EQ(state.results.size(), results);
}

Competitor entry_seven() {
  return Competitor{Competitor::Entry{7}};
}
// The same entry 7 and judge a1 that the other sheet rows use, written as a place a sheet can be
// moved from or set at.
SheetPlace rider_place() {
  return SheetPlace{SheetPlace::Rider{7, "a1"}};
}

// Refusals name a class by its number, so c1 gives "class 12" and p1 gives "class 12/1"; an
// unknown class can only be named by its id, as in "unknown class c9". The class c9 is not in the
// fixture: a ClassSet that carries an earlier class as its second member is refused as taken away
// and takes the number 99 from the change, while the StartsSet for c9 has no number to offer.
// Removing a1 fails because that judge belongs to p1, and removing t1 fails because entry 7 rides
// for it.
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
                    "the class was taken away"},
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

// A change that comes from elsewhere while its class, or the class its phase
// belongs to, is final is refused and recorded as kept out, naming the class
// and the entry it was of: its card shows it.
TEST(StateRefusalEffects, AChangeRefusedWhileItsClassIsFinalIsRecordedAsKeptOut) {
  // The class expected is the one the change names, so a result for the phase p1 is recorded under
  // p1 and not under the final class c1. Only the two result changes list the entry as an item;
  // the rank of entry 7 leaves the items empty.
  const struct {
    Change change;
    std::string class_id;
    std::vector<std::string> subjects;
  } cases[] = {
      {ResultEntered{"p1", 7, {}, {}}, "p1", {"7"}},
      {ResultRemoved{"c1", 7}, "c1", {"7"}},
      {RankSet{"c1", entry_seven(), 1, ""}, "c1", {}},
      {StartsSet{"c1", {}, std::nullopt, {}, false}, "c1", {}},
      {ClassRemoved{"c1"}, "c1", {}},
  };
  // A fresh fixture for each case, since records add up in a state and the checks expect exactly
  // one.
  for (const auto& c : cases) {
    ShowState state = fixture();
    Operation operation = op("e", 50, 0, c.change);
    ASSERT_TRUE(state_apply_operation(state, operation).has_value());
    ASSERT_EQ(state.conflict_records.size(), 1u) << operation.id;
    const ConflictRecord& record = state.conflict_records[0];
    EXPECT_EQ(record.kind, ConflictKind::FinalKept);
    EXPECT_EQ(record.operation, operation.id);
    EXPECT_EQ(record.class_id, c.class_id);
    EXPECT_EQ(record.items, c.subjects);
  }
}

// Runs once with a changed class and once with a changed start list, both reaching a class that an
// earlier operation removed. The refusal must point back to that removal.
TEST(StateRefusalEffects, TakenAwayLeavesAConflictRecordNamingTheRemoval) {
  for (bool starts : {false, true}) {
    ShowState state;
    // The show never held c5, yet its removal is accepted and remembered as the last writer of
    // "x/c5". That is where the later refusal can find the operation to name in the record's other
    // field.
    Operation removal = op("a", 1, 0, ClassRemoved{"c5"});
    ASSERT_FALSE(
        state_apply_operation(state, removal));  // an unknown class is removed all the same
    EXPECT_EQ(last_writer_operation(state, "x/c5"), removal.id);
    // Both changes carry the value they were made from: the second class of the ClassSet and the
    // vector, here empty but present, of the StartsSet. The number 55 can come only from the
    // ClassSet itself, which is why the start list's refusal names no number.
    Change change = starts ? Change(StartsSet{"c5", {}, std::vector<Start>{}, {}, false})
                           : Change(ClassSet{make_class("c5", "55"), make_class("c5", "55")});
    Operation late = op("b", 2, 0, change);
    ASSERT_TRUE(state_apply_operation(state, late));
    ASSERT_EQ(state.conflict_records.size(), 1u);
    const ConflictRecord& r = state.conflict_records[0];
    // The record's id is built from the refused operation's id with "#0" added, so it can be told
    // from the id of the conflict's operation.
    EXPECT_EQ(r.id, late.id + "#0");
    EXPECT_EQ(r.kind, ConflictKind::ClassTakenAway);
    EXPECT_EQ(r.class_id, "c5");
    EXPECT_EQ(r.message, starts ? "the class was taken away on another device"
                                : "class 55 was taken away on another device");
    EXPECT_EQ(r.other, removal.id);
    EXPECT_TRUE(r.detail.is_null());
    // The conflict's text is the shorter one; only the record adds "on another device".
    EXPECT_EQ(state.conflicts[0].message,
              starts ? "the class was taken away" : "class 55 was taken away");
  }
}

// A start list of a class taken away is refused naming the class by the
// number it had when it was removed, never by its id; a class the show never
// held by its published class's number when its id is that class's, else by
// no number.
TEST(StateRefusalEffects, TakenAwayNamesTheClassByTheNumberItHad) {
  // held says whether the class is put into the show before it is removed, shown is the number
  // expected from class_number_shown, with nullopt for none, and refusal is the full text of the
  // conflict.
  struct Case {
    std::string id;
    bool held;
    std::optional<std::string> shown;
    std::string refusal;
  };
  for (const Case& c : {Case{"c5", true, "55", "class 55 was taken away"},
                        Case{"3", false, "P3", "class P3 was taken away"},
                        Case{"c6", false, std::nullopt, "the class was taken away"}}) {
    SCOPED_TRACE(c.id);
    ShowState state;
    // Published class 3 stands in the state in every case, but only the class id "3" matches it.
    // For "c6" it must not be picked up, and for "c5" the number the class itself had, 55, is
    // used.
    PublishedClass published;
    published.id = 3;
    published.number = "P3";
    state.published_classes.emplace(3, published);
    if (c.held) {
      ASSERT_FALSE(state_apply_operation(state, op("a", 1, 0, ClassSet{make_class(c.id, "55"), {}})));
    }
    // The removal is accepted whether or not the class was held, so all three cases go on to the
    // late start list in the same way.
    ASSERT_FALSE(state_apply_operation(state, op("a", 2, 0, ClassRemoved{c.id})));
    // The class is gone by now, so for c5 the number 55 has to outlive the removal.
    EXPECT_EQ(class_number_shown(state, c.id), c.shown);
    ASSERT_TRUE(state_apply_operation(
        state, op("b", 3, 0, StartsSet{c.id, {}, std::vector<Start>{}, {}, false})));
    EXPECT_EQ(state.conflicts.back().message, c.refusal);
    // The 15 characters cut off are " was taken away" with its leading space: "class 55 was taken
    // away" becomes "class 55", and the record's longer ending is put after it.
    EXPECT_EQ(state.conflict_records.back().message,
              c.refusal.substr(0, c.refusal.size() - 15) + " was taken away on another device");
  }
}

// Adds entry 7 twice from two devices, first with equal content and then with another rider. Both
// second additions are refused with the same text; only the one that differs leaves a conflict
// record, since only there would data be lost.
TEST(StateRefusalEffects, AnEntryIdGivenToAnotherEntryLeavesAConflictHoldingThatEntry) {
  for (bool other : {false, true}) {
    ShowState state;
    ASSERT_FALSE(state_apply_operation(state, op("a", 1, 0, EntryAdded{make_entry(7)})));
    Entry second = make_entry(7);
    if (other) second.rider = 99;
    // Same time and counter as the first addition, with device b instead of a, so the two stand
    // for entries made on two devices at once.
    Operation late = op("b", 1, 0, EntryAdded{second});
    EXPECT_EQ(state_apply_operation(state, late), "entry 7 exists");
    // The entry that was there first stays; the later rider must not overwrite it.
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
    // The record's detail holds the refused entry, not the one kept: rider 99 is found nowhere
    // else in the state that this test looks at.
    EXPECT_EQ(r.detail.at("rider"), 99);
    EXPECT_EQ(r.detail.at("id"), 7);
  }
}

// Unlike ClassFinalised, which is refused for an unknown class, results and start lists go in
// under a class id the show does not hold. For the start list it matters that the earlier list is
// nullopt: the table's StartsSet for the unknown c9 carries an empty vector there and is refused
// as taken away.
TEST(StateRefusalEffects, ResultsForAClassTheShowLacksAreApplied) {
  ShowState state;
  EXPECT_FALSE(state_apply_operation(state, op("d", 1, 0, ResultEntered{"nowhere", 7, {}, 2})));
  EXPECT_EQ(state.results.at(ResultKey{"nowhere", 7}).out, std::optional<std::uint32_t>(2));
  EXPECT_FALSE(state_apply_operation(
      state, op("d", 2, 0,
                StartsSet{"nowhere", {testing_support::start(7, 1)}, std::nullopt, {}, false})));
  EXPECT_EQ(state.start_lists.at("nowhere").size(), 1u);
}

// Setting and removing are judged differently. The assignment a3 is given neither role nor letter,
// and it may join the final class c1, but taking it out again is refused. The assignment a2 has no
// class, so no finalisation can hold it, and removing the unknown "gone" is no error either.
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


// Replayed after a finalisation, a new version of a scoring table or
// programme the final class is ranked by, and the removal of a team it lists,
// are refused and recorded as the class kept; what ranks nothing goes
// through, and a class that is not final takes the change.
namespace final_definitions {

using testing_support::kOneRoundTable;
using testing_support::RowsShow;

// The smallest programme these tests need, one table with a single field of coefficient 1.
// Programmes 8 and 9 share it, so they differ in their names and in the class that uses them.
constexpr std::string_view kProgramme =
    R"({"tabellen": [{"felder": [{"nummer": 1, "koeffizient": 1}]}]})";

// Class "f" (number 4) on table 3 and programme 8, finalised; class "o" on
// table 5 and programme 9, running; teams T1 and T2 listed by "f" and "o".
RowsShow final_show() {
  // Tables, programmes and teams are set up before the classes that name them, and finalise comes
  // last, so that whatever a test adds afterwards meets a final class. Both classes hang on
  // published class 40; only their numbers, "4" and "4a", tell them apart in messages.
  RowsShow show;
  show.published(40, "4", "CS");
  show.table(3, "A", kOneRoundTable);
  show.table(5, "B", kOneRoundTable);
  show.programme(8, "L4", "10", kProgramme);
  show.programme(9, "L5", "10", kProgramme);
  show.team("T1", "One");
  show.team("T2", "Two");
  // The reference lets the class be completed in place, and all of it has to be filled in before
  // finalise is called: the table, programme and teams given here are what the finalisation
  // protects.
  Class& final_class = show.add_class("f", 40, "4");
  final_class.scoring_table = 3;
  final_class.programme = 8;
  final_class.teams = {"T1"};
  Class& other = show.add_class("o", 40, "4a");
  other.scoring_table = 5;
  other.programme = 9;
  other.teams = {"T2"};
  show.finalise("f");
  return show;
}

// Each change is added to a new copy of the finalised show and the whole log is replayed. The
// first three cases touch something class "f" is ranked by or lists and must be refused; the other
// four must pass without a conflict or a record.
TEST(StateFinalDefinitions, ChangesOfWhatAFinalClassIsRankedByAreKeptAndRecorded) {
  const ShowState before = final_show().state();
  ScoringTableDef table = before.scoring_tables.at(3);
  table.definition = R"({"bloecke": []})";
  // A new name alone does not alter any rank, so this change passes although table 3 belongs to
  // the final class.
  ScoringTableDef renamed = before.scoring_tables.at(3);
  renamed.name = "Table A";
  // The same definition written otherwise says the same.
  ScoringTableDef rewritten = before.scoring_tables.at(3);
  // This passes only if definitions are compared by their JSON content. A comparison of the texts
  // would take the different spacing for a change and refuse it.
  rewritten.definition = R"({"bloecke":[{"definierte_felder":["strafpunkte_initial_1",)"
                         R"("zeit_initial_1"],"strafpunkte":["strafpunkte_initial_1"],)"
                         R"("zeit":["zeit_initial_1"]}]})";
  ProgrammeDef programme = before.programmes.at(8);
  // The maximum was 10 in final_show, so 20 is a real change of what the class is ranked by.
  programme.max_points = testing_support::dec("20");
  // Gets the same new definition as table 3 above, but table 5 is used only by the running class
  // "o", so the change goes in.
  ScoringTableDef other_table = before.scoring_tables.at(5);
  other_table.definition = R"({"bloecke": []})";
  // A null refusal marks a case that is applied, and its detail is not read. For the refused team
  // the null detail is an expectation: the record carries no detail, while a table or programme is
  // named by its id.
  const struct {
    Change change;
    const char* refusal;  // none: applied
    nlohmann::json detail;
  } cases[] = {
      {ScoringTableSet{table}, "class 4 is final", {{"scoring_table", 3}}},
      {ProgrammeSet{programme}, "class 4 is final", {{"programme", 8}}},
      {TeamRemoved{"T1"}, "class 4 is final", nullptr},
      {ScoringTableSet{renamed}, nullptr, nullptr},
      {ScoringTableSet{rewritten}, nullptr, nullptr},
      {ScoringTableSet{other_table}, nullptr, nullptr},
      {TeamRemoved{"T2"}, nullptr, nullptr},
  };
  for (const auto& [change, refusal, detail] : cases) {
    SCOPED_TRACE(change_kind_name(change));
    RowsShow show = final_show();
    show.change(change);
    const ShowState state = rebuild_show_state(show.operations());
    if (!refusal) {
      EXPECT_TRUE(state.conflicts.empty());
      EXPECT_TRUE(state.conflict_records.empty());
      continue;
    }
    ASSERT_EQ(state.conflicts.size(), 1u);
    EXPECT_EQ(state.conflicts[0].message, refusal);
    ASSERT_EQ(state.conflict_records.size(), 1u);
    EXPECT_EQ(state.conflict_records[0].kind, ConflictKind::FinalKept);
    EXPECT_EQ(state.conflict_records[0].class_id, "f");
    EXPECT_EQ(state.conflict_records[0].detail, detail);
    // All three protected parts are checked after every refusal, so a refused table change that
    // disturbed the programme or the teams would be noticed too.
    EXPECT_EQ(state.scoring_tables.at(3).definition, before.scoring_tables.at(3).definition);
    EXPECT_EQ(state.programmes.at(8).max_points, before.programmes.at(8).max_points);
    EXPECT_EQ(state.classes.at("f").teams, before.classes.at("f").teams);
  }
}

// An imported event is not refused as a whole. For a definition a final class uses, it is merged
// field by field: the parts that count for the ranking stay, the others are taken, and each
// definition held back leaves a record instead of a conflict.
TEST(StateFinalDefinitions, AnEventDeliveredAgainKeepsTheRankedPartsAndTakesTheRest) {
  RowsShow show = final_show();
  const ShowState before = show.state();
  EventImported delivery;
  // Tables 3 and 5 get the same three edits, so the different outcomes below come only from the
  // final class that uses table 3.
  for (const std::uint32_t id : {3u, 5u}) {
    ScoringTableDef table = before.scoring_tables.at(id);
    table.definition = R"({"bloecke": []})";
    table.code = "C";
    table.name_it = "Baremo";
    delivery.scoring_tables.push_back(table);
  }
  ProgrammeDef programme = before.programmes.at(8);
  programme.name = "L6";
  programme.discipline_id = 3;
  delivery.programmes.push_back(programme);
  show.change(delivery);
  const ShowState state = rebuild_show_state(show.operations());

  // Nothing was refused, so there is no conflict even though two records follow.
  EXPECT_TRUE(state.conflicts.empty());
  const ScoringTableDef& kept = state.scoring_tables.at(3);
  EXPECT_EQ(kept.definition, kOneRoundTable);
  EXPECT_EQ(kept.code, "A");
  // The Italian name is taken although the code and definition of the same table are held back.
  EXPECT_EQ(kept.name_it, "Baremo");
  EXPECT_EQ(state.scoring_tables.at(5).code, "C") << "no final class uses table 5";
  // A programme's name is among the parts kept, although a scoring table's name may change freely;
  // the discipline id of the same programme is taken.
  EXPECT_EQ(state.programmes.at(8).name, "L4");
  EXPECT_EQ(state.programmes.at(8).discipline_id, 3u);
  ASSERT_EQ(state.conflict_records.size(), 2u);
  // One record for the table and one for the programme, the table first. The extra parentheses
  // around the JSON value keep the macro from splitting it at the comma.
  EXPECT_EQ(state.conflict_records[0].detail, (nlohmann::json{{"scoring_table", 3}}));
  EXPECT_EQ(state.conflict_records[0].message,
            "class 4 is final: the change of scoring table A is not taken; reopen the class to "
            "make it");
  EXPECT_EQ(state.conflict_records[1].detail, (nlohmann::json{{"programme", 8}}));
  EXPECT_EQ(state.conflict_records[1].class_id, "f");
}

// A final class's judges stay as finalised: a judge set, given another
// letter or role, or removed is refused and recorded naming the official;
// what ranks nothing (the person, the days, another role in the class, a
// judge of a class that is not final) goes through.
TEST(StateFinalDefinitions, ChangesOfAFinalClassesJudgesAreKeptAndRecorded) {
  const auto judge = [](const char* id, const char* class_id, const char* role,
                        std::optional<std::string> letter, std::uint64_t person) {
    Assignment assignment;
    assignment.id = id;
    assignment.class_id = class_id;
    assignment.role = role;
    assignment.letter = std::move(letter);
    assignment.person = person;
    return assignment;
  };
  // The same class, role and letter as the judge j1 already holds; only the days and the person
  // differ, so the final class accepts it.
  Assignment days = judge("j1", "f", "DRI", "C", 77);
  days.days = 2;
  days.person = 79;
  // The number expected is the person the record names. For the added j2 it is 78, taken from the
  // change. A removal carries only the assignment's id, so its 77 has to come from the assignment
  // the show holds. Moving j1 to the running class "o" is refused as well, because it would take a
  // judge out of "f".
  const struct {
    Change change;
    std::optional<std::uint64_t> official;  // none: applied
  } cases[] = {
      {AssignmentSet{judge("j1", "f", "DRI", "E", 77)}, 77},
      {AssignmentSet{judge("j2", "f", "DRI", "E", 78)}, 78},
      {AssignmentSet{judge("j1", "f", "co-style", "C", 77)}, 77},
      {AssignmentSet{judge("j1", "o", "DRI", "C", 77)}, 77},
      {AssignmentRemoved{"j1"}, 77},
      {AssignmentSet{days}, std::nullopt},
      {AssignmentSet{judge("s1", "f", "co-style", std::nullopt, 79)}, std::nullopt},
      {AssignmentSet{judge("j3", "o", "DRI", "E", 79)}, std::nullopt},
  };
  for (const auto& [change, official] : cases) {
    SCOPED_TRACE(std::string(change_kind_name(change)) + " " + std::to_string(official.value_or(0)));
    RowsShow show;
    show.published(40, "4", "CD");
    show.add_class("f", 40, "4");
    show.add_class("o", 40, "4a");
    show.judge("f", "j1", "C");
    show.finalise("f");
    // finalise adds its operation last and the judge was set just before it, so the AssignmentSet
    // is the second from the end. If the setup changes that order, std::get throws. The person is
    // altered in this copy of the log and not in the show.
    std::vector<Operation> operations = show.operations();
    // The judge as the show holds it: person 77.
    std::get<AssignmentSet>(operations[operations.size() - 2].change).assignment.person = 77;
    // The replay goes by stamp and not by place in the list, so the time 100 has to lie after the
    // finalisation for the change to meet a final class.
    operations.push_back(op("e", 100, 0, change));
    const ShowState state = rebuild_show_state(operations);
    if (!official) {
      EXPECT_TRUE(state.conflicts.empty());
      EXPECT_TRUE(state.conflict_records.empty());
      continue;
    }
    ASSERT_EQ(state.conflicts.size(), 1u);
    EXPECT_EQ(state.conflicts[0].message, "class 4 is final");
    ASSERT_EQ(state.conflict_records.size(), 1u);
    EXPECT_EQ(state.conflict_records[0].kind, ConflictKind::FinalKept);
    EXPECT_EQ(state.conflict_records[0].class_id, "f");
    EXPECT_EQ(state.conflict_records[0].detail, (nlohmann::json{{"official", *official}}));
    // Whichever change was refused, j1 must be as it was finalised. After a removal that went
    // through, at would throw here.
    const Assignment& held = state.assignments.at("j1");
    EXPECT_EQ(held.letter, std::optional<std::string>("C"));
    EXPECT_EQ(held.role, "DRI");
    EXPECT_EQ(held.class_id, std::optional<std::string>("f"));
    EXPECT_FALSE(state.assignments.contains("j2"));
  }
}

// A published class and a reason delivered again: what a final class's
// ranking reads of them stays, the rest is taken, and the class is recorded
// as kept; another word of the same meaning is taken.
TEST(StateFinalDefinitions, AnEventDeliveredAgainKeepsAFinalClassesPublishedClassAndReasons) {
  // Two parallel classes, "f" on published class 40 and "o" on 50, with reasons 5 and 6 used in
  // "f" and reason 9 only in "o". Finalising "f" alone lets the same kind of delivery be held back
  // for one and taken for the other.
  RowsShow show;
  show.published(40, "4", "CS", 3).record = {{"fahren_lizenzen", {"FB"}}};
  show.published(50, "5", "CS");
  show.reason(5, "aufgegeben");
  show.reason(6, "ausgeschieden");
  show.reason(9, "verzichtet");
  show.table(3, "A", kOneRoundTable);
  show.add_class("f", 40, "4").scoring_table = 3;
  show.add_class("o", 50, "5").scoring_table = 3;
  show.entry(7, 40);
  show.entry(8, 40);
  show.entry(9, 50);
  show.starts("f", {7, 8});
  show.starts("o", {9});
  show.result("f", 7, {}, 5);
  show.result("f", 8, {}, 6);
  show.result("o", 9, {}, 9);
  show.finalise("f");
  const ShowState before = show.state();
  EventImported delivery;
  // Discipline, team size and the licences in the record are read by the ranking and must stay.
  // The new record key and the description are not, so the record has to be merged key by key:
  // "FB" stays while "Prix" comes in.
  PublishedClass published = before.published_classes.at(40);
  published.discipline = "CD";
  published.team_size = std::nullopt;
  published.record = {{"fahren_lizenzen", {"BRF"}}, {"bezeichnung", "Prix"}};
  published.description = "Prix du lac";
  delivery.published_classes.push_back(published);
  PublishedClass other = before.published_classes.at(50);
  other.discipline = "CD";
  delivery.published_classes.push_back(other);
  // Reason 5 would turn from retired into another meaning and is kept. Reason 6 only gets another
  // word for eliminated and is taken. Reason 9 does change its meaning, but no result of the final
  // class uses it.
  delivery.reasons = {ReasonDef{5, std::nullopt, "verzichtet"},
                      ReasonDef{6, std::nullopt, "eliminiert"},
                      ReasonDef{9, std::nullopt, "aufgegeben"}};
  show.change(delivery);
  const ShowState state = rebuild_show_state(show.operations());

  EXPECT_TRUE(state.conflicts.empty());
  const PublishedClass& kept = state.published_classes.at(40);
  EXPECT_EQ(kept.discipline, "CS");
  EXPECT_EQ(kept.team_size, std::optional<std::uint32_t>(3));
  EXPECT_EQ(kept.record.at("fahren_lizenzen"), nlohmann::json({"FB"}));
  EXPECT_EQ(kept.record.at("bezeichnung"), "Prix");
  EXPECT_EQ(kept.description, "Prix du lac");
  EXPECT_EQ(state.published_classes.at(50).discipline, "CD") << "class 5 is not final";
  EXPECT_EQ(state.reasons.at(5).name, "aufgegeben") << "retired stays retired in class 4";
  EXPECT_EQ(state.reasons.at(6).name, "eliminiert") << "eliminated in other words";
  EXPECT_EQ(state.reasons.at(9).name, "aufgegeben") << "class 5 is not final";
  // Published class 40 and reason 5 are what was held back; the reworded reason 6 and everything
  // about class "o" must leave no record.
  ASSERT_EQ(state.conflict_records.size(), 2u);
  for (const ConflictRecord& record : state.conflict_records) {
    EXPECT_EQ(record.kind, ConflictKind::FinalKept);
    EXPECT_EQ(record.class_id, "f");
  }
}

// A driving ranking reads the turnout an entry's federation record names: a
// delivery keeps it for an entry of a final class and takes the rest.
TEST(StateFinalDefinitions, ADeliveredEntryKeepsTheTurnoutAFinalClassRanksBy) {
  // Entries 7 and 9 begin with the same turnout and get the same delivery; they differ in that 7
  // starts in the final class and 9 in the running one. Neither has a result, and the turnout of 7
  // is kept all the same.
  RowsShow show;
  show.published(40, "4", "CA");
  show.published(50, "5", "CA");
  show.add_class("f", 40, "4");
  show.add_class("o", 50, "5");
  show.entry(7, 40).record = {{"fahren_gespann", "Single"}};
  show.entry(9, 50).record = {{"fahren_gespann", "Single"}};
  show.starts("f", {7});
  show.starts("o", {9});
  show.finalise("f");
  const ShowState before = show.state();
  for (const std::uint64_t id : {7u, 9u}) {
    // Starts from the entry as it was last delivered, so that the record is the only thing the new
    // delivery changes.
    Entry delivered = before.delivered_entries.at(id);
    delivered.record = {{"fahren_gespann", "Pair"}, {"wagenbreite", 140}};
    show.change(EntryDelivered{delivered});
  }
  const ShowState state = rebuild_show_state(show.operations());

  EXPECT_TRUE(state.conflicts.empty());
  // The turnout stays "Single" while the carriage width of 140 from the same delivery is taken, so
  // the record is neither refused nor replaced as a whole.
  EXPECT_EQ(state.entries.at(7).record,
            (nlohmann::json{{"fahren_gespann", "Single"}, {"wagenbreite", 140}}));
  EXPECT_EQ(state.entries.at(9).record.at("fahren_gespann"), "Pair") << "class 5 is not final";
  ASSERT_EQ(state.conflict_records.size(), 1u);
  EXPECT_EQ(state.conflict_records[0].kind, ConflictKind::FinalKept);
  EXPECT_EQ(state.conflict_records[0].items, std::vector<std::string>{"7"});
}

}  // namespace final_definitions

}  // namespace
}  // namespace corvano::show
