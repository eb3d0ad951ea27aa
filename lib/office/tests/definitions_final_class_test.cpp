// A final class keeps ranking with the scoring table and the programme it was
// finalised with. On this office a new definition of either, and an undo or
// redo of one, is refused while a final class uses it; another office's
// change merged from its archive and a federation delivery leave the final
// ranking as it was and are listed as a conflict naming the class and the
// table or programme; names a delivery brings are taken.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <tuple>
#include <utility>

#include "../../show/tests/support/rows_show.hpp"
#include "core_fixture.hpp"
#include "corvano/office/show_road.hpp"
#include "corvano/show/store.hpp"
#include "final_class_fixture.hpp"
#include "road_fixture.hpp"

namespace corvano::office::testing::final_definitions {
namespace {

using show::testing_support::kOneRoundTable;
using show::testing_support::RowsShow;

// Table 3 with its fault and time fields swapped.
constexpr const char* kSwappedTable =
    R"({"bloecke":[{"definierte_felder":["strafpunkte_initial_1","zeit_initial_1"],)"
    R"("strafpunkte":["zeit_initial_1"],"zeit":["strafpunkte_initial_1"]}]})";

// Two movements, coefficients 1 and 2; and the same swapped.
constexpr std::string_view kProgramme =
    R"({"tabellen": [{"felder": [{"nummer": 1, "koeffizient": 1},)"
    R"( {"nummer": 2, "koeffizient": 2}]}]})";
constexpr const char* kSwappedProgramme =
    R"({"tabellen":[{"felder":[{"koeffizient":2,"nummer":1},{"koeffizient":1,"nummer":2}]}]})";

// Jumping class "k1" (number 1) on table 3 ("A"): entry 1 clear in 70 s,
// entry 2 with 4 faults in 60 s, entry 3 with 8 in 65 s; entry 1 wins, and
// entry 2 would with the fields swapped. Class "k5" (number 5) uses table 3
// too. Dressage class "d7" (number 7) on programme 8 ("L4"), judged at C:
// entry 72 (6 and 8) over entry 71 (9 and 6); swapped coefficients would
// put 71 first.
std::vector<show::Operation> definitions_show() {
  RowsShow show;
  show.table(3, "A", kOneRoundTable);
  show.programme(8, "L4", "30", kProgramme);
  show.published(10, "1", "CS");
  show.published(50, "5", "CS");
  show.published(70, "7", "CD");
  show.add_class("k1", 10, "1").scoring_table = 3;
  show.add_class("k5", 50, "5").scoring_table = 3;
  show.add_class("d7", 70, "7").programme = 8;
  show.team("A", "Team A");
  for (std::uint64_t id = 1; id <= 3; ++id) show.entry(id, 10);
  show.entry(51, 50);
  show.entry(71, 70);
  show.entry(72, 70);
  show.starts("k1", {1, 2, 3});
  show.starts("k5", {51});
  show.starts("d7", {71, 72});
  show.judge("d7", "j1", "C");
  const char* faults[] = {"0", "4", "8"};
  const char* times[] = {"70", "60", "65"};
  for (std::uint64_t id = 1; id <= 3; ++id) {
    show.result("k1", id,
                {{"strafpunkte_initial_1", faults[id - 1]}, {"zeit_initial_1", times[id - 1]}});
  }
  show.result("k5", 51, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "50"}});
  show.sheet("d7", 71, "j1", {{"1", "9"}, {"2", "6"}});
  show.sheet("d7", 72, "j1", {{"1", "6"}, {"2", "8"}});
  return show.operations();
}

class FinalDefinitions : public OfficesOfOneShow {
 protected:
  std::vector<show::Operation> show_operations() const override { return definitions_show(); }

  static json ranking(Office& office, const char* id) {
    json ranking = ok(office, "ranking", {{"class", id}});
    if (ranking.is_object()) ranking.erase("class");
    return ranking;
  }

  static json rankings(Office& office) {
    return {{"k1", ranking(office, "k1")}, {"d7", ranking(office, "d7")}};
  }

  // The id of the first ranked row of the class.
  static std::string winner(Office& office, const char* id) {
    const json rows = ranking(office, id).at("lines");
    return rows.empty() ? "" : rows.at(0).at("id").get<std::string>();
  }

  static show::ShowState state(Office& office) {
    show::ShowState held;
    with_open_show(office, "s", [&](show::ShowStore& store) { held = store.state; });
    return held;
  }

  // The final-kept conflicts that name a definition, as (class, field, name).
  static std::set<std::tuple<std::string, std::string, std::string>> kept_definitions(
      Office& office) {
    std::set<std::tuple<std::string, std::string, std::string>> kept;
    const json listed = ok(office, "conflicts");
    for (const json& conflict : listed.at("conflicts")) {
      if (conflict.at("kind") != "final_kept") continue;
      EXPECT_FALSE(conflict.at("restorable").get<bool>());
      for (const json& item : conflict.at("items")) {
        if (item.at("field") == "") continue;
        // A definition by the one held; a judge by the letter and the name
        // the change would have given.
        const std::string named = item.at("kept");
        kept.emplace(conflict.at("class_label"), item.at("field"),
                     named.empty() ? item.value("which", "") + " " + item.value("replaced", "")
                                   : named);
      }
    }
    return kept;
  }
};

TEST_F(FinalDefinitions, AnotherOfficesNewDefinitionsLeaveTheFinalRankingsAndNameClassAndDefinition) {
  std::unique_ptr<Office> here = office_of("desktop-1-100", here_now_);
  std::unique_ptr<Office> there = office_of("desktop-2-200", there_now_);
  ok(*here, "finalise", {{"class", "k1"}});
  ok(*here, "finalise", {{"class", "d7"}});
  const json finalised = rankings(*here);
  ASSERT_EQ(winner(*here, "k1"), "1");
  ASSERT_EQ(winner(*here, "d7"), "72");
  // The other office, in step up to before the finalisations, corrects both.
  ok(*there, "set_definition", {{"kind", "scoring_table"}, {"id", 3}, {"definition", kSwappedTable}});
  ok(*there, "set_definition", {{"kind", "programme"}, {"id", 8}, {"definition", kSwappedProgramme}});
  ASSERT_EQ(winner(*there, "k1"), "2");
  ASSERT_EQ(winner(*there, "d7"), "71");
  const fs::path archive = dir_ / "there.zip";
  ok(*there, "export_show", {{"path", archive.string()}});
  EXPECT_EQ(ok(*here, "import_show", {{"path", archive.string()}}).at("merged"), true);

  EXPECT_EQ(rankings(*here), finalised);
  EXPECT_EQ(state(*here).scoring_tables.at(3).definition, kOneRoundTable);
  const std::set<std::tuple<std::string, std::string, std::string>> named = {
      {"1", "scoring_table", "A"}, {"7", "programme", "L4"}};
  EXPECT_EQ(kept_definitions(*here), named);

  // Once reopened, the correction can be made again.
  ok(*here, "reopen", {{"class", "k1"}, {"reason", "table corrected"}});
  ok(*here, "set_definition", {{"kind", "scoring_table"}, {"id", 3}, {"definition", kSwappedTable}});
  EXPECT_EQ(winner(*here, "k1"), "2");
}

TEST_F(FinalDefinitions, UndoAndRedoOfADefinitionWaitUntilTheClassIsReopened) {
  const struct {
    const char* kind;
    std::uint32_t id;
    const char* definition;
    const char* cls;
    const char* refusal;
  } cases[] = {
      {"scoring_table", 3, kSwappedTable, "k1", "class 1 uses it and is final: reopen it first"},
      {"programme", 8, kSwappedProgramme, "d7", "class 7 uses it and is final: reopen it first"},
  };
  for (const auto& [kind, id, definition, cls, refusal] : cases) {
    SCOPED_TRACE(kind);
    std::unique_ptr<Office> office = office_of(std::string("desk-") + kind, here_now_);
    const json before = ranking(*office, cls);
    ok(*office, "set_definition", {{"kind", kind}, {"id", id}, {"definition", definition}});
    const json changed = ranking(*office, cls);
    ASSERT_NE(changed, before);
    learn(*office, show::ClassFinalised{cls, {}});
    EXPECT_EQ(error(*office, "undo"), refusal);
    EXPECT_EQ(ranking(*office, cls), changed);

    learn(*office, show::ClassReopened{cls, "to undo"});
    ok(*office, "undo");
    EXPECT_EQ(ranking(*office, cls), before);
    learn(*office, show::ClassFinalised{cls, {}});
    EXPECT_EQ(error(*office, "redo"), refusal);
    EXPECT_EQ(ranking(*office, cls), before);

    learn(*office, show::ClassReopened{cls, "to redo"});
    ok(*office, "redo");
    EXPECT_EQ(ranking(*office, cls), changed);
    // The builder's own refusal is the same rule.
    learn(*office, show::ClassFinalised{cls, {}});
    EXPECT_EQ(error(*office, "set_definition",
                    {{"kind", kind}, {"id", id}, {"definition", kind == std::string("programme")
                                                                   ? std::string(kProgramme)
                                                                   : std::string(kOneRoundTable)}}),
              refusal);
  }
}

TEST_F(FinalDefinitions, ADeliveryKeepsTheScoringOfFinalClassesAndTakesNames) {
  std::unique_ptr<Office> office = office_of("desk-1", here_now_);
  ok(*office, "finalise", {{"class", "k1"}});
  ok(*office, "finalise", {{"class", "d7"}});
  const json finalised = rankings(*office);
  // The event delivered again: table 3 and programme 8 changed, new names
  // of the table, a team, a rider and a horse.
  show::EventImported delivery;
  const show::ShowState held = state(*office);
  delivery.event = held.event.value_or(show::Event{});
  show::ScoringTableDef table = held.scoring_tables.at(3);
  table.definition = kSwappedTable;
  table.name_fr = "Barème A";
  delivery.scoring_tables.push_back(table);
  show::ProgrammeDef programme = held.programmes.at(8);
  programme.definition = kSwappedProgramme;
  delivery.programmes.push_back(programme);
  show::Team team = held.teams.at("A");
  team.name = "Team Alpha";
  delivery.teams.push_back(team);
  show::Person rider = held.persons.at(1001);
  rider.last_name = "Cattaneo";
  delivery.persons.push_back(rider);
  show::Horse horse = held.horses.at(2072);
  horse.name = "Quarz";
  delivery.horses.push_back(horse);
  learn(*office, delivery);

  EXPECT_EQ(winner(*office, "k1"), "1");
  EXPECT_EQ(winner(*office, "d7"), "72");
  const show::ShowState after = state(*office);
  EXPECT_EQ(after.scoring_tables.at(3).definition, kOneRoundTable);
  EXPECT_EQ(after.scoring_tables.at(3).name_fr, "Barème A") << "a name ranks nothing";
  EXPECT_EQ(after.programmes.at(8).definition, kProgramme);
  EXPECT_EQ(after.teams.at("A").name, "Team Alpha");
  EXPECT_EQ(after.persons.at(1001).last_name, "Cattaneo");
  EXPECT_EQ(after.horses.at(2072).name, "Quarz");
  const std::set<std::tuple<std::string, std::string, std::string>> named = {
      {"1", "scoring_table", "A"}, {"7", "programme", "L4"}};
  EXPECT_EQ(kept_definitions(*office), named);
  json renamed = rankings(*office);
  EXPECT_EQ(renamed.at("k1").at("lines").size(), finalised.at("k1").at("lines").size());
}

// The federation's judge role, as a delivery of roles brings it.
show::RolesDelivered judge_role() {
  show::RoleDef judge{.id = 4, .code = "DRI", .in_class = true};
  judge.name_fr = "Juge";
  return show::RolesDelivered{{judge}};
}

// What the class's ranking reads: its lines and judges, without whether it
// could be finalised.
json ranked(Office& office, const char* id) {
  CommandAnswer answer = office.call("ranking", {{"show", "s"}, {"class", id}});
  EXPECT_TRUE(answer.ok()) << answer.error;
  json ranking = answer.value.value_or(json::object());
  ranking.erase("class");
  ranking.erase("finalise_refusal");
  return ranking;
}

TEST_F(FinalDefinitions, AnotherOfficesJudgesOfAFinalClassStayOutAndNameTheOfficial) {
  std::unique_ptr<Office> here = office_of("desktop-1-100", here_now_);
  std::unique_ptr<Office> there = office_of("desktop-2-200", there_now_);
  ok(*here, "finalise", {{"class", "d7"}});
  const json finalised = ranking(*here, "d7");
  // The other office, in step up to before the finalisation, gives the class
  // a second judge at E, and a style judge, who ranks nothing.
  learn(*there, judge_role());
  ok(*there, "set_role", {{"class", "d7"}, {"person", 1001}, {"role", "DRI"}, {"letter", "E"}});
  ok(*there, "set_role", {{"class", "d7"}, {"person", 1002}, {"role", "co-style"}});
  ASSERT_NE(ranking(*there, "d7"), finalised);
  const fs::path archive = dir_ / "there.zip";
  ok(*there, "export_show", {{"path", archive.string()}});
  const json imported = ok(*here, "import_show", {{"path", archive.string()}});
  EXPECT_EQ(imported.at("merged"), true);
  // The notice names the judge by letter and name, in the class.
  json judged = json::array();
  for (const json& lost : imported.value("lost", json::array())) {
    if (lost.at("why") != "class_final") continue;
    // About the refused operation, as the show keeps it.
    json named = lost;
    ASSERT_EQ(named.value("operations", json::array()).size(), 1u) << lost.dump();
    const std::string id = named.at("operations")[0];
    const show::ShowState held = state(*here);
    EXPECT_TRUE(std::ranges::any_of(held.conflicts, [&id](const show::Conflict& conflict) {
      return conflict.operation == id;
    }));
    named.erase("operations");
    judged.push_back(std::move(named));
  }
  EXPECT_EQ(judged, json::parse(R"([{"what":"judge","class":"7","start_number":null,"rider":null,
    "horse":null,"why":"class_final",
    "changes":[{"what":"judge","to":"Rider 1001","field":"E"}]}])"))
      << imported.dump();

  EXPECT_EQ(ranking(*here, "d7"), finalised);
  const show::ShowState after = state(*here);
  std::set<std::pair<std::uint64_t, std::string>> officials;
  for (const auto& [id, assignment] : after.assignments) {
    if (assignment.class_id == "d7") officials.emplace(assignment.person, assignment.role);
  }
  const std::set<std::pair<std::uint64_t, std::string>> held = {{0, "DRI"}, {1002, "co-style"}};
  EXPECT_EQ(officials, held);
  const std::set<std::tuple<std::string, std::string, std::string>> named = {
      {"7", "judge", "E Rider 1001"}};
  EXPECT_EQ(kept_definitions(*here), named);
}

TEST_F(FinalDefinitions, UndoAndRedoOfAJudgeWaitUntilTheClassIsReopened) {
  std::unique_ptr<Office> office = office_of("desk-1", here_now_);
  learn(*office, judge_role());
  const json before = ranked(*office, "d7");
  ok(*office, "set_role", {{"class", "d7"}, {"person", 1001}, {"role", "DRI"}, {"letter", "E"}});
  const json judged = ranked(*office, "d7");
  ASSERT_NE(judged, before);
  const char* refusal = "class 7 is final; reopen it first";
  learn(*office, show::ClassFinalised{"d7", {}});
  EXPECT_EQ(error(*office, "undo"), refusal);
  EXPECT_EQ(ranked(*office, "d7"), judged);

  learn(*office, show::ClassReopened{"d7", "to undo"});
  ok(*office, "undo");
  EXPECT_EQ(ranked(*office, "d7"), before);
  learn(*office, show::ClassFinalised{"d7", {}});
  EXPECT_EQ(error(*office, "redo"), refusal);
  EXPECT_EQ(ranked(*office, "d7"), before);
  EXPECT_EQ(error(*office, "set_role",
                  {{"class", "d7"}, {"person", 1001}, {"role", "DRI"}, {"letter", "E"}}),
            refusal);

  learn(*office, show::ClassReopened{"d7", "to redo"});
  ok(*office, "redo");
  EXPECT_EQ(ranked(*office, "d7"), judged);
  EXPECT_TRUE(state(*office).conflict_records.empty());
}

}  // namespace
}  // namespace corvano::office::testing::final_definitions
