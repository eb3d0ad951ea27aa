// The result rows of a written Veltra file: rows of entries and teams with
// their ids, links and ranks set by hand, the details by discipline and
// driving phase, the judges' penalty checks, the time forms, and the driving
// settings of the phase rows.

#include <gtest/gtest.h>

#include <algorithm>

#include "corvano/base/json_value.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"
#include "corvano/veltra/values.hpp"

namespace corvano::veltra {
namespace export_results_test {

using base::Decimal;
using nlohmann::json;

// Unwraps the parse result without a check of its own, so literals given here must be plain
// decimals. Digits matter: the tests pass "65.50", "4.0" and "2.00" on purpose, because some
// outputs keep trailing zeros and others drop them.
Decimal d(const char* text) {
  return base::parse_decimal_plain(text).value();
}

// Comparing as text is stricter than comparing JSON values: it pins the whole key set and the form
// of numbers. nlohmann's == treats 1 and 1.0 as equal, while their texts differ.
std::string text(const json& value) {
  return base::json::json_value_to_text(value);
}

show::Start start(std::uint64_t entry, std::uint32_t order) {
  show::Start s;
  s.entry = entry;
  s.order = order;
  return s;
}

// Event 9001 with one published jumping class 5 and the class "12" holding
// entry 345 (team "17") at start.
show::ShowState event_show() {
  // The tests copy and bend this state. The discipline sits on published class 5, so changing it
  // there turns class "12", and phases copied from it, into a dressage or driving class.
  show::ShowState state;
  state.event = show::Event{};
  state.event->id = 9001;
  state.published_classes[5].id = 5;
  state.published_classes[5].discipline = "CS";
  show::Class cls;
  cls.id = "12";
  cls.published = 5;
  cls.number = "12";
  cls.date = "2024-06-14";
  state.classes["12"] = cls;
  // Start orders follow from the ids: 345 gets 1 and 346 gets 2.
  for (std::uint64_t id : {345u, 346u}) {
    state.entries[id].id = id;
    state.entries[id].published = 5;
    state.start_lists["12"].push_back(start(id, static_cast<std::uint32_t>(id - 344)));
  }
  // Entry 346 stays without team and stage, which is what the null checks for its row rely on.
  state.entries[345].team = "17";
  state.entries[345].stage = 2;
  return state;
}

// Stores the record under class and entry, replacing an earlier one for the same pair. `out`
// reaches the rows as "aufgabe" in the details: 3 gives "aufgabe":3, and leaving it out gives 0
// unless a value of that name takes its place.
void set_result(show::ShowState& state, const std::string& cls, std::uint64_t entry,
                std::map<std::string, Decimal> values, std::optional<std::uint32_t> out = {}) {
  state.results[show::ResultKey{cls, entry}] = show::ResultRecord{out, std::move(values)};
}

// The competitor is part of the key, so an entry and a team of the same class hold separate ranks.
void rank_by_hand(show::ShowState& state, const std::string& cls, show::Competitor competitor,
                  std::uint32_t rank) {
  state.ranks[show::RankKey{cls, std::move(competitor)}] = show::HandRank{rank, "set by hand"};
}

// An entry competitor carries a number and a team competitor a text. In the rows a team id made of
// digits becomes a number ("17" gives 17), while "A" stays text.
show::Competitor entry_competitor(std::uint64_t id) {
  return show::Competitor{show::Competitor::Entry{id}};
}
show::Competitor team_competitor(std::string id) {
  return show::Competitor{show::Competitor::Team{std::move(id)}};
}

// Runs the whole export rather than the row builder, so row order, the selection of starts and the
// merging of duplicates are tested too. The rows of all classes come back in one list.
json results(const show::ShowState& state) {
  return build_veltra_export(state, false, std::nullopt)["resultate"];
}

TEST(VeltraResultRows, OneRowPerStartWithSomethingToReport) {
  show::ShowState state = event_show();
  set_result(state, "12", 345, {{"zeit", d("125.5")}, {"aufgabe", d("1")}});
  // Entry 346 has a result in another class only.
  set_result(state, "other", 346, {{"zeit", d("1")}});
  // Listed twice, the entry still gets one row.
  state.start_lists["12"].push_back(start(345, 3));
  // Two entries and three starts shrink to one row: the second start of 345 is a duplicate, and
  // the result of 346 belongs to a class whose start list does not name it.
  const json rows = results(state);
  ASSERT_EQ(rows.size(), 1u) << text(rows);
  const json& row = rows[0];
  EXPECT_EQ(row["id"], "9001_r_12_345");
  EXPECT_EQ(row["starter_id"], "9001_s_12_345");
  EXPECT_EQ(row["pruefung_id"], "12");
  EXPECT_EQ(row["veranstaltung_id"], 9001);
  EXPECT_EQ(row["typ"], "springen");
  EXPECT_EQ(row["equipe_id"], 17);
  EXPECT_EQ(row["stufe"], 2);
  EXPECT_EQ(row["nennung"]["id"], 345);
  // Values as texts; a value named like a fixed key replaces it.
  EXPECT_EQ(text(row["details"]), R"({"aufgabe":"1","zeit":"125.5"})");
  // No scoring table: the class cannot be ranked, so no rank is written; a
  // jumping class has no penalty checks.
  for (const char* key : {"rang", "klassiert", "customRang", "strafpunkte", "zwischenpruefung_id"})
    EXPECT_FALSE(row.contains(key)) << key;
}

TEST(VeltraResultRows, RankSetByHandAloneGivesARow) {
  show::ShowState state = event_show();
  // Entry 345 has neither result nor rank here, so the one row must be that of 346. With no result
  // record the details still carry "aufgabe":0.
  rank_by_hand(state, "12", entry_competitor(346), 4);
  const json rows = results(state);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["customRang"], 4);
  EXPECT_EQ(text(rows[0]["details"]), R"({"aufgabe":0})");
  EXPECT_TRUE(rows[0]["equipe_id"].is_null());
  EXPECT_TRUE(rows[0]["stufe"].is_null());
}

TEST(VeltraResultRows, OnlyFederationJudgesSheetsCount) {
  show::ShowState state = event_show();
  state.published_classes[5].discipline = "CD";
  // The role decides whether a judge's sheets count: "DRI" does and "co-x" does not. The sheets
  // refer to a judge by the assignment's id.
  for (const auto& [id, role] : {std::pair{"J1", "DRI"}, std::pair{"J2", "co-x"}}) {
    show::Assignment judge;
    judge.id = id;
    judge.class_id = "12";
    judge.role = role;
    state.assignments[id] = judge;
  }
  show::JudgeSheet local;
  local.total = d("70");
  state.sheets[show::SheetKey{"12", 345, "J2"}] = local;
  // The sheet of J2 is the one thing recorded for entry 345, and as it does not count, the entry
  // has nothing to report and gets no row.
  EXPECT_TRUE(results(state).empty());

  show::JudgeSheet sheet;
  // Marks without a total are written as an object of numbers under the judge's id. A sheet with a
  // total gives a bare number there instead, as the sheet checks below show.
  sheet.marks = {{"1", d("7")}, {"2", d("6.5")}};
  sheet.penalty_points = {d("2")};
  state.sheets[show::SheetKey{"12", 346, "J1"}] = sheet;
  const json rows = results(state);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["typ"], "dressur");
  EXPECT_EQ(text(rows[0]["details"]), R"({"J1":{"1":7,"2":6.5},"aufgabe":0})");
  // No programme: every penalty is unmatched under table index 0.
  EXPECT_EQ(text(rows[0]["strafpunkte"]), R"({"J1":{"0":[{"checked":true,"strafpunkte":2}]}})");
}

TEST(VeltraResultRows, PhaseOfADrivingClass) {
  show::ShowState state = event_show();
  state.published_classes[5].discipline = "CA";
  // Parent and phase must name each other: the parent lists "12b" in its phases, and the phase
  // carries the parent's id "12" with its kind.
  state.classes["12"].phases = {"12b"};
  show::Class phase = state.classes["12"];
  phase.id = "12b";
  // The copy took over the parent's phase list, which would make the phase list itself as its own
  // phase.
  phase.phases.clear();
  phase.phase = show::Phase{"12", show::PhaseKind::Marathon};
  phase.date = "2024-01-20";
  state.classes["12b"] = phase;
  state.start_lists["12b"] = state.start_lists["12"];
  // Obstacle numbers count from 1 in the values and from 0 in the row: h1 becomes hindernis_0 and
  // h12 becomes hindernis_11. h0 and h13 fall outside 1 to 12 and are dropped. a_start is seconds
  // after local midnight: 36000 is 10:00, in January one hour ahead of UTC, hence 09:00Z on the
  // phase's date.
  set_result(state, "12b", 345,
             {{"a_start", d("36000")},
              {"a_penalties", d("12.00")},
              {"h1_time", d("95.5")},
              {"h12_penalties", d("20")},
              {"h13_time", d("1")},
              {"h0_time", d("1")}});
  set_result(state, "12b", 346, {}, 3);
  const json rows = results(state);
  // Selects by id prefix, so the checks do not depend on rows written for the parent class.
  std::vector<json> phase_rows;
  for (const json& row : rows)
    if (row["id"].get<std::string>().starts_with("9001_r_12b_")) phase_rows.push_back(row);
  ASSERT_EQ(phase_rows.size(), 2u) << text(rows);
  const json& row = phase_rows[0];
  EXPECT_EQ(row["id"], "9001_r_12b_345");
  // The row points to the parent as its class and to the phase as its part, while its own id and
  // the starter's id are built from the phase.
  EXPECT_EQ(row["pruefung_id"], "12");
  EXPECT_EQ(row["zwischenpruefung_id"], "12b");
  EXPECT_EQ(row["starter_id"], "9001_s_12b_345");
  EXPECT_EQ(row["typ"], "gelaende");
  EXPECT_EQ(text(row["details"]),
            R"({"aufgabe":0,"phase_a":{"punkte":12,"startzeit":"2024-01-20T09:00:00.000Z"},)"
            R"("phase_b":{"hindernis_0":{"zeit":95.5},"hindernis_11":{"punkte":20}}})");
  // Without values both marathon parts are still written, as empty objects, next to the reason
  // code 3.
  EXPECT_EQ(text(phase_rows[1]["details"]), R"({"aufgabe":3,"phase_a":{},"phase_b":{}})");
}

TEST(VeltraResultRows, DetailsOfEachDrivingPhaseAndOfCrossCountry) {
  struct Case {
    show::PhaseKind kind;
    std::map<std::string, Decimal> values;
    const char* details;
  };
  // Values are renamed or dropped by phase kind. Cones split by the suffix _1 or _2, so a plain
  // "zeit" is lost. Derby writes "zeit" as gefahrene_zeit, and a stored value already named
  // gefahrene_zeit does not win: 80 stands, not 1. Cross-country turns times into minutes and
  // seconds, 125.5 = 2 * 60 + 5.5 giving "02:05.5", but keeps other values as text, such as "4.0".
  // Jumping keeps the seconds as text.
  const Case cases[] = {
      {show::PhaseKind::Cones,
       {{"zeit_1", d("61.2")}, {"hindernis_2", d("5")}},
       R"({"aufgabe":0,"umgang1":{"zeit":61.2},"umgang2":{"hindernis_fehler":5}})"},
      {show::PhaseKind::Cones, {{"zeit", d("1")}}, R"({"aufgabe":0})"},
      {show::PhaseKind::Derby,
       {{"zeit", d("80")}, {"gefahrene_zeit", d("1")}, {"uebrige", d("2.50")}},
       R"({"aufgabe":0,"gefahrene_zeit":80,"strafsekunden_uebrige":2.5})"},
      {show::PhaseKind::Open,
       {{"sekunden", d("3")}, {"punkte", d("4")}, {"zeit", d("9")}},
       R"({"aufgabe":0,"punkte":4,"sekunden":3})"},
      {show::PhaseKind::Multitest, {{"punkte", d("4")}}, R"({"aufgabe":0})"},
      {show::PhaseKind::Cross,
       {{"zeit", d("125.5")}, {"zeit_1", d("65.00")}, {"strafpunkte", d("4.0")}},
       R"({"aufgabe":0,"strafpunkte":"4.0","zeit":"02:05.5","zeit_1":"01:05"})"},
      {show::PhaseKind::Jumping, {{"zeit", d("125.5")}}, R"({"aufgabe":0,"zeit":"125.5"})"},
  };
  // The published discipline stays "CS" in every case, so the differing details come from the
  // phase kind alone.
  for (const Case& c : cases) {
    show::ShowState state = event_show();
    state.classes["12"].phases = {"12x"};
    show::Class phase = state.classes["12"];
    phase.id = "12x";
    phase.phases.clear();
    phase.phase = show::Phase{"12", c.kind};
    state.classes["12x"] = phase;
    state.start_lists["12x"] = {start(345, 1)};
    set_result(state, "12x", 345, c.values);
    const json rows = results(state);
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [](const json& r) { return r["id"] == "9001_r_12x_345"; });
    // Must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(row, rows.end()) << text(rows);
    EXPECT_EQ(text((*row)["details"]), c.details) << static_cast<int>(c.kind);
  }
}

TEST(VeltraResultRows, TeamRows) {
  show::ShowState state = event_show();
  // Set in the order B, A and expected as A, B: the order of setting does not show in the rows.
  // Neither team is set up or has a start, so a rank by hand is enough for a team row, here with
  // empty details.
  rank_by_hand(state, "12", team_competitor("B"), 3);
  rank_by_hand(state, "12", team_competitor("A"), 2);
  const json rows = results(state);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(text(rows[0]), R"({"customRang":2,"details":{},"equipe_id":"A","id":"9001_t_12_A",)"
                           R"("pruefung_id":"12","typ":"springen","veranstaltung_id":9001})");
  EXPECT_EQ(rows[1]["id"], "9001_t_12_B");

  // A dressage class: team 17 of the start list with the team sheets of two
  // federation judges and a rank set by hand, all in one row.
  state = event_show();
  state.published_classes[5].discipline = "CD";
  // Puts both entries of the start list in team 17, as entry 345 already belongs to it.
  state.entries[346].team = "17";
  state.teams["17"] = show::Team{"17", 5, "Team", std::nullopt};
  state.classes["12"].teams = {"17"};
  for (const char* id : {"J1", "J2"}) {
    show::Assignment judge;
    judge.id = id;
    judge.class_id = "12";
    judge.role = "DRI";
    state.assignments[id] = judge;
    show::JudgeSheet sheet;
    sheet.total = d("140");
    // Team sheets have their own map, keyed by class, team and judge, apart from the sheets of
    // single entries.
    state.team_sheets[show::TeamSheetKey{"12", "17", id}] = sheet;
  }
  rank_by_hand(state, "12", team_competitor("17"), 1);
  // Team 9 has nothing but this rank. It must get a second row of its own and not disturb the
  // merged row of team 17.
  rank_by_hand(state, "12", team_competitor("9"), 5);
  const json dressage = results(state);
  ASSERT_EQ(dressage.size(), 2u) << text(dressage);
  const json& team = dressage[0];
  EXPECT_EQ(team["id"], "9001_t_12_17");
  EXPECT_EQ(team["typ"], "dressur");
  EXPECT_EQ(team["anzahlResultate"], 2);
  EXPECT_EQ(team["customRang"], 1);
  EXPECT_EQ(team["equipe_id"], 17);
  EXPECT_EQ(team["equipe"]["id"], 17);
  EXPECT_EQ(team["equipe"]["reihenfolge"], 1);
  EXPECT_TRUE(team["gesamttotal"].is_null());
  EXPECT_EQ(text(team["total"]), "{}");
  // A sheet with a total is written as that number. The judges also appear under strafpunkte with
  // empty objects, as their sheets hold no penalties.
  EXPECT_EQ(text(team["details"]), R"({"J1":140,"J2":140,"aufgabe":0})");
  EXPECT_EQ(text(team["strafpunkte"]), R"({"J1":{},"J2":{}})");
  EXPECT_EQ(dressage[1]["typ"], "dressur");
  EXPECT_EQ(dressage[1]["equipe_id"], 9);
}

TEST(VeltraSheetChecks, MatchesPenaltiesToTheFields) {
  // Equal amounts match across notations, and one penalty marks one field. The single 2 points
  // marks the first field, so the equal "2.0" stays unmarked; 0.50 percent marks the 0.5 field.
  // The 1 percent finds no field and is added under "1", the index after the last table.
  const PenaltyTables one = {
      {json{{"strafpunkte", 2}}, json{{"strafpunkte", "2.0"}}, json{{"strafprozente", 0.5}}}};
  show::JudgeSheet sheet;
  sheet.penalty_points = {d("2")};
  sheet.penalty_percent = {d("0.50"), d("1")};
  json details = json::object();
  EXPECT_EQ(text(build_veltra_sheet_checks({{"J", &sheet}}, one, details)),
            R"({"J":{"0":[{"checked":true,"strafpunkte":2},{"strafpunkte":"2.0"},)"
            R"({"checked":true,"strafprozente":0.5}],"1":[{"checked":true,"strafprozente":1}]}})");
  // The call also fills the details it is handed. A sheet with neither marks nor total still
  // leaves an empty object for its judge.
  EXPECT_EQ(text(details), R"({"J":{}})");

  struct Case {
    json field;
    bool excluded;
    bool checked;
  };
  // The sheet holds one penalty of 2.00 points. Without exclusion a field is marked when its
  // points equal that; the 5 percent beside it does not hinder the match. On an excluded sheet the
  // field is marked whatever it contains, be it unreadable text, zeros or null.
  const Case cases[] = {
      {{{"strafpunkte", 2}, {"strafprozente", 5}}, false, true},  // by its points alone
      {{{"strafpunkte", "abc"}}, false, false},
      {{{"strafpunkte", "abc"}}, true, true},
      {{{"strafpunkte", 0}, {"strafprozente", 0}}, true, true},
      {json::object(), false, false},
      {nullptr, true, true},
  };
  for (const Case& c : cases) {
    show::JudgeSheet s;
    s.penalty_points = {d("2.00")};
    s.excluded = c.excluded;
    s.total = d("68.5");
    json row_details = json::object();
    const json checks = build_veltra_sheet_checks({{"J", &s}}, {{c.field}}, row_details);
    // Comparing with true lets a missing "checked" and a false one count alike as unmarked.
    EXPECT_EQ(member(checks["J"]["0"][0], "checked") == json(true), c.checked) << c.field.dump();
    EXPECT_EQ(row_details["J"], 68.5);
  }

  // A penalty matches only the first field over both tables; each judge
  // starts again from the unmarked fields.
  const PenaltyTables two = {{json{{"strafpunkte", 2}}}, {json{{"strafpunkte", 2}}}};
  json both = json::object();
  const json checks = build_veltra_sheet_checks({{"A", &sheet}, {"B", &sheet}}, two, both);
  EXPECT_EQ(checks["A"], checks["B"]);
  EXPECT_EQ(text(checks["A"]["1"]), R"([{"strafpunkte":2}])");
}

TEST(VeltraSheetChecks, PenaltyTablesOfTheProgramme) {
  show::ShowState state;
  show::Class cls;
  cls.programme = 3;
  // Tables are picked by the layout "strafpunkte", so the "noten" table is skipped and does not
  // use up an index. The last table has no fields but stays as an empty one, giving two tables of
  // sizes 1 and 0.
  state.programmes[3].definition =
      R"({"tabellen":[{"layout":"strafpunkte","felder":[{"strafpunkte":2}]},)"
      R"({"layout":"noten","felder":[1]},{"layout":"strafpunkte"}]})";
  const PenaltyTables tables = class_penalty_tables(state, cls);
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_EQ(tables[0].size(), 1u);
  EXPECT_TRUE(tables[1].empty());
  // Text that is no JSON, a "tabellen" that is no array and a top level that is no object all give
  // no tables instead of an error.
  for (const char* definition : {"not json", R"({"tabellen":{}})", "[]"}) {
    state.programmes[3].definition = definition;
    EXPECT_TRUE(class_penalty_tables(state, cls).empty()) << definition;
  }
}

TEST(VeltraResultTimes, SwissLocalTimeAsUtc) {
  struct Case {
    const char* date;
    const char* seconds;
    const char* utc;
  };
  // Seconds count from local midnight, at UTC+1 in winter and UTC+2 in summer. 1800 on 14 June is
  // 00:30, so UTC falls on the day before. Switzerland had no summer time in 1980, so July of that
  // year stays at UTC+1. Half milliseconds round to the even one: 0.5 gives 0 and 1.5 gives 2. A
  // time after the date is ignored, and a missing day counts as the first.
  const Case cases[] = {
      {"2024-01-20", "36000", "2024-01-20T09:00:00.000Z"},
      {"2024-06-14", "37800.5", "2024-06-14T08:30:00.500Z"},
      {"2024-06-14", "1800", "2024-06-13T22:30:00.000Z"},
      // The last Sundays of March and October change at 02:00 local time.
      {"2024-03-31", "5400", "2024-03-31T00:30:00.000Z"},
      {"2024-03-31", "10800", "2024-03-31T01:00:00.000Z"},
      {"2024-10-27", "5400", "2024-10-26T23:30:00.000Z"},
      {"2024-10-27", "10800", "2024-10-27T02:00:00.000Z"},
      {"2025-01-01", "900", "2024-12-31T23:15:00.000Z"},
      {"1980-07-01", "36000", "1980-07-01T09:00:00.000Z"},
      {"2024-06-14T10:00", "36000.0005", "2024-06-14T08:00:00.000Z"},
      {"2024-06-14", "36000.0015", "2024-06-14T08:00:00.002Z"},
      {"2024-06", "36000", "2024-06-01T08:00:00.000Z"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(swiss_time_to_utc_text(c.date, d(c.seconds)), c.utc) << c.date << " " << c.seconds;
}

TEST(VeltraResultTimes, MinutesAndSeconds) {
  // Minutes do not roll over into hours: 3725 = 62 * 60 + 5 gives "62:05". A fraction keeps its
  // digits, as in "01:05.50", but one of zeros is dropped. The sign goes before the padded
  // minutes, so it survives when the minutes are zero.
  const std::pair<const char*, const char*> cases[] = {
      {"125.5", "02:05.5"}, {"65.50", "01:05.50"}, {"65", "01:05"},      {"65.00", "01:05"},
      {"3725", "62:05"},    {"0.25", "00:00.25"},  {"-0.5", "-00:00.5"}, {"-65.5", "-01:05.5"},
  };
  for (const auto& [seconds, expected] : cases)
    EXPECT_EQ(minutes_seconds_text(d(seconds)), expected) << seconds;
}

// An eventing class A of two cross-country phases, A1 and A2, ranked by
// penalty points: entry 7 finishes both, entry 8 is eliminated in A1.
TEST(VeltraOverallRows, PhasesSideBySide) {
  show::ShowState state = event_show();
  state.published_classes[7].id = 7;
  state.published_classes[7].discipline = "CC";
  show::Class parent;
  parent.id = "A";
  parent.published = 7;
  // No class "gone" is set up; the overall rows must pass over such an id and still take in A2
  // after it.
  parent.phases = {"A1", "gone", "A2"};
  state.classes["A"] = parent;
  for (const char* id : {"A1", "A2"}) {
    show::Class phase = parent;
    phase.id = id;
    phase.phases.clear();
    phase.phase = show::Phase{"A", show::PhaseKind::Cross};
    // The ideal time is what the time results are measured against: entry 7 needs 120 seconds in
    // A1 and 121 in A2, so the deviations are 0 and 1.
    phase.options.ideal_time = d("120");
    state.classes[id] = phase;
  }
  for (std::uint64_t id : {7u, 8u}) {
    state.entries[id].id = id;
    state.entries[id].published = 7;
  }
  state.start_lists["A2"] = {start(7, 1)};
  state.start_lists["A1"] = {start(8, 1)};
  // Entry 7 has a result in A1 but a start in A2 alone. The overall row still counts that result,
  // while the phase rows follow the start lists, so the export at the end has no "9001_r_A1_7".
  set_result(state, "A1", 7, {{"strafpunkte_initial_1", d("41.5")}, {"zeit_initial_1", d("120")}});
  set_result(state, "A2", 7, {{"strafpunkte_initial_1", d("12")}, {"zeit_initial_1", d("121")}});
  set_result(state, "A1", 8, {}, 4);
  rank_by_hand(state, "A", entry_competitor(7), 2);

  const std::vector<json> rows = build_veltra_overall_rows(state, state.classes["A"], 9001);
  ASSERT_EQ(rows.size(), 2u);
  const json& finished = rows[0];
  EXPECT_EQ(finished["id"], "9001_g_A_7");
  EXPECT_EQ(finished["typ"], "gesamt");
  EXPECT_EQ(finished["duplikat"], false);
  EXPECT_EQ(finished["pruefung_id"], "A");
  // Both phases share the code "cross": the later one's values stand, both
  // count in the sum.
  EXPECT_EQ(text(finished["strafpunkte"]), R"({"cross":12})");
  // 41.5 from A1 plus 12 from A2. The sum cannot be recomputed from the object above, where the
  // second "cross" has replaced the first.
  EXPECT_EQ(finished["strafpunkte_total"], 53.5);
  EXPECT_EQ(text(finished["rangpunkte"]), R"({"cross":0})");
  EXPECT_EQ(finished["rangpunkte_total"], 0);
  EXPECT_EQ(text(finished["punkte"]), R"({"cross":0})");
  EXPECT_EQ(finished["punkte_total"], 0);
  // The deviation of A2, 121 - 120 = 1, which replaced the 0 of A1 under the same code.
  EXPECT_EQ(text(finished["abweichungen"]), R"({"cross":1})");
  EXPECT_EQ(text(finished["details"]), R"({"aufgabe":0})");
  // Entry 7 starts only in A2.
  EXPECT_EQ(finished["starter_id"], "9001_s_A2_7");
  EXPECT_EQ(finished["customRang"], 2);
  EXPECT_TRUE(finished.contains("rang"));
  EXPECT_TRUE(finished.contains("klassiert"));

  const json& out = rows[1];
  EXPECT_EQ(out["id"], "9001_g_A_8");
  EXPECT_EQ(text(out["aufgaben"]), R"({"cross":4})");
  // The reason for going out in one phase becomes the reason for the whole class.
  EXPECT_EQ(text(out["details"]), R"({"aufgabe":4})");
  EXPECT_EQ(out["starter_id"], "9001_s_A1_8");
  EXPECT_FALSE(out.contains("customRang"));

  // The export writes them in the class's block, before the phases' rows.
  std::vector<std::string> ids;
  for (const json& row : results(state)) ids.push_back(row["id"]);
  EXPECT_EQ(ids,
            (std::vector<std::string>{"9001_g_A_7", "9001_g_A_8", "9001_r_A1_8", "9001_r_A2_7"}));
}

// A phase "12b" of the driving class "12" with the settings given.
json phase_row_of(show::PhaseKind kind, const show::DrivingSettings& driving) {
  show::ShowState state = event_show();
  state.published_classes[5].discipline = "CA";
  state.classes["12"].phases = {"12a", "12b"};
  show::Class phase = state.classes["12"];
  phase.id = "12b";
  phase.phase = show::Phase{"12", kind};
  phase.options.driving = driving;
  return class_row(state, phase, {}, 9001);
}

TEST(VeltraPhaseRows, MarathonTimeLimits) {
  // Times are written as hours, minutes and seconds without padding, and fractions are cut: 600.5
  // gives "0:10:0". With no maximum set for phase A, its 30 minutes are derived from the allowed
  // 25, whereas phase B takes the maximum given. Unset obstacles and factor fall back to "5" and
  // 1.0.
  show::DrivingSettings driving;
  driving.a_allowed = d("1500");
  driving.b_allowed = d("600.5");
  driving.b_maximum = d("1500");
  const json row = phase_row_of(show::PhaseKind::Marathon, driving);
  EXPECT_EQ(text(row["phase_a"]), R"({"erlaubte_zeit":"0:25:0","max_zeit":"0:30:0"})");
  EXPECT_EQ(
      text(row["phase_b"]),
      R"({"anzahl_hindernisse":"5","erlaubte_zeit":"0:10:0","faktor":1.0,"max_zeit":"0:25:0"})");
  EXPECT_EQ(row["customBuchstaben"], "CRSPV");
  EXPECT_EQ(row["sorter"], 1);
  EXPECT_EQ(row["code"], "ge");

  driving.factor = d("1");
  driving.transfer = d("2.50");
  // A negative time is written as zero, not with a sign.
  driving.a_minimum = d("-30");
  driving.obstacles = 8;
  const json more = phase_row_of(show::PhaseKind::Marathon, driving);
  EXPECT_EQ(more["phase_b"]["faktor"], 1);
  // The type is checked as well because 1 and 1.0 compare equal: a factor that was set comes out
  // as an integer, the default as a float.
  EXPECT_TRUE(more["phase_b"]["faktor"].is_number_integer());
  EXPECT_EQ(more["phase_b"]["ueberfuehrungszeit"], "2.5");
  EXPECT_EQ(more["phase_b"]["anzahl_hindernisse"], "8");
  EXPECT_EQ(more["phase_a"]["min_zeit"], "0:0:0");
}

TEST(VeltraPhaseRows, ConesRoundsAndScoring) {
  show::DrivingSettings driving;
  // Keys are round and letter. "12:A" must not slip into round 1, so the part before the colon has
  // to match in full.
  driving.allowed = {{"1:A", d("60")}, {"1:B", d("45.5")}, {"2:A", d("70")}, {"12:A", d("1")}};
  driving.maximum = {{"1:B", d("80")}, {"2:C", d("90")}};
  driving.bonus = {{"single", d("2.0")}};
  const json row = phase_row_of(show::PhaseKind::Cones, driving);
  // Without a maximum the allowed time is doubled, 60 giving 120; B has its own 80, which wins
  // over twice 45.5. In round 2, C has a maximum but no allowed time and is written with the
  // maximum alone.
  EXPECT_EQ(text(row["umgang1"]),
            R"({"erlaubte_zeit_A":60,"erlaubte_zeit_B":45.5,"max_zeit_A":120,"max_zeit_B":80})");
  EXPECT_EQ(text(row["umgang2"]), R"({"erlaubte_zeit_A":70,"max_zeit_A":140,"max_zeit_C":90})");
  EXPECT_EQ(row["wertung_id"], 1);
  EXPECT_EQ(row["mitInternationalerWertung"], false);
  EXPECT_EQ(text(row["bonus"]), R"({"single":2})");

  struct Case {
    std::optional<show::ConesKind> cones;
    std::optional<std::uint32_t> rounds;
    int id;
  };
  // The id depends on kind and rounds together. With kind b, two rounds give 6 and unset rounds
  // give 5; with no kind, two rounds give 2, and neither set gave 1 above.
  const Case cases[] = {{std::nullopt, 2, 2},
                        {show::ConesKind::b, 2, 6},
                        {show::ConesKind::b, std::nullopt, 5},
                        {show::ConesKind::junior_cup, 1, 7}};
  for (const Case& c : cases) {
    show::DrivingSettings settings;
    settings.cones = c.cones;
    settings.rounds = c.rounds;
    const json cones = phase_row_of(show::PhaseKind::Cones, settings);
    EXPECT_EQ(cones["wertung_id"], c.id);
    EXPECT_FALSE(cones.contains("umgang1"));
    EXPECT_FALSE(cones.contains("bonus"));
  }
}

TEST(VeltraPhaseRows, DerbyOpenMultitestAndOtherPhases) {
  show::DrivingSettings driving;
  // These three calls run on untouched settings and pin the defaults, so they must come before the
  // assignments below.
  EXPECT_TRUE(phase_row_of(show::PhaseKind::Derby, driving)["zeitfaktor"].is_number_float());
  EXPECT_EQ(phase_row_of(show::PhaseKind::Multitest, driving)["multitest_typ"], "B4");
  EXPECT_EQ(phase_row_of(show::PhaseKind::Open, driving)["wertung_id"], 1);
  driving.open = show::OpenKind::penalty_points;
  driving.time_factor = d("1.5");
  driving.multitest = "A2";
  EXPECT_EQ(phase_row_of(show::PhaseKind::Open, driving)["wertung_id"], 3);
  EXPECT_EQ(phase_row_of(show::PhaseKind::Derby, driving)["zeitfaktor"], 1.5);
  EXPECT_EQ(phase_row_of(show::PhaseKind::Multitest, driving)["multitest_typ"], "A2");
  // The settings are still filled in, yet a dressage phase writes none of the driving keys: the
  // phase kind decides, not the presence of values.
  const json dressage = phase_row_of(show::PhaseKind::Dressage, driving);
  for (const char* key : {"phase_a", "umgang1", "zeitfaktor", "multitest_typ", "bonus"})
    EXPECT_FALSE(dressage.contains(key)) << key;
  EXPECT_EQ(dressage["customBuchstaben"], "CRSPV");
}

}  // namespace export_results_test
}  // namespace corvano::veltra
