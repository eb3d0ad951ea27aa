// The undo capture, one row per change kind on a small state: the restorers
// it gives, and the round trip: apply the change, apply the captured undo
// list, and the state's records are as before; capturing the undo list in
// turn gives the redo list, which brings the edited records back.

#include <gtest/gtest.h>

#include <functional>

#include "corvano/edits/undo.hpp"
#include "undo_fixture.hpp"

namespace corvano::edits {
namespace {

using namespace corvano::edits::testing;

std::vector<std::string> kinds(const std::vector<Change>& changes) {
  std::vector<std::string> out;
  for (const Change& change : changes) out.emplace_back(change_kind_name(change));
  return out;
}

// One row of the round-trip test. `setup` runs on the fresh state before the first snapshot, so
// what it alters counts as the starting point to which the undo has to return.
struct Case {
  std::string name;
  std::vector<Change> changes;
  std::vector<std::string> restorers;
  // False drops the comparison of the records and the redo step, not the whole trip: the changes
  // and their undo list must still be applied without a refusal.
  bool round_trip = true;
  std::function<void(ShowState&)> setup = nullptr;
};

// The id doubles as the class number, so a row on k1 changes the number from "1" to "k1" along
// with the name, and the restorer has to carry both back.
Class renamed(const char* id, const char* name) {
  Class cls = make_class(id, id);
  cls.name = name;
  return cls;
}

Assignment assignment(const char* id, std::uint64_t person) {
  Assignment a;
  a.id = id;
  a.class_id = "k1";
  a.person = person;
  a.role = "DRI";
  return a;
}

// Rows rely on the ids in small_state(): k1, k2, t1, a1, c1 and entries 11 to 13 exist; k3, t2,
// a2, c2 and entry 14 do not. Setting a record that exists expects a restorer that sets it back; a
// new one expects the removing kind, where there is one.
std::vector<Case> cases() {
  EntryEdit edit;
  edit.status = EntryStatus::NotStarting;
  edit.comment = "changed";
  edit.stage = 0;
  JudgeSheet new_sheet;
  new_sheet.marks = {{"1", dec("9")}};
  // Entry 11's sheet holds marks 1 and 2 and a total of 13.5. This edit overwrites mark 1, adds
  // mark 3 and leaves mark 2 alone. Its total is present but holds an empty value, which clears
  // the total; a plain std::nullopt would leave it untouched.
  SheetEdited sheet_edit{"k1",
                         11,
                         "a1",
                         {{"1", dec("8")}, {"3", dec("5")}},
                         SheetPenalties{{}, {dec("1")}, true},
                         std::optional<Decimal>()};
  // Entry 12 has no sheet from a1, so the edit makes one. The row runs the full round trip, hence
  // the undo has to leave no sheet at all: records_text() would print an empty one.
  SheetEdited sheet_new{"k1",    12, "a1", {{"1", dec("8")}}, SheetPenalties{{dec("2")}, {}, false},
                        dec("8")};
  CombinedRanking cup2;
  cup2.id = "c2";
  cup2.name = "Cup 2";
  CombinedRanking cup1 = cup2;
  cup1.id = "c1";
  ProgrammeDef programme{5, "Test 5 new", dec("210"), "{\"a\":1}", 3};
  ScoringTableDef table{6, "A2", "Table A2", "fr", "it", "{}"};
  Contact contact;
  contact.street = "New street";
  Entry added = make_entry(14, 1);
  Entry delivered = make_entry(11, 1);
  delivered.fed_status = "ok";

  // Restoring an existing class or a start list takes a pair, ClassSet and then StartsSet, even
  // when the change touched only one of the two.
  return {
      {"EntryEdited", {EntryEdited{11, edit}}, {"EntryEdited"}},
      {"ClassSet existing",
       {ClassSet{renamed("k1", "New"), std::nullopt}},
       {"ClassSet", "StartsSet"}},
      {"ClassSet new", {ClassSet{renamed("k3", "New"), std::nullopt}}, {"ClassRemoved"}},
      {"ClassRemoved", {ClassRemoved{"k2"}}, {"ClassSet", "StartsSet"}},
      {"StartsSet",
       {StartsSet{"k2", {{13, 1, 1, {}}}, std::nullopt, {}, false}},
       {"ClassSet", "StartsSet"}},
      {"StartsSet of a class without a list",
       {StartsSet{"k1", {{13, 1, {}, {}}}, std::nullopt, {}, false}},
       {"ClassSet", "StartsSet"},
       true,
       [](ShowState& s) { s.start_lists.erase("k1"); }},
      {"AssignmentSet existing", {AssignmentSet{assignment("a1", 1)}}, {"AssignmentSet"}},
      {"AssignmentSet new", {AssignmentSet{assignment("a2", 1)}}, {"AssignmentRemoved"}},
      {"AssignmentRemoved", {AssignmentRemoved{"a1"}}, {"AssignmentSet"}},
      {"ResultEdited",
       {ResultEdited{"k1", 11, {{"faults", dec("4"), dec("8")}}}},
       {"ResultEntered"}},
      {"ResultEntered new",
       {ResultEntered{"k1", 12, {{"faults", dec("0")}}, std::nullopt}},
       {"ResultRemoved"}},
      {"ResultRemoved", {ResultRemoved{"k1", 11}}, {"ResultEntered"}},
      {"JudgeSheetEntered new", {JudgeSheetEntered{"k1", 12, "a1", new_sheet}}, {"SheetSet"}},
      {"JudgeSheetEntered over a sheet",
       {JudgeSheetEntered{"k1", 11, "a1", new_sheet}},
       {"SheetSet"}},
      {"SheetEdited", {sheet_edit}, {"SheetEdited"}},
      {"SheetEdited without a sheet", {sheet_new}, {"SheetEdited"}},
      {"SheetMoved",
       {SheetMoved{"k1", SheetPlace{SheetPlace::Rider{11, "a1"}},
                   SheetPlace{SheetPlace::Aside{2}}}},
       {"SheetMoved"}},
      {"SheetSet", {SheetSet{"k1", SheetPlace{SheetPlace::Aside{1}}, std::nullopt}}, {"SheetSet"}},
      {"TeamSheetEdited",
       {TeamSheetEdited{"k1", "t1", "a1", {{"2", dec("3")}}, SheetPenalties{}}},
       {"TeamSheetEdited"}},
      {"TeamResultEntered", {TeamResultEntered{"k1", "t1", {}, 5}}, {"TeamResultEntered"}},
      // No change removes a team result: one made by the edit stays, empty.
      {"TeamResultEntered new",
       {TeamResultEntered{"k2", "t1", {}, 5}},
       {"TeamResultEntered"},
       false},
      {"RankSet", {RankSet{"k1", Competitor{Competitor::Entry{11}}, 2, "x"}}, {"RankSet"}},
      {"RankSet new", {RankSet{"k1", Competitor{Competitor::Team{"t1"}}, 3, ""}}, {"RankSet"}},
      {"JuryPenaltySet",
       {JuryPenaltySet{"k1", 11, dec("5")}, JuryPenaltySet{"k1", 12, dec("1")}},
       {"JuryPenaltySet", "JuryPenaltySet"}},
      {"ClassFinalised", {ClassFinalised{"k1", {}}}, {"ClassReopened"}},
      {"ClassReopened",
       {ClassReopened{"k2", "again"}},
       {"ClassFinalised"},
       true,
       [](ShowState& s) { s.classes["k2"].status = ClassStatus::Final; }},
      {"EntryAdded", {EntryAdded{added}}, {"EntryRemoved"}},
      {"EntryRemoved",
       {EntryRemoved{12}},
       {"ClassSet", "StartsSet", "ClassSet", "StartsSet", "EntryAdded"}},
      {"AddressSet", {AddressSet{1, "Elsewhere", contact}}, {"AddressSet"}},
      // The person had no contact data: an empty contact is put back.
      {"AddressSet without contact", {AddressSet{2, "Elsewhere", contact}}, {"AddressSet"}, false},
      {"AddressSet of an unknown person", {AddressSet{99, "Elsewhere", contact}}, {}, false},
      {"TeamSet existing", {TeamSet{Team{"t1", 100, "Renamed", 4}}}, {"TeamSet"}},
      {"TeamSet new", {TeamSet{Team{"t2", 100, "New", std::nullopt}}}, {"TeamRemoved"}},
      {"TeamRemoved", {TeamRemoved{"t1"}}, {"TeamSet"}},
      {"EventNumbersSet", {EventNumbersSet{false, true}}, {"EventNumbersSet"}},
      {"PrizesSet", {PrizesSet{100, std::nullopt}}, {"PrizesSet"}},
      {"PrizesSet new", {PrizesSet{200, Prizes{dec("10"), {}, {"a"}}}}, {"PrizesSet"}},
      {"PublishedClassEdited",
       {PublishedClassEdited{100, std::string("R2"), std::nullopt}},
       {"PublishedClassEdited"}},
      {"ProgrammeSet", {ProgrammeSet{programme}}, {"ProgrammeSet"}},
      {"ScoringTableSet", {ScoringTableSet{table}}, {"ScoringTableSet"}},
      {"CombinedSet existing", {CombinedSet{cup1}}, {"CombinedSet"}},
      {"CombinedSet new", {CombinedSet{cup2}}, {"CombinedRemoved"}},
      {"CombinedRemoved", {CombinedRemoved{"c1"}}, {"CombinedSet"}},
      // Kinds that arrive from the federation or record what was sent, and
      // persons and horses that stay known: nothing to put back.
      {"EventImported", {EventImported{}}, {}, false},
      {"PrivateDataDelivered", {PrivateDataDelivered{}}, {}, false},
      {"EntryDelivered", {EntryDelivered{delivered}}, {}, false},
      {"AssignmentLookedUp", {AssignmentLookedUp{"a1", 5}}, {}, false},
      {"RolesDelivered", {RolesDelivered{}}, {}, false},
      {"OfficialsDelivered", {OfficialsDelivered{}}, {}, false},
      {"Uploaded", {Uploaded{Upload{Upload::Event{}}}}, {}, false},
      {"PersonAdded", {PersonAdded{Person{3, "A", "B", "", "", "", "", ""}}}, {}, false},
      {"HorseAdded", {HorseAdded{Horse{3, "H", "", "", "", nullptr}}}, {}, false},
  };
}

// The order of steps matters: the undo list is captured before the changes are applied, and the
// redo list after them but before the undo, as each capture reads the values that the next step
// overwrites.
TEST(UndoCapture, EveryKindRestoresWhatItTouches) {
  std::set<std::size_t> kinds_seen;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    ShowState state = small_state();
    if (c.setup) c.setup(state);
    for (const Change& change : c.changes) kinds_seen.insert(change.index());
    const std::string before = records_text(state);
    const std::vector<Change> undo = capture_undo_changes(state, c.changes);
    EXPECT_EQ(kinds(undo), c.restorers);
    EXPECT_EQ(records_text(state), before) << "the capture only reads";

    // Shared by the three apply calls of a row so that stamps and operation ids keep rising: with
    // one change and one restorer, the change gets 1, the undo 2 and the redo 3. Starting again at
    // 0 would give the undo the id of the change.
    std::uint64_t millis = 0;
    // A refusal ends the whole test here, not just the row; the trace names the row it stopped at.
    ASSERT_EQ(apply_changes(state, c.changes, millis), "");
    const std::string edited = records_text(state);
    if (c.round_trip) {
      EXPECT_NE(edited, before) << "the row must change something";
    }
    const std::vector<Change> redo = capture_undo_changes(state, undo);
    ASSERT_EQ(apply_changes(state, undo, millis), "");
    if (!c.round_trip) continue;
    EXPECT_EQ(records_text(state), before);
    ASSERT_EQ(apply_changes(state, redo, millis), "");
    EXPECT_EQ(records_text(state), edited);
  }
  // Holds only if the table uses every change kind, so a newly added kind needs a row in cases()
  // even when it has no restorer.
  EXPECT_EQ(kinds_seen.size(), kChangeKindCount);
}

TEST(UndoCapture, EmptyListsAndKindsWithoutRestorers) {
  ShowState state = small_state();
  EXPECT_TRUE(capture_undo_changes(state, {}).empty());
  EXPECT_TRUE(capture_undo_changes(state, {PersonAdded{}, RolesDelivered{}}).empty());
}

// The sheet goes from aside 1 over 2 to 3, so the way back has to begin at 3; undoing the first
// move first would look for the sheet at 2, where it no longer is. Comparing the texts checks the
// class and both places at once.
TEST(UndoCapture, SheetMovesComeBackInReverseOrder) {
  ShowState state = small_state();
  const SheetPlace a{SheetPlace::Aside{1}}, b{SheetPlace::Aside{2}}, c{SheetPlace::Aside{3}};
  const std::vector<Change> undo =
      capture_undo_changes(state, {SheetMoved{"k1", a, b}, SheetMoved{"k1", b, c}});
  ASSERT_EQ(undo.size(), 2u);
  EXPECT_EQ(base::json::to_text(undo[0]), base::json::to_text(Change{SheetMoved{"k1", c, b}}));
  EXPECT_EQ(base::json::to_text(undo[1]), base::json::to_text(Change{SheetMoved{"k1", b, a}}));
}

TEST(UndoCapture, SheetEditRestoresOnlyWhatItSets) {
  ShowState state = small_state();
  // Replaces the fixture's marks, so A is there with 7 and B is missing; the sheet keeps its
  // penalty points and its total of 13.5.
  state.sheets[{"k1", 11, "a1"}].marks = {{"A", dec("7")}};
  const std::vector<Change> undo = capture_undo_changes(
      state,
      {SheetEdited{"k1", 11, "a1", {{"A", dec("8")}, {"B", dec("1")}}, std::nullopt, std::nullopt},
       SheetEdited{
           "k1", 12, "a1", {{"A", dec("8")}}, SheetPenalties{{dec("1")}, {}, true}, dec("3")}});
  ASSERT_EQ(undo.size(), 2u);
  // The later change is undone first, so entry 12 stands at the front. It had no sheet, and since
  // the edit set penalties and total, both come back explicitly as empty.
  const auto& without = std::get<SheetEdited>(undo[0]);
  EXPECT_EQ(without.entry, 12u);
  ASSERT_TRUE(without.penalties.has_value());
  EXPECT_TRUE(without.penalties->points.empty());
  EXPECT_TRUE(without.penalties->percent.empty());
  EXPECT_FALSE(without.penalties->excluded);
  EXPECT_EQ(without.total, std::optional<std::optional<Decimal>>(std::optional<Decimal>()));
  const auto& present = std::get<SheetEdited>(undo[1]);
  ASSERT_EQ(present.marks.size(), 2u);
  EXPECT_EQ(present.marks.at("A"), dec("7"));
  EXPECT_EQ(present.marks.at("B"), std::nullopt);
  // The edit of entry 11 left out penalties and total, so neither is written back although the
  // sheet has both.
  EXPECT_FALSE(present.penalties.has_value());
  EXPECT_FALSE(present.total.has_value());
}

TEST(UndoCapture, GroupsStandInTheirOrderAndRecordsCountOnce) {
  ShowState state = small_state();
  state.entries[12].stage.reset();
  EntryEdit edit;
  edit.comment = "x";
  // Twelve changes give nine restorers: the three edits of entry 12 share one, and the edit of
  // entry 20 needs none because removing the added entry undoes it too. The undo list does not
  // simply mirror this order: ClassFinalised comes first here, but ClassReopened is fifth there,
  // after the sheet, the result and the penalties.
  const std::vector<Change> changes = {
      ClassFinalised{"k1", {}},
      EntryEdited{12, edit},
      TeamSet{Team{"t9", 100, "New", std::nullopt}},
      ClassSet{renamed("k0", "New"), std::nullopt},
      EntryEdited{12, edit},
      ResultEdited{"k1", 11, {}},
      SheetSet{"k1", SheetPlace{SheetPlace::Aside{1}}, std::nullopt},
      EntryAdded{make_entry(20, 1)},
      EntryEdited{20, edit},
      JuryPenaltySet{"k1", 11, dec("1")},
      JuryPenaltySet{"k1", 12, dec("1")},
      EntryEdited{12, edit},
  };
  const std::vector<Change> undo = capture_undo_changes(state, changes);
  EXPECT_EQ(kinds(undo),
            (std::vector<std::string>{"SheetSet", "ResultEntered", "JuryPenaltySet",
                                      "JuryPenaltySet", "ClassReopened", "EntryRemoved",
                                      "EntryEdited", "ClassRemoved", "TeamRemoved"}));
  // Within a group the later change comes first: entry 12, which had no penalty, before entry 11,
  // which had 2.
  EXPECT_EQ(std::get<JuryPenaltySet>(undo[2]).entry, 12u);
  EXPECT_EQ(std::get<JuryPenaltySet>(undo[2]).points, std::nullopt);
  EXPECT_EQ(std::get<JuryPenaltySet>(undo[3]).points, dec("2"));
  EXPECT_EQ(std::get<ClassReopened>(undo[4]).reason, "undone");
  // The edit sets only the comment, yet the restorer carries the stage as well, with 0 standing
  // for the stage that was missing.
  const EntryEdit& restored = std::get<EntryEdited>(undo[6]).edit;
  EXPECT_EQ(restored.stage, std::optional<std::int64_t>(0));
  EXPECT_EQ(restored.comment, std::optional<std::string>("note"));
  EXPECT_FALSE(restored.horse_phases.has_value());
}

// Entry 12 is second in k1 and first in k2, so two classes need a restorer pair. Each carries the
// complete list from before the removal: k1 comes back with two starts, not just the lost one. The
// entry itself is last in the undo list.
TEST(UndoCapture, RemovedEntryBringsBackBothStartLists) {
  ShowState state = small_state();
  const std::vector<Change> undo = capture_undo_changes(state, {EntryRemoved{12}});
  ASSERT_EQ(undo.size(), 5u);
  EXPECT_EQ(std::get<ClassSet>(undo[0]).class_->id, "k1");
  EXPECT_EQ(std::get<StartsSet>(undo[1]).starts.size(), 2u);
  EXPECT_EQ(std::get<ClassSet>(undo[2]).class_->id, "k2");
  EXPECT_FALSE(std::get<StartsSet>(undo[3]).seen.has_value());
  EXPECT_EQ(std::get<EntryAdded>(undo[4]).entry.id, 12u);
}

}  // namespace
}  // namespace corvano::edits
