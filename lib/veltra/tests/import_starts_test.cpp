// The start lists of the import: the order of a class's changes, its starts
// and its phases' starts, the start numbers, and the starters that land in no
// start list.

#include <gtest/gtest.h>

#include "corvano/show/state.hpp"
#include "corvano/veltra/import.hpp"
#include "corvano/veltra/import_context.hpp"
#include "import_tables.hpp"

namespace corvano::veltra {
namespace import_starts_test {

using import_tables::import_stores;
using import_tables::parse;

// The class and start-list changes, as "ClassSet 50", "StartsSet 50", ...
std::vector<std::string> class_changes(const VeltraImport& imported) {
  // Changes of other kinds are passed over, so the event's opening operations do not show up and
  // only the relative order of class and start-list changes is compared.
  std::vector<std::string> out;
  for (const auto& operation : imported.operations) {
    if (const auto* set = std::get_if<show::ClassSet>(&operation.change))
      out.push_back("ClassSet " + set->class_->id);
    else if (const auto* starts = std::get_if<show::StartsSet>(&operation.change))
      out.push_back("StartsSet " + starts->class_id);
  }
  return out;
}

// Keyed by class id, with phases under their own ids. A second StartsSet for an id would replace
// the first, as the list is assigned and not appended.
std::map<std::string, std::vector<show::Start>> start_lists(const VeltraImport& imported) {
  std::map<std::string, std::vector<show::Start>> out;
  for (const auto& operation : imported.operations)
    if (const auto* starts = std::get_if<show::StartsSet>(&operation.change))
      out[starts->class_id] = starts->starts;
  return out;
}

// Writes each start as entry/order, then "#" with the start number and "t" with the team order
// where they are set. Entry 1 at order 3 with number 7 and team order 2 gives "1/3 #7 t2; ". A
// number that is absent thus differs from a number 0.
std::string describe(const std::vector<show::Start>& starts) {
  std::string out;
  for (const show::Start& start : starts) {
    out += std::to_string(start.entry) + "/" + std::to_string(start.order);
    if (start.start_number) out += " #" + std::to_string(*start.start_number);
    if (start.team_order) out += " t" + std::to_string(*start.team_order);
    out += "; ";
  }
  return out;
}

// Covers a start number given as a number, as text and as empty text, and a second record for
// entry 1 whose number 9 must not replace 7.
const char* kEntries = R"(
  [{"id": 1, "reiter_id": 1, "startnummer": 7}, {"id": 2, "reiter_id": 1, "startnummer": "12"},
   {"id": 3, "reiter_id": 1, "startnummer": ""}, {"id": 1, "reiter_id": 1, "startnummer": 9}])";

// The phases are listed as 52 then 51, but their sorters 2 and 1 turn them round. Each phase
// brings its ClassSet and StartsSet before the parent's own StartsSet, and class 60 begins only
// when class 50 is complete.
TEST(VeltraImportStarts, ChangeOrderOfAClassWithTwoPhases) {
  nlohmann::json tables = parse(R"({"pruefungen": [
      {"id": 50, "kombination": true}, {"id": 60}],
    "zwischenpruefungen": [{"id": 52, "parent_pruefung_id": 50, "code": "CS", "sorter": 2},
                           {"id": 51, "parent_pruefung_id": 50, "code": "CD", "sorter": 1}]})");
  const auto imported = import_stores(tables.dump());
  EXPECT_EQ(
      class_changes(imported),
      (std::vector<std::string>{"ClassSet 50", "ClassSet 51", "StartsSet 51", "ClassSet 52",
                                "StartsSet 52", "StartsSet 50", "ClassSet 60", "StartsSet 60"}));
  // The classes follow the event's four operations.
  const auto& operations = imported.operations;
  // Stops the test before the indexing below could run past the end.
  ASSERT_GE(operations.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<show::OfficialsDelivered>(operations[3].change));
  // The id joins the event's nr, not its record id 7, with the operation's position counted from
  // one: index 4 gives 5.
  EXPECT_EQ(operations[4].id, "veltra:4711:5");
}

// Starters 1 to 3 belong to class 417, 4 and 5 to phase 70, and 6 and 7 to class 418. Ids match
// whether written as numbers or as text, and an empty, null or true phase id counts as no phase.
TEST(VeltraImportStarts, StartsOfClassesAndPhases) {
  nlohmann::json tables = parse(R"({"pruefungen": [{"id": 417, "fahren": true}, {"id": 418}],
    "zwischenpruefungen": [{"id": 70, "parent_pruefung_id": 417, "code": "GE"}],
    "starter": [
      {"id": 1, "pruefung_id": "417", "nennung_id": 1, "reihenfolge": 3, "equipe_reihenfolge": 2},
      {"id": 2, "pruefung_id": 417, "nennung_id": "2", "equipe_reihenfolge": "-1"},
      {"id": 3, "pruefung_id": 417, "nennung_id": 3, "reihenfolge": "2",
       "zwischenpruefung_id": "", "equipe_reihenfolge": 2.5},
      {"id": 4, "pruefung_id": 999, "zwischenpruefung_id": 70, "nennung_id": 1,
       "reihenfolge": 1, "equipe_reihenfolge": 1},
      {"id": 5, "pruefung_id": 417, "zwischenpruefung_id": "70", "nennung_id": "x",
       "reihenfolge": 1},
      {"id": 6, "pruefung_id": 418, "nennung_id": 9, "reihenfolge": 1, "zwischenpruefung_id": null},
      {"id": 7, "pruefung_id": 418, "nennung_id": 2, "reihenfolge": 1,
       "zwischenpruefung_id": true}]})");
  tables["nennungen"] = parse(kEntries);
  const auto imported = import_stores(tables.dump());
  const auto lists = start_lists(imported);
  // Sorted by order, with a missing order read as 0, so starter 2 leads. The team orders "-1" and
  // 2.5 are not taken, and entry 3 has no number because its text is empty.
  EXPECT_EQ(describe(lists.at("417")), "2/0 #12; 3/2; 1/3 #7 t2; ");
  // A phase's starts take no team order, whatever their class says.
  EXPECT_EQ(describe(lists.at("70")), "1/1 #7; 0/1; ");
  // Equal orders keep the order of the input. Entry 9 is not among the entries, so its start stays
  // but has no number.
  EXPECT_EQ(describe(lists.at("418")), "9/1; 2/1 #12; ");
  // Starter 4 names the class 999, which does not exist, but draws no note: its phase 70 decides
  // where it lands.
  EXPECT_EQ(imported.notes,
            std::vector<std::string>{"entry 1: a second record with this id is left out"});
}

// Four ways to land in no list: a phase of a class not run in phases, a phase of unknown kind, an
// unknown phase and an unknown class. Starters 4 and 7 are the ones that do land.
TEST(VeltraImportStarts, StartersInNoStartListAreNoted) {
  const auto imported = import_stores(R"({
    "pruefungen": [{"id": 1}, {"id": 2, "kombination": true}],
    "zwischenpruefungen": [{"id": 11, "parent_pruefung_id": 1, "code": "CD"},
                           {"id": 21, "parent_pruefung_id": 2, "code": "XY"},
                           {"id": 22, "parent_pruefung_id": 2, "code": "CS"}],
    "starter": [{"id": 1, "pruefung_id": 1, "zwischenpruefung_id": 11, "nennung_id": 1},
                {"id": 2, "pruefung_id": 1, "zwischenpruefung_id": 11, "nennung_id": 2},
                {"id": 3, "pruefung_id": 2, "zwischenpruefung_id": 21, "nennung_id": 1},
                {"id": 4, "pruefung_id": 2, "zwischenpruefung_id": 22, "nennung_id": 1},
                {"id": 5, "pruefung_id": 3, "nennung_id": 1},
                {"id": 6, "pruefung_id": 2, "zwischenpruefung_id": 99, "nennung_id": 1},
                {"id": 7, "pruefung_id": 1, "nennung_id": 1}]})");
  // One note stands for all starters of the same phase or class, with their count, so phase 11 is
  // noted once for two. Phase notes precede class notes, although starter 5 of class 3 comes
  // before starter 6 of phase 99.
  EXPECT_EQ(imported.notes, (std::vector<std::string>{
                                "phase 11: starters left out (2), its class 1 is not run in phases",
                                "phase 21: starters left out (1), its kind XY is unknown",
                                "phase 99: starters left out (1), it is not a class of the show",
                                "class 3: starters left out (1), it is not a class of the show"}));
  const auto lists = start_lists(imported);
  EXPECT_EQ(describe(lists.at("1")), "1/0; ");
  EXPECT_EQ(describe(lists.at("22")), "1/0; ");
  // Class 2 still gets a start list, an empty one; at() would throw if there were none. Its
  // phase's starter is listed under 22 alone.
  EXPECT_TRUE(lists.at("2").empty());
}

// Ids are kept as text, so 1 and "2" become the keys "1" and "2". The last record of a repeated id
// wins here, unlike for entries, where the first does: starter 1 ends with class 7 and entry 4. A
// missing entry id reads as 0.
TEST(VeltraImportStarts, StarterIndex) {
  const auto starters = build_starter_index(parse(R"({"starter": [
    {"id": 1, "pruefung_id": 5, "nennung_id": 3}, {"id": "2", "pruefung_id": "6"},
    {"id": 1, "pruefung_id": 7, "nennung_id": "4"}]})"));
  ASSERT_EQ(starters.size(), 2u);
  EXPECT_EQ(starters.at("1").class_id, "7");
  EXPECT_EQ(starters.at("1").entry, 4u);
  EXPECT_EQ(starters.at("2").class_id, "6");
  EXPECT_EQ(starters.at("2").entry, 0u);
}

// Replays the imported operations into a show state, which must accept them without a conflict.
// Starter 3 names only its phase and still reaches list 51.
TEST(VeltraImportStarts, ImportReplaysWithoutConflict) {
  nlohmann::json tables = parse(R"({"pruefungen": [
      {"id": 50, "kombination": true, "startnummern_schon_vergeben": true}],
    "zwischenpruefungen": [{"id": 51, "parent_pruefung_id": 50, "code": "CD"}],
    "starter": [{"id": 1, "pruefung_id": 50, "nennung_id": 1, "reihenfolge": 1},
                {"id": 2, "pruefung_id": 50, "nennung_id": 2, "reihenfolge": 2},
                {"id": 3, "zwischenpruefung_id": 51, "nennung_id": 2, "reihenfolge": 1}]})");
  tables["nennungen"] = parse(kEntries);
  const auto imported = import_stores(tables.dump());
  const show::ShowState state = show::rebuild_show_state(imported.operations);
  EXPECT_TRUE(state.conflicts.empty());
  // The replayed lists hold the start numbers too, and a phase's list stands beside its class's in
  // the same map.
  EXPECT_EQ(describe(state.start_lists.at("50")), "1/1 #7; 2/2 #12; ");
  EXPECT_EQ(describe(state.start_lists.at("51")), "2/1 #12; ");
}

}  // namespace import_starts_test
}  // namespace corvano::veltra
