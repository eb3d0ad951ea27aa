// The officials' assignments of the import: their fields, their roles by the
// code maps of classes and of the event, and dressage judges of classes run
// in phases.

#include <gtest/gtest.h>

#include "corvano/base/json_form.hpp"
#include "corvano/show/state.hpp"
#include "corvano/veltra/import.hpp"
#include "import_tables.hpp"

namespace corvano::veltra {
namespace import_assignments_test {

using import_tables::parse;

// Feeds small JSON tables through veltra_to_operations and checks the assignments that come out.
// import_assignments joins a case's records to the fixed stores in kStores and splits the result
// into the assignments set, the notes and the show state replayed from the operations. The cases
// then compare fields, roles and classes, and what becomes of a repeated id. Assignments are
// checked by position, so the order of the records matters.
struct Imported {
  std::vector<show::Assignment> assignments;
  std::vector<std::string> notes;
  show::ShowState state;
};

// Role id 1 stands in both role tables, as "DRI" and as "TD", so the resulting code tells which
// table was read. Class 50 is flagged as a combination and has phases, 60 has a phase row but no
// flag, and 70 has neither.
const char* kStores = R"({
  "pruefungsfunktionen": [{"id": 1, "code": "DRI"}, {"id": 2, "code": "RI"},
                          {"id": 3, "code": "dri"}],
  "veranstaltungsfunktionen": [{"id": 1, "code": "TD"}, {"id": 4, "code": "OK"}],
  "pruefungen": [{"id": 50, "kombination": true}, {"id": 60}, {"id": 70}],
  "zwischenpruefungen": [{"id": 51, "parent_pruefung_id": 50, "code": "CD"},
                         {"id": 52, "parent_pruefung_id": 50, "code": "Dressur"},
                         {"id": 53, "parent_pruefung_id": 50, "code": "CS"},
                         {"id": 61, "parent_pruefung_id": 60, "code": "CD"}]})";

Imported import_assignments(std::string_view assignments) {
  nlohmann::json tables = parse(kStores);
  tables["veranstaltungen"] = parse(R"([{"id": 7, "nr": 4711}])");
  tables["offizielle_zuweisungen"] = parse(assignments);
  auto imported = veltra_to_operations(tables);
  Imported out;
  // Operations that carry other changes are passed over here, but the state below is rebuilt from
  // all of them, so a clash between any two would still show in its conflicts.
  for (const auto& operation : imported.operations)
    if (const auto* set = std::get_if<show::AssignmentSet>(&operation.change))
      out.assignments.push_back(set->assignment);
  out.notes = imported.notes;
  out.state = show::rebuild_show_state(imported.operations);
  return out;
}

TEST(VeltraImportAssignments, Fields) {
  const auto imported = import_assignments(R"([
    {"id": 5, "pruefung_id": 60, "person_id": "31", "rolle_id": 2, "buchstabe": "C",
     "veranstaltung_id": 7, "equis_id": "+12", "auf_veranstaltung": true,
     "verantwortlicher": false, "readonly": true, "anzahl_einsatztage": 2,
     "updated_at": 1714550400000},
    {"id": "6", "rolle_id": 1, "buchstabe": 3, "auf_veranstaltung": "true",
     "updated_at": "2024-05-01T08:00:00.000Z", "person_id": "x"},
    {"pruefung_id": "", "rolle_id": 9, "buchstabe": ""}])");
  ASSERT_EQ(imported.assignments.size(), 3u);
  // Ids and numbers arrive as JSON numbers or as text: "31" is read as person 31 and "+12" as 12.
  // The event is the record's id 7, not its number 4711.
  EXPECT_EQ(base::json::to_value(imported.assignments[0]), parse(R"({
    "id": "5", "class": "60", "person": 31, "role": "RI", "letter": "C", "role_id": 2,
    "event": 7, "fed_id": 12, "on_event": true, "responsible": false, "readonly": true,
    "days": 2, "updated_at": 1714550400000, "looked_up": false})"));

  // Values of the wrong type are not converted: the text "true" leaves on_event empty, and a date
  // text leaves updated_at empty. An unreadable person becomes 0, while the number 3 is accepted
  // as a letter.
  const show::Assignment& at_event = imported.assignments[1];
  EXPECT_EQ(at_event.id, "6");
  EXPECT_FALSE(at_event.class_id.has_value());
  EXPECT_EQ(at_event.role, "TD");  // from the event's roles, not the classes'
  EXPECT_EQ(at_event.letter, "3");
  EXPECT_EQ(at_event.person, 0u);
  EXPECT_FALSE(at_event.on_event.has_value());
  EXPECT_FALSE(at_event.updated_at.has_value());

  // Empty texts count as absent for class and letter. Role 9 is in neither table, so its id is
  // kept beside an empty code, and no note is written.
  const show::Assignment& unknown = imported.assignments[2];
  EXPECT_EQ(unknown.id, "");
  EXPECT_FALSE(unknown.class_id.has_value());
  EXPECT_EQ(unknown.role, "");
  EXPECT_EQ(unknown.role_id, 9u);
  EXPECT_FALSE(unknown.letter.has_value());
  EXPECT_FALSE(unknown.event.has_value());
  EXPECT_TRUE(imported.notes.empty());
  EXPECT_TRUE(imported.state.conflicts.empty());
  EXPECT_EQ(imported.state.assignments.size(), 3u);
}

TEST(VeltraImportAssignments, DressageJudgesOfPhases) {
  const auto imported = import_assignments(R"([
    {"id": 1, "pruefung_id": 50, "rolle_id": 1},
    {"id": 2, "pruefung_id": 50, "rolle_id": 2},
    {"id": 3, "pruefung_id": 50, "rolle_id": 3},
    {"id": 4, "pruefung_id": 70, "rolle_id": 1},
    {"id": 5, "pruefung_id": 60, "rolle_id": 1},
    {"id": 6, "rolle_id": 1}])");
  std::vector<std::string> classes;
  for (const auto& assignment : imported.assignments)
    classes.push_back(assignment.class_id.value_or("event"));
  // The later dressage phase of class 50 takes its dressage judge; a lower
  // case code is another role; class 70 has no dressage phase; the dressage
  // phase of class 60 is no class, as 60 is not run in phases.
  EXPECT_EQ(classes, (std::vector<std::string>{"52", "50", "50", "70", "60", "event"}));
  EXPECT_EQ(imported.assignments[5].role, "TD");
  EXPECT_EQ(imported.notes,
            std::vector<std::string>{
                "assignment 5: its dressage phase 61 is not a class of the show, it stays with "
                "class 60"});
}

TEST(VeltraImportAssignments, SecondRecordOfAnIdIsNoted) {
  // The number 1 and the text "1" give the same id, so the second record is dropped and person 31
  // stays.
  const auto imported = import_assignments(R"([
    {"id": 1, "pruefung_id": 60, "person_id": 31}, {"id": "1", "person_id": 32}])");
  ASSERT_EQ(imported.assignments.size(), 1u);
  EXPECT_EQ(imported.assignments[0].person, 31u);
  EXPECT_EQ(imported.notes,
            std::vector<std::string>{"assignment 1: a second record with this id is left out"});
}

}  // namespace import_assignments_test
}  // namespace corvano::veltra
