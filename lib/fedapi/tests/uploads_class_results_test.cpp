// The class results upload: jumping riders and teams, dressage riders and
// teams with their judges, classes made of phases (eventing with the jury's
// penalty, driving by rank points), the counts and the class's facts.

#include <gtest/gtest.h>

#include "../../show/tests/support/rows_show.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "uploads/dressage_judges.hpp"
#include "uploads_support.hpp"

namespace corvano::fedapi {
namespace uploads_class_results_test {

using nlohmann::json;
using show::PhaseKind;
using show::testing_support::dec;
using show::testing_support::failure_of;
using show::testing_support::kOneRoundTable;
using show::testing_support::RowsShow;
using uploads_support::expected;
using uploads_support::kContext;
using uploads_support::text_of;

// Builds small shows with RowsShow, turns them into the results upload with fed_build_results and
// compares the JSON. The *_show functions set up a base case; a test then changes the builder or
// the finished ShowState and builds again. class_object hands back a reference into the body it is
// given, so tests that keep such a reference hold the body in a variable, while the others copy
// the rows out of a temporary. Expected points, percentages and ranks follow from the marks,
// faults and times entered in the same test or its base show.
const json& class_object(const json& body) {
  return body["pruefungen"][0];
}

// Jumping class "j" (published 20, "8") of entries 1 to 3, entry 3 out.
RowsShow jumping_show() {
  RowsShow show;
  // The discipline and category come back as disziplin_id 1 and kategorie_id 5 in the upload.
  show::PublishedClass& published = show.published(20, "8", "CS");
  published.discipline_id = 1;
  published.category_id = 5;
  show.table(3, "A", kOneRoundTable);
  for (std::uint64_t id = 1; id <= 3; ++id) show.entry(id, 20);
  // Calling entry again for a known id returns the same entry, so horses and stage add up on entry
  // 1. Its first horse also supplies the row's pferd_id and pferd_name; the second has no name and
  // goes without one.
  show.entry(1, 20).horses_on_entry = {json{{"pferd_id", 501}, {"pferdename", "Alpha"}},
                                       json{{"pferd_id", 502}}};
  show.entry(1, 20).stage = 2;
  // A rider written on the entry replaces the person's name and place, surname first: "Named Bea"
  // from Thun instead of "Rider 1002".
  show.entry(2, 20).rider_on_entry = show::RiderOnEntry{"Bea", "Named", "Thun", ""};
  show::Class& cls = show.add_class("j", 20, "8");
  cls.name = "Jumping";
  cls.date = "2025-05-18";
  cls.scoring_table = 3;
  // Entry 2 is slower but has 0 faults against 4 and so ranks first. The times are texts and go
  // out as typed, "65.20" with its last zero.
  show.result("j", 1, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "65.20"}});
  show.result("j", 2, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "70.1"}});
  // Reason 27 without any values: the row goes with rank 99 and no points or time.
  show.result("j", 3, {}, 27);
  show.starts("j", {1, 2, 3});
  return show;
}

TEST(FedClassResults, AJumpingClass) {
  show::ShowState state = jumping_show().state();
  show::Assignment judge;
  judge.id = "a1";
  judge.class_id = "j";
  judge.person = 77;
  judge.role = "RW";
  judge.role_id = 2;
  state.assignments["a1"] = judge;
  // The copy keeps person and role but loses the class, which moves it from the class's offizielle
  // to the veranstaltungsbeteiligungen of the whole event.
  show::Assignment steward = judge;
  steward.id = "a2";
  steward.class_id.reset();
  steward.on_event = true;
  state.assignments["a2"] = steward;
  // The counts differ on purpose: three started, the one who gave up included, two finished and
  // one is placed.
  EXPECT_EQ(text_of(fed_build_results(state, "j", kContext)), expected(R"({
    "access_key": "key", "veltra_key": "day", "veltra_version": "v1",
    "delete_veranstaltungsbeteiligungen": [],
    "pruefungen": [{
      "anzahl_gemeldete_reiter": 3, "anzahl_gestartete_reiter": 3,
      "anzahl_klassierte_reiter": 1, "anzahl_vollendete_reiter": 2,
      "ausschreibung_pruefung_id": 20, "bezeichnung": "Jumping",
      "datum": "2025-05-18T00:00:00.000Z", "disziplin_id": 1, "kategorie_id": 5, "nummer": "8",
      "offizielle": [{"buchstabe": "", "funktion_id": 2, "id": "a1", "person_id": 77}],
      "resultate": [
        {"aufgabegrund_id": 0, "klassiert": true, "pferde": [], "pruefungs_nummer": "8",
         "punkte_initial_1": "0", "zeit_initial_1": "70.1", "rang": 1, "reiter_id": 1002,
         "reiter_name": "Named Bea", "reiter_ort": "Thun", "stufe": null},
        {"aufgabegrund_id": 0, "klassiert": false, "pferd_id": 501, "pferd_name": "Alpha",
         "pferde": [{"pferd_id": 501, "pferdename": "Alpha"}, {"pferd_id": 502}],
         "pruefungs_nummer": "8", "punkte_initial_1": "4", "zeit_initial_1": "65.20",
         "rang": 2, "reiter_id": 1001, "reiter_name": "Rider 1001 ", "reiter_ort": "",
         "stufe": 2},
        {"aufgabegrund_id": 27, "klassiert": false, "pferde": [], "pruefungs_nummer": "8",
         "rang": 99, "reiter_id": 1003, "reiter_name": "Rider 1003 ", "reiter_ort": "",
         "stufe": null}],
      "wertung_id": 3}],
    "veranstaltungsbeteiligungen": [
      {"auf_veranstaltung": true, "id": "a2", "person_id": 77, "rolle_id": 2}]})"));
}

TEST(FedClassResults, ClassFacts) {
  RowsShow show = jumping_show();
  show.programme(8, "P", "10", R"({"tabellen": []})");
  show::Class& cls = show.add_class("j", 20, "8");
  // Categories 2 and 3 both belong to programme 8; the first of them, 62, is taken, and it goes
  // before the published category 5.
  cls.programme = 8;
  // An empty list is still sent as [], while an absent one leaves the key out, as the second half
  // of the test shows.
  cls.extra_fields = std::vector<show::ExtraField>{};
  show::ShowState state = show.state();
  state.categories[1] = show::CategoryDef{61, "B", 9, nullptr};
  state.categories[2] = show::CategoryDef{62, "C", 8, nullptr};
  state.categories[3] = show::CategoryDef{63, "D", 8, nullptr};
  const json body = fed_build_results(state, "j", kContext);
  EXPECT_EQ(class_object(body)["kategorie_id"], 62);
  EXPECT_EQ(class_object(body)["weitere_felder"], json::array());
  // With neither a category for the programme nor a published one, kategorie_id is sent as null
  // rather than dropped.
  state.categories.clear();
  state.published_classes.at(20).category_id.reset();
  state.classes.at("j").extra_fields.reset();
  const json plain = fed_build_results(state, "j", kContext);
  EXPECT_TRUE(class_object(plain)["kategorie_id"].is_null());
  EXPECT_FALSE(class_object(plain).contains("weitere_felder"));
  // The starts counted are those of the show's entries.
  state.start_lists.at("j").push_back(show::Start{99, 4, std::nullopt, std::nullopt});
  EXPECT_EQ(class_object(fed_build_results(state, "j", kContext))["anzahl_gemeldete_reiter"], 3);
}

TEST(FedClassResults, Failures) {
  const show::ShowState state = jumping_show().state();
  show::ShowState unpublished = state;
  unpublished.published_classes.clear();
  RowsShow empty = jumping_show();
  // The failure text names the class by its number "9", not by its id "none".
  empty.add_class("none", 20, "9").scoring_table = 3;
  const show::ShowState without_results = empty.state();
  const std::tuple<const show::ShowState*, const char*, const char*> cases[] = {
      {&state, "nope", "unknown class nope"},
      {&unpublished, "j", "no published class"},
      // A class without result lines is not sent as if it had results.
      {&without_results, "none", "class 9: no results to send"},
  };
  for (const auto& [at, class_id, text] : cases) {
    EXPECT_EQ(failure_of([&] { fed_build_results(*at, class_id, kContext); }), text);
  }
}

// Two movements of coefficients 30 and 0.5; 300 points at most.
constexpr std::string_view kDressageProgramme =
    R"({"tabellen": [{"felder": [{"nummer": 1, "koeffizient": 30},)"
    R"( {"nummer": 2, "koeffizient": 0.5}]}]})";

// Dressage class "d" (published 40) judged at E (j2) and C (j1).
RowsShow dressage_show(std::optional<std::uint32_t> team_size = std::nullopt) {
  RowsShow show;
  show.published(40, "3", "CD", team_size);
  show.programme(8, "L4", "300", kDressageProgramme);
  // Four entries, of which the tests mark only some; a rider without a sheet gets no result row.
  for (std::uint64_t id = 1; id <= 4; ++id) show.entry(id, 40);
  show.add_class("d", 40, "3").programme = 8;
  // The judges are added as C, then E, but the upload lists E first, so a test must not count on
  // the order of adding.
  show.judge("d", "j1", "C");
  show.judge("d", "j2", "E");
  return show;
}

TEST(FedClassResults, DressageRiders) {
  RowsShow show = dressage_show();
  // With coefficients 30 and 0.5, j1 gives 7 x 30 + 1 x 0.5 = 210.5, which is 70.17 percent of
  // 300, and j2 gives 213, which is 71.00. Together that is 423.5 of 600, or 70.58.
  show.sheet("d", 1, "j1", {{"1", "7"}, {"2", "1"}});
  show.sheet("d", 1, "j2", {{"1", "7"}, {"2", "6"}});
  show.sheet("d", 2, "j1", {{"1", "7"}, {"2", "6"}});
  show.sheet("d", 2, "j2", {{"1", "6"}, {"2", "0"}});
  // Rider 3 has a sheet from C alone. His 213 there equals rider 2's, so both are first with C and
  // rider 1 is third; no one is second.
  show.sheet("d", 3, "j1", {{"1", "7"}, {"2", "6"}});
  show::ShowState state = show.state();
  // The builder's judges have no person; without these two lines person_id would be 0, as in the
  // team test.
  state.assignments.at("j1").person = 31;
  state.assignments.at("j2").person = 32;
  const json rows = class_object(fed_build_results(state, "d", kContext))["resultate"];
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(text_of(rows[0]), expected(R"({
    "klassiert": true, "pferde": [], "pruefungs_nummer": "3", "rang": 1, "reiter_id": 1001,
    "reiter_name": "Rider 1001 ", "reiter_ort": "", "stufe": null,
    "pro_richter": [
      {"buchstabe": "E", "person_id": 32, "prozent": "71.00", "punkte": 213, "rang": 1},
      {"buchstabe": "C", "person_id": 31, "prozent": "70.17", "punkte": 210.5, "rang": 3}],
    "punkte_prozent": "70.58", "punkte_total": 423.5})"));
  // Equal percentages share the judge's rank.
  EXPECT_EQ(rows[1]["pro_richter"][1]["rang"], 1);
  EXPECT_EQ(rows[2]["pro_richter"][0]["rang"], 1);
}

TEST(FedClassResults, ChildrensProgrammeSplitsTheJudgeInTwoParts) {
  RowsShow show = dressage_show();
  // Replaces programme 8, which class "d" already points to, so the class itself needs no change.
  show.programme(8, "K1", "200",
                 R"({"children": true, "tabellen": [{"felder": [)"
                 R"({"nummer": 1, "koeffizient": 10, "teilnote": "A"},)"
                 R"({"nummer": 2, "koeffizient": 10, "teilnote": "B"}]}]})");
  // Each part is measured against its own 100 points: 8.15 x 10 = 81.5 gives 81.50 percent and 7 x
  // 10 = 70.0 gives 70.00. One judge at C thus fills two lines, the second under the letter E, and
  // the points go as texts here.
  show.sheet("d", 1, "j1", {{"1", "8.15"}, {"2", "7"}});
  show::ShowState state = show.state();
  state.assignments.at("j1").person = 31;
  const json row = class_object(fed_build_results(state, "d", kContext))["resultate"][0];
  EXPECT_EQ(text_of(row["pro_richter"]), expected(R"j([
    {"buchstabe": "C (A)", "person_id": 31, "prozent": "81.50", "punkte": "81.5"},
    {"buchstabe": "E (B)", "person_id": 31, "prozent": "70.00", "punkte": "70.0"}])j"));
}

// The parts are those of the first judge with points.
TEST(FedClassResults, SplitJudgeParts) {
  const json judges = base::json::parse_json_value(R"j([
    {"buchstabe": "E", "person_id": 1, "punkte": 0, "prozent": "0.00"},
    {"buchstabe": "C", "person_id": 2, "punkte": 150, "prozent": "75.00", "rang": 2,
     "prozent_a": "80.00", "punkte_a": "80.0", "punkte_b": "70.0"},
    {"buchstabe": "B", "person_id": 3, "punkte": 140}])j");
  // The A line takes prozent_a and punkte_a. This judge has no prozent_b, so the B line goes
  // without prozent; person and rank are copied to both.
  EXPECT_EQ(text_of(fed_split_judge_parts(judges[1])), expected(R"j([
    {"buchstabe": "C (A)", "person_id": 2, "prozent": "80.00", "punkte": "80.0", "rang": 2},
    {"buchstabe": "E (B)", "person_id": 2, "punkte": "70.0", "rang": 2}])j"));
  // A judge without any fields still gives both lines, holding nothing but their letters.
  EXPECT_EQ(text_of(fed_split_judge_parts(json::object())),
            R"j([{"buchstabe":"C (A)"},{"buchstabe":"E (B)"}])j");
  EXPECT_EQ(fed_judges_with_letter(judges, "C").size(), 1u);
  EXPECT_EQ(fed_judges_with_letter(judges, "X").size(), 0u);
  // With true only the judges at E and B stay, two of the three; with false the list is left as it
  // is.
  EXPECT_EQ(fed_keep_e_b_judges(judges, true).size(), 2u);
  EXPECT_EQ(fed_keep_e_b_judges(judges, false).size(), 3u);
}

TEST(FedClassResults, FreestyleGivesThePartPercentages) {
  RowsShow show = dressage_show();
  // The titles contain a bracket followed by a quote, which would end a plain raw string; hence
  // the j delimiter.
  show.programme(8, "FS", "200",
                 R"({"kuer": true, "tabellen": [)"
                 R"j({"titel_de": "Technik (A)", "felder": [{"nummer": 1, "koeffizient": 10}]},)j"
                 R"j({"titel_de": "Kunst (B)", "felder": [{"nummer": 2, "koeffizient": 10}]}]})j");
  show.sheet("d", 1, "j1", {{"1", "8"}, {"2", "7.456"}});
  const json row = class_object(fed_build_results(show.state(), "d", kContext))["resultate"][0];
  // Both parts are measured against the programme's full 200 points: 80 gives 40.00. The second
  // part's 74.56 would give 37.28; the expected 37.30 is 74.6 of 200, so rounding comes before the
  // percentage.
  EXPECT_EQ(row["punkte_prozent_a"], "40.00");
  EXPECT_EQ(row["punkte_prozent_b"], "37.30");
  // Unlike the children's programme, a freestyle keeps one line per judge, with the plain letter.
  EXPECT_EQ(row["pro_richter"].size(), 1u);
  EXPECT_EQ(row["pro_richter"][0]["buchstabe"], "C");
}

TEST(FedClassResults, ProgrammesChosenByTheRiders) {
  RowsShow show = dressage_show();
  show.programme(8, "AChoix", "300", kDressageProgramme);
  show.programme(9, "L5", "300", kDressageProgramme);
  // The riders' choice, programme 9, decides the category of the row, not the class's programme 8.
  show.entry(1, 40).programme = 9;
  show.entry(2, 40).programme = 9;
  show.sheet("d", 1, "j1", {{"1", "7"}, {"2", "1"}});
  show.sheet("d", 2, "j1", {{"1", "7"}, {"2", "6"}});
  show::ShowState state = show.state();
  // The category is found by its programme 9. Its delivered record goes whole as kategorie_id, an
  // object here and not a number.
  state.categories[4] = show::CategoryDef{44, "L5", 9, json{{"id", 44}, {"code", "L5"}}};
  const json row = class_object(fed_build_results(state, "d", kContext))["resultate"][0];
  EXPECT_EQ(text_of(row["kategorie_id"]), R"({"code":"L5","id":44})");
  EXPECT_EQ(row["kategorie_code"], "L5");
  EXPECT_EQ(row["pro_richter"][0]["prozent"], "71.00");
}

// Team dressage with each member judged by one judge (H, C, M) and the team
// by all five.
TEST(FedClassResults, DressageTeams) {
  RowsShow show = dressage_show(3);
  show.judge("d", "j3", "H");
  show.judge("d", "j4", "M");
  show.judge("d", "j5", "B");
  // Adding class "d" again returns the one from dressage_show, so its programme and judges stay.
  show.add_class("d", 40, "3").options.team_3_2 = true;
  show.team("T1", "Alpha");
  for (std::uint64_t id = 1; id <= 3; ++id) show.entry(id, 40).team = "T1";
  show.starts("d", {1, 2, 3});
  // Each of the five judges gives the team 213 points, 1065 in all.
  for (const char* judge : {"j1", "j2", "j3", "j4", "j5"}) {
    show.team_sheet("d", "T1", judge, {{"1", "7"}, {"2", "6"}});
  }
  show::ShowState state = show.state();
  const json body = fed_build_results(state, "d", kContext);
  const json& cls = class_object(body);
  // Three riders start, but they form one team and count once.
  EXPECT_EQ(cls["anzahl_gestartete_reiter"], 1);
  EXPECT_EQ(cls["anzahl_vollendete_reiter"], 1);
  const json& rows = cls["resultate"];
  ASSERT_EQ(rows.size(), 4u);
  // The team line lists only E and B, yet punkte_total still holds all five judges. A judge's
  // 71.00 is 213 of 300, whereas 69.84 matches 1065 of 1525, that is five times ten times the
  // coefficient sum of 30.5.
  EXPECT_EQ(text_of(rows[0]), expected(R"({
    "klassiert": true, "pferd_id": null, "pruefungs_nummer": "3", "rang": 1, "reiter_id": null,
    "reiter_name": "Alpha", "team_id": "T1", "team_resultat": true,
    "pro_richter": [
      {"buchstabe": "E", "person_id": 0, "prozent": "71.00", "punkte": 213},
      {"buchstabe": "B", "person_id": 0, "prozent": "71.00", "punkte": 213}],
    "punkte_prozent": "69.84", "punkte_total": 1065})"));
  // The member's single judge line comes from the team's sheet, as riders have none of their own
  // here. H, C and M fall to the members in the order of the rows.
  EXPECT_EQ(text_of(rows[1]), expected(R"({
    "pferde": [], "pruefungs_nummer": "3", "reiter_id": 1001, "reiter_name": "Rider 1001 ",
    "reiter_ort": "", "stufe": null, "team_id": "T1", "team_mitglied": true,
    "pro_richter": [{"buchstabe": "H", "person_id": 0, "prozent": "71.00", "punkte": 213}]})"));
  EXPECT_EQ(rows[2]["pro_richter"][0]["buchstabe"], "C");
  EXPECT_EQ(rows[3]["pro_richter"][0]["buchstabe"], "M");

  // Without the option the team keeps all its judges and riders none.
  state.classes.at("d").options.team_3_2 = false;
  const json plain = class_object(fed_build_results(state, "d", kContext))["resultate"];
  EXPECT_EQ(plain[0]["pro_richter"].size(), 5u);
  EXPECT_FALSE(plain[1].contains("pro_richter"));
  // Members carry no rank of their own; only the team line has one.
  EXPECT_FALSE(plain[1].contains("rang"));
}

// Eventing class "E" (published 70) of dressage "Ed", cross "Ex" and
// jumping "Ej".
RowsShow eventing_show() {
  RowsShow show;
  show.published(70, "4", "CC");
  // The movement has no coefficient and counts once, so the mark is measured directly against the
  // 10 points.
  show.programme(1, "CCI1", "10", R"({"tabellen": [{"felder": [{"nummer": 1}]}]})");
  show.table(3, "A", kOneRoundTable);
  for (std::uint64_t id = 1; id <= 2; ++id) show.entry(id, 70);
  show.add_class("E", 70, "4");
  // The order of adding the phases matters: dressage comes first, and its start list is the one
  // counted for the class.
  show.add_phase("E", "Ed", PhaseKind::Dressage).programme = 1;
  show::Class& cross = show.add_phase("E", "Ex", PhaseKind::Cross);
  cross.options.ideal_time = dec("300");
  show.add_phase("E", "Ej", PhaseKind::Jumping).scoring_table = 3;
  show.judge("Ed", "j1", "C");
  show.sheet("Ed", 1, "j1", {{"1", "7.2345"}});
  show.sheet("Ed", 2, "j1", {{"1", "6"}});
  show.jury("Ed", 1, "2");
  show.result("Ex", 1, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "300"}});
  // Entry 2 has a full cross result and is out all the same: the reason decides, not the values.
  // It has no jumping result.
  show.result("Ex", 2, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "300"}}, 27);
  show.result("Ej", 1, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "70"}});
  show.starts("Ed", {1, 2});
  return show;
}

TEST(FedClassResults, EventingPhases) {
  const show::ShowState state = eventing_show().state();
  const json body = fed_build_results(state, "E", kContext);
  // A reference into body, which therefore has to stay alive to the end of the test.
  const json& rows = class_object(body)["resultate"];
  ASSERT_EQ(rows.size(), 2u);
  // 100 less the dressage percentage of 72.30, and the jury's 2 points.
  EXPECT_EQ(rows[0]["punkte_dressur"].dump(), "29.7");
  // The faults were entered as texts and must arrive as numbers; a JSON "4" would not equal 4.
  EXPECT_EQ(rows[0]["strafpunkte_springen_hindernis"], 4);
  EXPECT_EQ(rows[0]["strafpunkte_cross_hindernis"], 0);
  EXPECT_EQ(rows[0]["aufgabegrund_id"], 0);
  // Out of the cross: its reason, whatever the class's own result says.
  EXPECT_EQ(rows[1]["aufgabegrund_id"], 27);
  EXPECT_EQ(rows[1]["rang"], 99);
  EXPECT_EQ(class_object(body)["anzahl_vollendete_reiter"], 1);
  // The starts counted are those of the first phase.
  EXPECT_EQ(class_object(body)["anzahl_gemeldete_reiter"], 2);
}

// Driving class "D" (published 50, "CA") of a marathon "Dm" and cones "Dc",
// added up by rank points.
RowsShow driving_show() {
  RowsShow show;
  show.published(50, "12", "CA").record = {{"fahren_lizenzen", {"FB"}}};
  for (std::uint64_t id = 1; id <= 2; ++id) {
    // The entries' persons are numbered 1000 + id; their licence FB is the one the published
    // record names and the allowed cones time is filed under.
    show.person(1000 + id, "FB");
    show.entry(id, 50);
  }
  // Horse 2 has no use in a driving phase and must be missing from the row's pferde.
  show.entry(1, 50).horses_on_entry = {json{{"pferd_id", 1}, {"einsaetze", {"hindernis"}}},
                                       json{{"pferd_id", 2}, {"einsaetze", json::array()}}};
  show.add_class("D", 50, "12").options.rank_points = true;
  show::DrivingSettings marathon;
  marathon.a_allowed = dec("1200");
  marathon.b_allowed = dec("1800");
  marathon.obstacles = 1;
  show.add_phase("D", "Dm", PhaseKind::Marathon).options.driving = marathon;
  show::DrivingSettings cones;
  cones.allowed = {{"1:FB", dec("200")}};
  show.add_phase("D", "Dc", PhaseKind::Cones).options.driving = cones;
  // Section A takes 37200 - 36000 = 1200 s, exactly the time allowed, and B takes 1790 s of 1800.
  // That leaves the 50 s in the obstacle, worth 12.5 penalties.
  show.result("Dm", 2,
              {{"a_start", "36000"},
               {"a_finish", "37200"},
               {"b_start", "38000"},
               {"b_finish", "39790"},
               {"h1_time", "50"}});
  show.result("Dm", 1, {}, 27);
  // 190 s is within the 200 allowed, so entry 1 has no penalties and wins the cones. Entry 2 is 5
  // s over, worth 2.5, and adds 3 at an obstacle, which makes 5.5.
  show.result("Dc", 1, {{"zeit_1", "190"}});
  show.result("Dc", 2, {{"zeit_1", "205"}, {"hindernis_1", "3"}});
  return show;
}

TEST(FedClassResults, DrivingByRankPoints) {
  show::ShowState state = driving_show().state();
  const json rows = class_object(fed_build_results(state, "D", kContext))["resultate"];
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["reiter_id"], 1002);
  EXPECT_EQ(rows[0]["rang_gelaende"], 1);
  EXPECT_EQ(rows[0]["rang_hindernis"], 2);
  // Rank 1 in the marathon, where the other driver is out, and rank 2 in the cones.
  EXPECT_EQ(rows[0]["rangpunkte_total"], 3);
  // Out of the marathon: no rank there, its reason, and the horse of the
  // driving phases only.
  EXPECT_TRUE(rows[1]["rang_gelaende"].is_null());
  EXPECT_EQ(rows[1]["aufgabegrund_gelaende_id"], 27);
  EXPECT_EQ(rows[1]["aufgabegrund_id"], 27);
  EXPECT_EQ(text_of(rows[1]["pferde"]), R"([{"einsaetze":["hindernis"],"pferd_id":1}])");
  // The two ways of adding up exclude each other: by rank points no penalty total is sent, and by
  // penalties no phase ranks.
  EXPECT_FALSE(rows[1].contains("strafpunkte_total"));

  // By penalties: the phases' values, 0 for a phase without one.
  state.classes.at("D").options.rank_points = false;
  const json penalties = class_object(fed_build_results(state, "D", kContext))["resultate"];
  EXPECT_EQ(penalties[0]["strafpunkte_gelaende"].dump(), "12.5");
  // 12.5 from the marathon and 5.5 from the cones.
  EXPECT_EQ(penalties[0]["strafpunkte_total"], 18);
  EXPECT_EQ(penalties[1]["strafpunkte_gelaende"], 0);
  EXPECT_FALSE(penalties[1].contains("rang_gelaende"));
}

// A driver whose section A took 48:00 against its 36:00 maximum drove the
// whole marathon: the phase goes as eliminated under the show's reason of
// driving, never as the eventing withdrawal that code 27 names in the
// federation's list.
TEST(FedClassResults, ADriverOverTheMaximumGoesAsEliminated) {
  RowsShow show = driving_show();
  // Two reasons share a text and differ in discipline, so a choice by text alone could land on the
  // wrong one. For this "CA" class the eliminated driver must get 17.
  show.reason(17, "ausgeschieden", "CA");
  show.reason(19, "verzichtet", "CA");
  show.reason(27, "verzichtet", "CC");
  // Adding phase "Dm" again returns the existing one. Its driving settings are already filled by
  // driving_show, which the arrow relies on.
  show.add_phase("D", "Dm", PhaseKind::Marathon).options.driving->a_maximum = dec("2160");
  // Replaces the earlier result of entry 1 and with it reason 27. Section A now takes 38880 -
  // 36000 = 2880 s, above the maximum of 2160, and the reason has to come from that alone.
  show.result("Dm", 1, {{"a_start", "36000"}, {"a_finish", "38880"}});
  const json rows = class_object(fed_build_results(show.state(), "D", kContext))["resultate"];
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1]["reiter_id"], 1001);
  EXPECT_TRUE(rows[1]["rang_gelaende"].is_null());
  EXPECT_EQ(rows[1]["aufgabegrund_gelaende_id"], 17);
  EXPECT_EQ(rows[1]["aufgabegrund_id"], 17);
}

// Jumping teams: team rows carry the team's values as numbers.
TEST(FedClassResults, JumpingTeams) {
  RowsShow show;
  show.published(20, "8", "CS", 2);
  show.table(3, "A", kOneRoundTable);
  // A team id made of digits goes out as the number 12, while "T1" in the dressage test stays a
  // text.
  show.team("12", "Alpha");
  for (std::uint64_t id = 11; id <= 13; ++id) show.entry(id, 20);
  show.entry(11, 20).team = "12";
  show.entry(12, 20).team = "12";
  show.add_class("t", 20, "8").scoring_table = 3;
  show.result("t", 11, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "60.10"}});
  show.result("t", 12, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "61"}});
  // Entry 13 belongs to no team. It is clear and the fastest, but gets no row and is not counted.
  show.result("t", 13, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "59"}});
  const json body = fed_build_results(show.state(), "t", kContext);
  const json& rows = class_object(body)["resultate"];
  ASSERT_EQ(rows.size(), 3u);
  // The members' values added up: 0 + 4 = 4 faults and 60.10 + 61 = 121.1 seconds.
  EXPECT_EQ(text_of(rows[0]), expected(R"({
    "klassiert": true, "pferd_id": null, "pruefungs_nummer": "8", "rang": 1,
    "reiter_id": null, "reiter_name": "Alpha", "team_id": 12, "team_resultat": true,
    "punkte_initial_1": 4, "zeit_initial_1": 121.1})"));
  // Members carry their own values as texts, places as recorded.
  EXPECT_EQ(rows[1]["zeit_initial_1"], "60.10");
  EXPECT_EQ(rows[1]["team_id"], 12);
  EXPECT_EQ(rows[1]["team_mitglied"], true);
  // The team lines are counted, not their members.
  EXPECT_EQ(class_object(body)["anzahl_gestartete_reiter"], 1);
}

}  // namespace uploads_class_results_test
}  // namespace corvano::fedapi
