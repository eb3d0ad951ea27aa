// The intermediate results upload of a phase: its head, the parent class, and
// the rider lines, or the team and member lines of a cones phase.

#include <gtest/gtest.h>

#include "../../show/tests/support/rows_show.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "corvano/show/class_rows.hpp"
#include "uploads_support.hpp"

namespace corvano::fedapi {
namespace uploads_intermediate_results_test {

using nlohmann::json;
using show::PhaseKind;
using show::testing_support::dec;
using show::testing_support::failure_of;
using show::testing_support::kOneRoundTable;
using show::testing_support::RowsShow;
using uploads_support::expected;
using uploads_support::kContext;
using uploads_support::text_of;

// Eventing class "E" (published 70, "4") with dressage "Ed" judged at C and
// E, cross "Ex" against an ideal time of 300 and jumping "Ej".
RowsShow eventing_show() {
  RowsShow show;
  show::PublishedClass& published = show.published(70, "4", "CC");
  published.discipline_id = 3;
  published.category_id = 12;
  show.programme(1, "CCI1", "10",
                 R"({"titel_de": "Prüfung 1", "tabellen": [{"felder": [{"nummer": 1}]}]})");
  show.table(3, "A", kOneRoundTable);
  // The entries get the riders 1001 to 1003 by default, which is how the persons below and the
  // expected "reiter_id" values match them.
  for (std::uint64_t id = 1; id <= 3; ++id) show.entry(id, 70);
  show::Person& rider = show.person(1001);
  rider.first_name = "Anna";
  rider.last_name = "Muster";
  rider.town = "Bern";
  // Entry 2 carries its rider's name and town itself, and the upload must use these. Entry 1 has
  // none, so its line takes "Muster Anna" and "Bern" from the person.
  show.entry(2, 70).rider_on_entry = show::RiderOnEntry{"Bea", "Named", "Thun", ""};
  show.entry(1, 70).horses_on_entry = {json{{"pferd_id", 5}, {"pferdename", "Alpha"}}};
  show::Class& parent = show.add_class("E", 70, "4");
  // The parent's name, date and extra fields go into "pruefung", while those of the phase go into
  // "kopf". The two dates differ so that a mix-up would show.
  parent.name = "Eventing";
  parent.date = "2025-05-17";
  parent.extra_fields = std::vector<show::ExtraField>{{"Sponsor", "Acme"}};
  show::Class& dressage = show.add_phase("E", "Ed", PhaseKind::Dressage);
  dressage.programme = 1;
  dressage.date = "2025-05-16";
  dressage.time_text = "08:00";
  dressage.position = 2;
  show::Class& cross = show.add_phase("E", "Ex", PhaseKind::Cross);
  // Entry 1 matches the ideal time exactly. Entry 2 is 54.2 seconds below it, and its expected
  // total stays at the 20 penalties entered.
  cross.options.ideal_time = dec("300");
  cross.options.ideal_time_penalties = true;
  show::Class& jumping = show.add_phase("E", "Ej", PhaseKind::Jumping);
  jumping.scoring_table = 3;
  jumping.scoring_text = "A";
  show.judge("Ed", "j1", "C");
  show.judge("Ed", "j2", "E");
  // The two judges are averaged: (7 + 7.5) / 2 = 7.25 gives 72.50%, and (6.5 + 7) / 2 = 6.75 gives
  // 67.50%. Entry 3 has no sheet here and no line in the upload of this phase.
  show.sheet("Ed", 1, "j1", {{"1", "7"}});
  show.sheet("Ed", 1, "j2", {{"1", "7.5"}});
  show.sheet("Ed", 2, "j1", {{"1", "6.5"}});
  show.sheet("Ed", 2, "j2", {{"1", "7"}});
  show.result("Ex", 1, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "300"}});
  show.result("Ex", 2, {{"strafpunkte_initial_1", "20"}, {"zeit_initial_1", "245.8"}});
  // The texts cut digits off rather than round: 72.356 is sent as "72.35", and the 245.8 seconds
  // of the cross as "4:05". The penalties "4.00" lose their zeros in the jumping text.
  show.result("Ej", 1, {{"strafpunkte_initial_1", "4.00"}, {"zeit_initial_1", "72.356"}});
  // A time of 0 is left out of the text, which is then just "0".
  show.result("Ej", 2, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "0"}});
  // Having only a reason still gives entry 3 a line, with rank 99 and an empty text.
  show.result("Ej", 3, {}, 27);
  return show;
}

TEST(FedIntermediateResults, ADressagePhase) {
  const show::ShowState state = eventing_show().state();
  // "name" follows from the kind of phase, and "programm_name" is the programme's German title,
  // not its short name "CCI1". The details are keyed by the judges' letters, not by their ids j1
  // and j2.
  EXPECT_EQ(text_of(fed_build_intermediate_results(state, "Ed", kContext)), expected(R"({
    "access_key": "key", "veltra_key": "day", "veltra_version": "v1",
    "kopf": {"code": "cd", "datum": "2025-05-16T00:00:00.000Z", "name": "Dressur",
             "position": 2, "programm_name": "Prüfung 1", "uhrzeit": "08:00",
             "veltra_zwischenpruefung_id": "Ed", "wertung_id": null, "wertung_text": null},
    "pruefung": {"ausschreibung_pruefung_id": 70, "bezeichnung": "Eventing",
                 "datum": "2025-05-17T00:00:00.000Z", "disziplin_id": 3, "kategorie_id": 12,
                 "nummer": "4", "weitere_felder": [{"key": "Sponsor", "value": "Acme"}]},
    "zeilen": [
      {"position": 1, "rang": 1, "reiter_id": 1001, "cache_reiter_name": "Muster Anna",
       "cache_reiter_ort": "Bern", "pferde": [{"pferd_id": 5, "pferdename": "Alpha"}],
       "resultat_details": {"C": 7, "E": 7.5}, "resultat_layout": "72.50%"},
      {"position": 2, "rang": 2, "reiter_id": 1002, "cache_reiter_name": "Named Bea",
       "cache_reiter_ort": "Thun", "pferde": [],
       "resultat_details": {"C": 6.5, "E": 7}, "resultat_layout": "67.50%"}]})"));
}

TEST(FedIntermediateResults, ResultTextsByPhase) {
  const show::ShowState state = eventing_show().state();
  const auto texts = [&](const char* phase) {
    std::vector<std::string> out;
    // The body needs a name of its own: a loop directly over a member of the returned temporary
    // would, before C++23, read it after its destruction.
    const json body = fed_build_intermediate_results(state, phase, kContext);
    for (const json& line : body["zeilen"]) {
      out.push_back(std::to_string(line["reiter_id"].get<std::uint64_t>()) + " " +
                    line["rang"].dump() + " " + line["resultat_layout"].get<std::string>());
    }
    return out;
  };
  using Texts = std::vector<std::string>;
  EXPECT_EQ(texts("Ex"), (Texts{"1001 1 P: 0.00, T: 5:00", "1002 2 P: 20.00, T: 4:05"}));
  EXPECT_EQ(texts("Ej"), (Texts{"1002 1 0", "1001 2 4 / 72.35", "1003 99 "}));
  // Declared as a value and not a reference, so the head is copied out of the temporary body. A
  // jumping phase fills "wertung_id" and "wertung_text" and leaves the programme name empty, the
  // reverse of the dressage head above.
  const json head = fed_build_intermediate_results(state, "Ej", kContext)["kopf"];
  EXPECT_EQ(text_of(head), expected(R"({"code": "cs", "datum": "T00:00:00.000Z",
    "name": "Springen", "position": null, "programm_name": "", "uhrzeit": "",
    "veltra_zwischenpruefung_id": "Ej", "wertung_id": 3, "wertung_text": "A"})"));
  // A rider known neither on the entry nor as a person: a single blank.
  show::ShowState unnamed = state;
  unnamed.persons.erase(1003);
  EXPECT_EQ(
      fed_build_intermediate_results(unnamed, "Ej", kContext)["zeilen"][2]["cache_reiter_name"],
      " ");
}

// A multitest sheet without a mark for every item has no total: its rider
// is not sent on the items marked so far, its empty items counted as 0.
TEST(FedIntermediateResults, AMultitestSheetWithoutItsTotalIsNotSent) {
  RowsShow show;
  show.published(60, "5", "CA");
  show.entry(1, 60);
  show.entry(2, 60);
  show.add_class("D", 60, "5");
  show.add_phase("D", "m", PhaseKind::Multitest);
  show.judge("m", "k1", "C");
  show::JudgeSheet complete;
  // Marks for the items "1" to "18" make the sheet complete. The lacking sheet is a copy with the
  // last one removed, so the two riders differ in that single mark.
  for (int item = 1; item <= 18; ++item) complete.marks.emplace(std::to_string(item), dec("7"));
  show::JudgeSheet lacking = complete;
  lacking.marks.erase("18");
  show.change(show::JudgeSheetEntered{"m", 1, "k1", lacking});
  show.change(show::JudgeSheetEntered{"m", 2, "k1", complete});
  const json body = fed_build_intermediate_results(show.state(), "m", kContext);
  ASSERT_EQ(body["zeilen"].size(), 1u) << body.dump();
  EXPECT_EQ(body["zeilen"][0]["reiter_id"], show.state().entries.at(2).rider);
  EXPECT_EQ(body["zeilen"][0]["resultat_layout"], "P: 154.00");
  EXPECT_EQ(body["zeilen"][0]["rang"], 1);
}

TEST(FedIntermediateResults, Failures) {
  show::ShowState state = eventing_show().state();
  state.published_classes.erase(70);
  // Here the parent class is gone while its phase "Ed" and published class 70 remain, whereas the
  // state above keeps both classes and loses the published one. Each thus reaches a different
  // check.
  const show::ShowState orphan = [] {
    show::ShowState orphaned = eventing_show().state();
    orphaned.classes.erase("E");
    return orphaned;
  }();
  const show::ShowState whole = eventing_show().state();
  const std::tuple<const show::ShowState*, const char*, const char*> cases[] = {
      {&whole, "nope", "unknown class nope"},
      {&whole, "E", "not a phase"},
      {&orphan, "Ed", "the phase's class is gone"},
      {&state, "Ed", "no published class"},
  };
  for (const auto& [at, class_id, text] : cases) {
    EXPECT_EQ(failure_of([&] { fed_build_intermediate_results(*at, class_id, kContext); }), text);
  }
}

// A body without result lines is refused rather than recorded as sent.
TEST(FedIntermediateResults, NothingToSendIsRefused) {
  RowsShow show = eventing_show();
  // The new phase has no results at all. Its number "4" names it in the failure text, while a
  // phase without a number, such as "Ed" further down, is named by its id.
  show.add_phase("E", "Ep", PhaseKind::Presentation).number = "4";
  EXPECT_EQ(failure_of([&] { fed_build_intermediate_results(show.state(), "Ep", kContext); }),
            "class 4 (Presentation): no results to send");

  // A dressage phase ranked by teams: the federation takes team lines of
  // cones phases only.
  RowsShow teams = eventing_show();
  // The teams set on the entries and the team's own sheet are needed along with this for a ranking
  // with team rows.
  teams.published(70, "4", "CC", 2).discipline_id = 3;
  teams.team("T1", "Alpha");
  teams.entry(1, 70).team = "T1";
  teams.entry(2, 70).team = "T1";
  teams.starts("Ed", {1, 2});
  teams.team_sheet("Ed", "T1", "j1", {{"1", "7"}});
  const show::ShowState state = teams.state();
  // Guards the point of the test: if the ranking gave rider rows, the refusal below would not be
  // about team lines.
  ASSERT_TRUE(show::rank_class_results(state, "Ed").rows.front().team);
  EXPECT_EQ(failure_of([&] { fed_build_intermediate_results(state, "Ed", kContext); }),
            "class Ed (Dressage): no results to send");
}

// Team driving class "D" (published 50) ranked in its cones phase "Dc" of two
// rounds: team T1 of entries 1 and 2, team T2 of entry 3.
RowsShow cones_team_show() {
  RowsShow show;
  show.published(50, "12", "CA", 2).record = {{"fahren_lizenzen", {"FB"}}};
  for (std::uint64_t id = 1; id <= 3; ++id) {
    show.person(1000 + id, "FB");
    show.entry(id, 50);
  }
  show.team("T1", "Alpha");
  // One team id is made of digits and one is not. The upload must send "12" as the number 12 and
  // "T1" as text.
  show.team("12", "Beta");
  show.entry(1, 50).team = "T1";
  show.entry(2, 50).team = "T1";
  show.entry(3, 50).team = "12";
  // Each horse lists the parts it is used in. In the cones phase horse 1 with "hindernis" is sent,
  // and horse 2 with "dressur" alone is left out.
  show.entry(1, 50).horses_on_entry = {json{{"pferd_id", 1}, {"einsaetze", {"hindernis"}}},
                                       json{{"pferd_id", 2}, {"einsaetze", {"dressur"}}}};
  show.add_class("D", 50, "12");
  show::DrivingSettings cones;
  cones.rounds = 2;
  // The allowed time is looked up by round and licence, so the keys must match the licence "FB"
  // that the persons get above. The times entered below stay under 100, leaving the knocked-down
  // cones as the one source of penalties.
  cones.allowed = {{"1:FB", dec("100")}, {"2:FB", dec("100")}};
  show.add_phase("D", "Dc", PhaseKind::Cones).options.driving = cones;
  // Team T1 has three rounds: 4 penalties in 60 seconds, 0 in 58 and 4 in 61. Two tie on
  // penalties, so the longer time decides and the 61 is struck, leaving 4 + 0 = 4. Team 12 has a
  // single round, which counts with 0 and wins.
  show.result("Dc", 1, {{"zeit_1", "60"}, {"hindernis_1", "4"}, {"zeit_2", "58"}});
  show.result("Dc", 2, {{"zeit_1", "61"}, {"hindernis_1", "4"}});
  show.result("Dc", 3, {{"zeit_1", "70"}});
  show.starts("Dc", {1, 2, 3});
  return show;
}

// Team lines with their members; the worst of a team's rounds (most
// penalties, then the longest time) is struck through and not counted.
TEST(FedIntermediateResults, ConesTeams) {
  const show::ShowState state = cones_team_show().state();
  const json body = fed_build_intermediate_results(state, "Dc", kContext);
  EXPECT_EQ(body["kopf"]["code"], "hi");
  EXPECT_EQ(body["kopf"]["name"], "Kegelfahren");
  // A team line comes first, with a null rider and an empty text for its details. Its members
  // follow and repeat the team's position and rank, not ranks of their own. Rider 1002 shows "P:
  // 0.00" because the struck round was the only one ridden, and has no entry for a second round.
  EXPECT_EQ(text_of(body["zeilen"]), expected(R"([
    {"position": 1, "rang": 1, "reiter_id": null, "cache_reiter_name": "Beta",
     "cache_reiter_ort": "", "pferde": [], "resultat_details": "", "resultat_layout": "P: 0.00",
     "team_id": 12, "team_resultat": true},
    {"position": 1, "rang": 1, "reiter_id": 1003, "cache_reiter_name": "Rider 1003 ",
     "cache_reiter_ort": "", "pferde": [], "resultat_details": {"Umgang 1": "0.00 70.00"},
     "resultat_layout": "P: 0.00", "team_id": 12, "team_mitglied": true},
    {"position": 2, "rang": 2, "reiter_id": null, "cache_reiter_name": "Alpha",
     "cache_reiter_ort": "", "pferde": [], "resultat_details": "", "resultat_layout": "P: 4.00",
     "team_id": "T1", "team_resultat": true},
    {"position": 2, "rang": 2, "reiter_id": 1001, "cache_reiter_name": "Rider 1001 ",
     "cache_reiter_ort": "", "pferde": [{"pferd_id": 1, "einsaetze": ["hindernis"]}],
     "resultat_details": {"Umgang 1": "4.00 60.00", "Umgang 2": "0.00 58.00"},
     "resultat_layout": "P: 4.00", "team_id": "T1", "team_mitglied": true},
    {"position": 2, "rang": 2, "reiter_id": 1002, "cache_reiter_name": "Rider 1002 ",
     "cache_reiter_ort": "", "pferde": [], "resultat_details": {"Umgang 1": "<s>4.00 61.00</s>"},
     "resultat_layout": "P: 0.00", "team_id": "T1", "team_mitglied": true}])"));
}

}  // namespace uploads_intermediate_results_test
}  // namespace corvano::fedapi
