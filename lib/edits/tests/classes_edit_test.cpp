// Editing a class: the date check, the plain settings of `edit_class`, the
// scoring table, the definitions of tables and tests, and moving a phase.

#include <gtest/gtest.h>

#include <string>

#include "classes_fixture.hpp"
#include "corvano/edits/classes.hpp"

namespace corvano::edits {
namespace {

using namespace testing;

TEST(ClassesDates, CalendarDatesOnly) {
  // 2000 and 0000 are leap years because 400 divides them, while 1900 is not: 100 divides it and
  // 400 does not.
  for (const char* date : {"2024-02-29", "2000-02-29", "0000-02-29", "2023-12-31", "1900-02-28"}) {
    EXPECT_TRUE(is_valid_date(date)) << date;
  }
  // The text must be exactly four, two and two digits joined by hyphens. Spaces are not trimmed, a
  // sign does not pass for a digit, and a month or day of 0 is refused.
  for (const char* date : {"2023-02-29", "1900-02-29", "2024-2-5", " 2024-02-05", "2024-02-05 ",
                           "+024-02-05", "2024-13-01", "2024-00-10", "2024-04-31", "2024-01-00",
                           "2024/01/01", "2024-01-01-01", ""}) {
    EXPECT_FALSE(is_valid_date(date)) << date;
  }
}

// Class "k" has no marks and can be edited; "r" and "s" are copies of it that differ in what has
// been recorded for them, a result for "r" and a judge sheet for "s". "none" has no scoring table
// or programme.
ClassesShow edit_show() {
  ClassesShow show;
  show.published(1, "1", "CS");
  show.table(7);
  show.table(8);
  show.programme(5);
  show.programme(6);
  Class open = plain_class("k", "3", 1);
  open.scoring_table = 7;
  open.programme = 5;
  open.position = 4;
  open.options.qualifier = "q";
  show.set_class(open);
  show.set_class(plain_class("q", "Q", 1));
  show.set_class(plain_class("none", "N", 1));
  Class marked = open;
  marked.id = "r";
  marked.number = "R";
  show.entry(11, 1, 1);
  show.set_class(marked, {11});
  // A result without values is enough: it counts both as a result, which locks the scoring table,
  // and as marks, which lock the programme.
  show.then(ResultEntered{"r", 11, {}, std::nullopt});
  Class aside = open;
  aside.id = "s";
  aside.number = "S";
  show.set_class(aside);
  // Class "s" has no start list and no result, just a sheet stored aside, and that alone locks the
  // programme.
  show.then(SheetSet{"s", SheetPlace{SheetPlace::Aside{1}}, JudgeSheet{}});
  Class final_class = plain_class("f", "F", 1);
  show.set_class(final_class);
  show.then(ClassFinalised{"f", {}});
  Class phase = plain_class("f_cd", "F", 1);
  // The link to the final class is the parent id "f"; the phase is not finalised itself. Both
  // carry the number F, so their failures read the same.
  phase.phase = Phase{"f", PhaseKind::Dressage};
  show.set_class(phase);
  return show;
}

TEST(ClassesEdit, ChecksInOrderAndValuesWritten) {
  const ShowState state = edit_show().state();
  // Given, but without a value: this clears the programme, whereas an edit that leaves the field
  // out keeps it.
  const auto clear_programme = ThreeWay<std::uint32_t>(std::optional<std::uint32_t>());
  struct Case {
    std::string label;
    std::string class_id;
    ClassEdit edit;
    std::string failure;
    std::function<void(const Class&)> check;  // none: unchanged
  };
  // Cases that break several rules at once fix the order of the checks. On "r" a date with a
  // leading space, the class itself as qualifier and table 99 report the date; programme 9 with
  // table 99 reports the programme. An unchanged programme or table passes even on a class with
  // results.
  std::vector<Case> cases = {
      {"nothing", "k", {}, "", nullptr},
      {"same values", "k", {.name = "", .scoring_table = 7, .programme = 5}, "", nullptr},
      {"name and time trimmed, date kept as sent",
       "k",
       {.name = " Grand Prix ", .date = "2024-06-01", .time = " 10:00 "},
       "",
       [](const Class& c) {
         EXPECT_EQ(c.name, "Grand Prix");
         EXPECT_EQ(c.date, "2024-06-01");
         EXPECT_EQ(c.time_text, "10:00");
         // A field the edit does not name must survive, since the ClassSet carries the whole
         // class.
         EXPECT_EQ(c.position, 4u);
       }},
      {"bad date wins",
       "r",
       {.date = " 2024-06-01", .qualifier = std::optional<std::string>("r"), .scoring_table = 99},
       " 2024-06-01 is not a date (YYYY-MM-DD)",
       {}},
      {"qualifier itself",
       "k",
       {.qualifier = std::optional<std::string>("k")},
       "class k cannot be the qualifier of class 3",
       {}},
      {"qualifier empty",
       "k",
       {.qualifier = std::optional<std::string>("")},
       "class  cannot be the qualifier of class 3",
       {}},
      {"qualifier a final class",
       "k",
       {.qualifier = std::optional<std::string>("f")},
       "",
       [](const Class& c) { EXPECT_EQ(c.options.qualifier, "f"); }},
      {"qualifier cleared",
       "k",
       {.qualifier = std::optional<std::optional<std::string>>(std::optional<std::string>())},
       "",
       [](const Class& c) { EXPECT_FALSE(c.options.qualifier); }},
      {"unknown programme", "k", {.programme = 9}, "unknown programme 9", {}},
      {"programme cleared",
       "k",
       {.programme = clear_programme},
       "",
       [](const Class& c) { EXPECT_FALSE(c.programme); }},
      {"programme on marks",
       "r",
       {.programme = 6},
       "class R has marks: the programme cannot change",
       {}},
      {"programme on aside sheets",
       "s",
       {.programme = clear_programme},
       "class S has marks: the programme cannot change",
       {}},
      {"same programme on marks", "r", {.programme = 5}, "", nullptr},
      {"programme wins over table",
       "r",
       {.scoring_table = 99, .programme = 9},
       "unknown programme 9",
       {}},
      {"unknown table", "k", {.scoring_table = 99}, "unknown scoring table 99", {}},
      {"table for a class without",
       "none",
       {.scoring_table = 7},
       "class N has no scoring table",
       {}},
      {"table on results",
       "r",
       {.scoring_table = 8},
       "class R has results: delete them before changing its scoring table",
       {}},
      {"same table on results", "r", {.scoring_table = 7}, "", nullptr},
      {"new table",
       "k",
       {.scoring_table = 8},
       "",
       [](const Class& c) { EXPECT_EQ(c.scoring_table, 8u); }},
      {"final", "f", {.name = "x"}, "class F is final; reopen it first", {}},
      {"phase of a final class", "f_cd", {.name = "x"}, "class F is final; reopen it first", {}},
      {"unknown", "K", {}, "unknown class K", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Changes changes;
    EXPECT_EQ(failure_of([&] { changes = prepare_edit_class(state, c.class_id, c.edit); }),
              c.failure);
    if (!c.failure.empty()) continue;
    if (!c.check) {
      EXPECT_TRUE(changes.empty());
      continue;
    }
    ASSERT_EQ(kinds_of(changes), (std::vector<std::string>{"ClassSet"}));
    EXPECT_FALSE(std::get<ClassSet>(changes[0]).seen);
    c.check(set_class_of(changes[0]));
  }
}

TEST(ClassesEdit, ChoosingTheScoringTable) {
  const ShowState state = edit_show().state();
  // This builder can give a first table to a class without one, which prepare_edit_class refuses
  // with "class N has no scoring table".
  EXPECT_EQ(set_class_of(prepare_set_scoring_table(state, "none", 8).at(0)).scoring_table, 8u);
  EXPECT_TRUE(prepare_set_scoring_table(state, "r", 7).empty());
  EXPECT_EQ(failure_of([&] { prepare_set_scoring_table(state, "r", 8); }),
            "class R has results: delete them before changing its scoring table");
  EXPECT_EQ(failure_of([&] { prepare_set_scoring_table(state, "k", 99); }),
            "unknown scoring table 99");
  EXPECT_EQ(failure_of([&] { prepare_set_scoring_table(state, "f_cd", 7); }),
            "class F is final; reopen it first");
}

TEST(ClassesDefinitions, NormalisedAndComparedAsJson) {
  ClassesShow show;
  show.published(1, "1", "CS");
  show.table(7, "A");
  // A stored definition may be empty or not JSON at all. Replacing it has to work, so the
  // comparison must cope with old text that does not parse.
  show.table(8, "ZEIT", "not json");
  show.table(9, "Gymk", "");
  show.table(10, "B");
  show.programme(5, "Test", R"({"tabellen": [], "max": 1})");
  show.programme(6, "Final test");
  Class open = plain_class("k", "3", 1);
  open.scoring_table = 7;
  show.set_class(open);
  Class final_class = plain_class("f", "F", 1);
  final_class.scoring_table = 10;
  show.set_class(final_class);
  // Programme 6 is used by the phase and not by the final class "f" itself, so the lock has to be
  // found through the phase's parent.
  Class final_phase = plain_class("f_cd", "F", 1);
  final_phase.phase = Phase{"f", PhaseKind::Dressage};
  final_phase.programme = 6;
  show.set_class(final_phase);
  show.then(ClassFinalised{"f", {}});
  const ShowState state = show.state();

  const std::string table = std::string(kOneRoundTable);
  // Another key order and white space: the same definition.
  EXPECT_TRUE(prepare_set_scoring_table_definition(state, 7, "\n" + table + "  ").empty());
  // The text is stored in a normal form: keys sorted, white space removed, and 1.0 kept as a
  // fraction. The code of the table stays as it was.
  const Changes changed = prepare_set_scoring_table_definition(
      state, 7,
      R"({ "x": 1.0, "bloecke": [{"zeit": [], "strafpunkte": [], "definierte_felder": []}] })");
  ASSERT_EQ(changed.size(), 1u);
  const ScoringTableDef& stored = std::get<ScoringTableSet>(changed[0]).table;
  EXPECT_EQ(stored.definition,
            R"({"bloecke":[{"definierte_felder":[],"strafpunkte":[],"zeit":[]}],"x":1.0})");
  EXPECT_EQ(stored.code, "A");
  // Tables 8 and 9 take JSON without any blocks, whereas null for table 7 is refused below as
  // empty. They differ from it in their code and in the text stored before.
  EXPECT_EQ(std::get<ScoringTableSet>(prepare_set_scoring_table_definition(state, 8, "[ ]")[0])
                .table.definition,
            "[]");
  EXPECT_EQ(std::get<ScoringTableSet>(prepare_set_scoring_table_definition(state, 9, "null")[0])
                .table.definition,
            "null");
  // The programme keeps integers and fractions apart.
  EXPECT_TRUE(prepare_set_programme_definition(state, 5, R"({"max":1,"tabellen":[]})").empty());
  // Reordered keys are no change, as just shown, but 1 turned into 1.0 is one and is stored.
  EXPECT_EQ(std::get<ProgrammeSet>(
                prepare_set_programme_definition(state, 5, R"({"max":1.0,"tabellen":[]})")[0])
                .programme.definition,
            R"({"max":1.0,"tabellen":[]})");

  struct Case {
    std::function<void()> builder;
    std::string failure;
  } cases[] = {
      {[&] { prepare_set_scoring_table_definition(state, 99, "{}"); }, "unknown scoring table 99"},
      {[&] { prepare_set_scoring_table_definition(state, 7, "{"); },
       "not JSON: EOF while parsing an object at line 1 column 1"},
      {[&] { prepare_set_scoring_table_definition(state, 7, "{}"); },
       R"(not a scoring table the app can read: Missing("bloecke"))"},
      {[&] { prepare_set_scoring_table_definition(state, 7, "null"); },
       "not a scoring table the app can read: Empty"},
      {[&] { prepare_set_scoring_table_definition(state, 10, table + " "); }, ""},
      {[&] {
         // Table 10 belongs to the final class "f". The case above passes because a trailing space
         // leaves the definition equal; this one empties the list of fields, a real change, and is
         // refused.
         prepare_set_scoring_table_definition(
             state, 10, R"({"bloecke":[{"zeit":[],"strafpunkte":[],"definierte_felder":[]}]})");
       },
       "class F uses it and is final: reopen it first"},
      {[&] { prepare_set_programme_definition(state, 99, "{}"); }, "unknown test 99"},
      {[&] { prepare_set_programme_definition(state, 5, "{}"); },
       "not a test the app can read: programme Test: no tables"},
      {[&] { prepare_set_programme_definition(state, 6, std::string(kTwoMovementTest)); }, ""},
      // A phase of a final class: the test would change finalised marks.
      {[&] { prepare_set_programme_definition(state, 6, R"({"tabellen":[]})"); },
       "class F uses it and is final: reopen it first"},
  };
  for (const Case& c : cases) EXPECT_EQ(failure_of(c.builder), c.failure);
}

TEST(ClassesMovePhase, ReordersTheParentsPhases) {
  ClassesShow show;
  show.published(1, "1", "CC");
  show.published(2, "2", "CC");
  // Both set-ups are computed from this state, taken before either is recorded, so the second does
  // not see the classes of the first.
  const ShowState empty = show.state();
  for (const Change& change : prepare_set_up_class(empty, 1, 0)) show.then(change);
  for (const Change& change : prepare_set_up_class(empty, 2, 0)) show.then(change);
  show.then(ClassFinalised{"2", {}});
  Class orphan = plain_class("o", "O", 1);
  // The parent "gone" does not exist, so there is no list to reorder, and the class is reported as
  // not being a phase, just like the parent class "1".
  orphan.phase = Phase{"gone", PhaseKind::Dressage};
  show.set_class(orphan);
  const ShowState state = show.state();
  struct Case {
    std::string phase;
    // A zero-based place in the parent's list, which starts as 1_cd, 1_cs, 1_cross. Moving 1_cd to
    // 2 gives 1_cs, 1_cross, 1_cd. With three phases, 3 is past the end and changes nothing, just
    // as moving 1_cs to its present place 1 does.
    std::uint64_t to;
    std::vector<std::string> phases;  // empty: unchanged
    std::string failure;
  } cases[] = {
      {"1_cd", 2, {"1_cs", "1_cross", "1_cd"}, ""},
      {"1_cross", 0, {"1_cross", "1_cd", "1_cs"}, ""},
      {"1_cs", 1, {}, ""},
      {"1_cs", 3, {}, ""},
      {"1", 0, {}, "class 1 is not a phase"},
      {"o", 0, {}, "class O is not a phase"},
      {"2_cd", 1, {}, "class 2 is final; reopen it first"},
      {"x", 0, {}, "unknown class x"},
  };
  for (const Case& c : cases) {
    Changes changes;
    EXPECT_EQ(failure_of([&] { changes = prepare_move_phase(state, c.phase, c.to); }), c.failure);
    if (c.phases.empty()) {
      EXPECT_TRUE(changes.empty()) << c.phase;
      continue;
    }
    ASSERT_EQ(changes.size(), 1u);
    // The order lives in the parent's list, so the change sets class "1" and not the phase named
    // in the call.
    EXPECT_EQ(set_class_of(changes[0]).id, "1");
    EXPECT_EQ(set_class_of(changes[0]).phases, c.phases);
  }
}

}  // namespace
}  // namespace corvano::edits
