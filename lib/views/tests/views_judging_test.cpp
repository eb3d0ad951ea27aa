// The judging views: programmes read from their definitions, the judges'
// sheets of rider and team classes, multitest marks and result tables, built
// from small replayed shows.

#include <gtest/gtest.h>

#include "corvano/show/class_rows.hpp"
#include "corvano/views/judging_views.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace judging_test {

using nlohmann::json;
using show::testing_support::values_of;
using testing::column;
using testing::dec;
using testing::expect_keys;
using testing::failure_of;
using testing::RowsShow;
using testing::value_of;
using Column = std::vector<json>;

// The programmes built here have id 7 and a maximum of 290, which is where "id" and "max_points"
// of the first expected view come from; the definition text holds neither. A missing view becomes
// JSON null, so one type serves both outcomes.
json programme_json(std::string_view definition, std::string name = "L2") {
  const show::ProgrammeDef programme{7, std::move(name), dec("290"), std::string(definition),
                                     std::nullopt};
  const auto view = programme_view_from_definition(programme);
  return view ? value_of(*view) : json(nullptr);
}

TEST(ViewsJudging, ProgrammeViewOfADefinition) {
  struct Case {
    std::string_view definition;
    const char* name;
    const char* expected;  // keys of the view, or null for no view
  };
  // There is no view when the definition does not parse, is not an object or has "tabellen" that
  // is not an array. Smaller gaps do not cost the view: "felder": 3 gives a section without
  // movements, penalty points of 0 become null and "1,5" is read as 1.5. For the kind, "kuer" goes
  // before "children" and that before the name "JP2"; the flags must be JSON booleans, so "true"
  // and 1 have no effect.
  const Case cases[] = {
      {R"({"tabellen": []})", "L2",
       R"({"id": 7, "name": "L2", "max_points": "290", "sections": [], "penalties": [],
           "kind": "standard", "title_de": "", "title_fr": "", "title_it": ""})"},
      {"{", "L2", "null"},
      {R"({"tabellen": {}})", "L2", "null"},
      {"[1]", "L2", "null"},
      // The lessons without marks are left out; both penalty tables add to one list.
      {R"({"tabellen": [{"layout": "lektionen_ohne_noten", "felder": [{"nummer": 1}]},
           {"layout": "strafpunkte", "felder": [{"strafpunkte": 2}]},
           {"titel_fr": "Reprise", "felder": 3},
           {"layout": "strafpunkte", "felder": [{"strafpunkte": 0, "strafprozente": "1,5"}]}]})",
       "L2",
       R"({"sections": [{"title_de": "", "title_fr": "Reprise", "title_it": "", "movements": []}],
           "penalties": [
             {"de": "", "fr": "", "it": "", "cost_de": "", "cost_fr": "", "cost_it": "",
              "points": "2", "percent": null},
             {"de": "", "fr": "", "it": "", "cost_de": "", "cost_fr": "", "cost_it": "",
              "points": null, "percent": "1.5"}]})"},
      // Numbers as they stand; a coefficient of none, zero or a word is 1.
      {R"({"tabellen": [{"felder": [{"nummer": 1, "koeffizient": 0},
           {"nummer": 2, "koeffizient": "0"}, {"nummer": "3a", "koeffizient": "viel"},
           {"nummer": 4}, {"nummer": 2.5, "koeffizient": "2,5"}, {"thema": 5}]}]})",
       "L2",
       R"({"sections": [{"title_de": "", "title_fr": "", "title_it": "", "movements": [
           {"number": "1", "de": "", "fr": "", "it": "", "coefficient": "1"},
           {"number": "2", "de": "", "fr": "", "it": "", "coefficient": "1"},
           {"number": "3a", "de": "", "fr": "", "it": "", "coefficient": "1"},
           {"number": "4", "de": "", "fr": "", "it": "", "coefficient": "1"},
           {"number": "2.5", "de": "", "fr": "", "it": "", "coefficient": "2.5"},
           {"number": "", "de": "", "fr": "", "it": "", "coefficient": "1"}]}]})"},
      // Descriptions joined, blank items left out, German standing in for Italian.
      {R"({"titel_de": " Prüfung ", "titel_fr": "Épreuve", "tabellen": [
           {"titel_de": "Teil", "titel_it": " Parte ", "felder": [{"nummer": 1, "thema": [
             {"position_de": "A", "thema_de": "Trab", "thema_fr": "Trot"},
             {"thema_de": "Schritt"}, {"position_de": " ", "thema_de": " "}]}]},
           {"layout": "strafpunkte", "felder": [{"beschreibung_de": "Fehler",
             "beschreibung_it": "  ", "strafe_de": "2 Punkte", "strafe_it": " 2 punti"}]}]})",
       "L2",
       R"({"title_de": " Prüfung ", "title_fr": "Épreuve", "title_it": "Prüfung",
           "sections": [{"title_de": "Teil", "title_fr": "", "title_it": "Parte", "movements": [
             {"number": "1", "de": "A Trab · Schritt", "fr": "Trot", "it": "A Trab · Schritt",
              "coefficient": "1"}]}],
           "penalties": [{"de": "Fehler", "fr": "", "it": "Fehler", "cost_de": "2 Punkte",
             "cost_fr": "", "cost_it": "2 punti", "points": null, "percent": null}]})"},
      {R"({"kuer": true, "children": true, "tabellen": []})", "L2", R"({"kind": "freestyle"})"},
      {R"({"children": true, "tabellen": []})", "JP2", R"({"kind": "children"})"},
      {R"({"tabellen": []})", "JP2", R"({"kind": "joint"})"},
      {R"({"kuer": "true", "children": 1, "tabellen": []})", "L2", R"({"kind": "standard"})"},
  };
  for (const Case& c : cases) {
    const json view = programme_json(c.definition, c.name);
    // The expected text is parsed here just to tell null from an object. For an object,
    // expect_keys looks at the listed keys alone, which is why the rows about the kind can name a
    // single key.
    if (json::parse(c.expected).is_null()) {
      EXPECT_EQ(view, nullptr) << c.definition;
    } else {
      expect_keys(view, c.expected, c.definition);
    }
  }
}

// Either value may be absent. A row with neither is an elimination, and sheet_penalty_positions
// picks it for an excluded sheet.
PenaltyView penalty(std::optional<std::string_view> points,
                    std::optional<std::string_view> percent) {
  PenaltyView row;
  if (points) row.points = dec(*points);
  if (percent) row.percent = dec(*percent);
  return row;
}

show::JudgeSheet penalised_sheet(std::vector<std::string_view> points,
                                 std::vector<std::string_view> percent, bool excluded) {
  show::JudgeSheet sheet;
  for (std::string_view value : points) sheet.penalty_points.push_back(dec(value));
  for (std::string_view value : percent) sheet.penalty_percent.push_back(dec(value));
  sheet.excluded = excluded;
  return sheet;
}

TEST(ViewsJudging, SheetPenaltyPositions) {
  // 2 points twice, 1 %, 2 points and 1 % together, and an elimination.
  const std::vector<PenaltyView> rows = {penalty("2", {}), penalty("2.0", {}), penalty({}, "1"),
                                         penalty("2", "1"), penalty({}, {})};
  struct Case {
    std::vector<std::string_view> points;
    std::vector<std::string_view> percent;
    bool excluded;
    std::vector<std::uint32_t> positions;
  };
  // Each value takes the first row of the same amount that is not yet taken, compared as a number:
  // 2.00 equals 2.0. Of four penalties of 2 points, three take rows 0, 1 and 3 and the fourth
  // finds none left; a 5 matches no row. One penalty of 2 points and one of 1 % take rows 0 and 2
  // and not the combined row 3, and the exclusion adds row 4.
  const Case cases[] = {
      {{"2", "2"}, {}, false, {0, 1}},
      {{"2"}, {}, false, {0}},
      {{"2.00", "2", "2", "2"}, {}, false, {0, 1, 3}},
      {{"5"}, {}, false, {}},
      {{}, {"1", "1"}, false, {2, 3}},
      {{"2"}, {"1"}, true, {0, 2, 4}},
      {{}, {}, true, {4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sheet_penalty_positions(penalised_sheet(c.points, c.percent, c.excluded), rows),
              c.positions)
        << c.points.size() << " " << c.percent.size() << " " << c.excluded;
  }
  // Here the penalties outnumber the rows, and below there are no rows at all. What finds no row
  // leaves no position and raises no error, and that goes for the exclusion too.
  EXPECT_EQ(sheet_penalty_positions(penalised_sheet({"2", "2"}, {}, false), {penalty("2", {})}),
            (std::vector<std::uint32_t>{0}));
  EXPECT_EQ(sheet_penalty_positions(penalised_sheet({"2"}, {}, true), {}),
            (std::vector<std::uint32_t>{}));
}

// Movements 1 (coefficient 1) and 2 (coefficient 21), 290 points at most;
// penalty rows of 2 points, 2 points and an elimination.
constexpr std::string_view kProgramme =
    R"({"titel_de": "Prüfung L", "tabellen": [
         {"felder": [{"nummer": 1}, {"nummer": 2, "koeffizient": 21}]},
         {"layout": "strafpunkte", "felder": [{"strafpunkte": 2}, {"strafpunkte": 2},
           {"beschreibung_de": "Ausschluss"}]}]})";

// Dressage class "d" (published 40, "CD") on programme 8, judged at C (j1)
// and E (j2); entries 1 to 4, of which 1 to 3 start.
RowsShow dressage_show(std::optional<std::uint32_t> team_size = std::nullopt) {
  RowsShow show;
  show.published(40, "3", "CD", team_size);
  show.programme(8, "L4", "290", kProgramme);
  for (std::uint64_t id = 1; id <= 4; ++id) show.entry(id, 40);
  show.add_class("d", 40, "3").programme = 8;
  show.judge("d", "j1", "C");
  show.judge("d", "j2", "E");
  // Only code 1, recorded for the class's own "CD", is expected among the reasons of the sheets
  // view; 2 and 3 are there to be left out. A code left out can still stand on a result: the team
  // class below has 3 as its "out".
  show.reason(1, "ausgeschieden", "CD");
  show.reason(2, "andere", "CS");
  show.reason(3, "verzichtet");
  return show;
}

void enter_sheet(RowsShow& show, std::uint64_t entry, const std::string& judge,
                 show::testing_support::Values marks, std::vector<std::string_view> points = {},
                 bool excluded = false, std::optional<std::string_view> total = {}) {
  // Marks and total are added to the penalised sheet, which is then moved into the change and must
  // not be used after that. A total is stored when one is given; otherwise the view's "entered" is
  // null.
  show::JudgeSheet sheet = penalised_sheet(std::move(points), {}, excluded);
  sheet.marks = values_of(marks);
  if (total) sheet.total = dec(*total);
  show.change(show::JudgeSheetEntered{"d", entry, judge, std::move(sheet)});
}

void set_aside(RowsShow& show, std::uint32_t slot, show::testing_support::Values marks,
               std::string_view total) {
  show::JudgeSheet sheet;
  sheet.marks = values_of(marks);
  sheet.total = dec(total);
  // The sheet goes to a slot beside the riders, without an entry or a judge, and so by SheetSet
  // and not by JudgeSheetEntered. The view lists it under "aside".
  show.change(show::SheetSet{"d", show::SheetPlace{show::SheetPlace::Aside{slot}}, sheet});
}

TEST(ViewsJudging, SheetsOfADressageClass) {
  RowsShow show = dressage_show();
  show.starts("d", {1, 2, 3});
  // Both movements are marked, so the sheet is complete: 1 × 1 + 10 × 21 = 211, and 211 of 290 is
  // 72.76 %. Judge j2 leaves out movement 2 and has an incomplete sheet, yet the rider still gets
  // a rank and a percentage.
  enter_sheet(show, 1, "j1", {{"1", "1"}, {"2", "10"}});
  enter_sheet(show, 1, "j2", {{"1", "5"}});
  enter_sheet(show, 2, "j1", {{"1", "5"}, {"2", "5"}}, {"2", "2"});
  // The penalty of 2 points takes row 0 and the exclusion row 2. Joined with rows 0 and 1 from
  // judge j1, the rider has 0, 1 and 2. The typed 120 comes back as "entered".
  enter_sheet(show, 2, "j2", {{"1", "5"}, {"2", "6"}}, {"2"}, true, "120");
  show.result("d", 3, {}, 1);
  // The mark keys are ordered as numbers and not as text: 1, 2, +4, 10, 20 and 30 give the first
  // six values 3, 2, 5, 1, 6 and 7. The key "3a" is no number and is the one missing from the six,
  // though the count of marks still says 7.
  set_aside(
      show, 2,
      {{"10", "1"}, {"2", "2"}, {"1", "3"}, {"3a", "4"}, {"+4", "5"}, {"20", "6"}, {"30", "7"}},
      "70");
  const json view = value_of(build_sheets_view(show.state(), "d"));

  expect_keys(view, R"({"totals_per_judge": false, "teams": false, "driving": false,
      "judges": [{"assignment": "j2", "letter": "E", "name": "#0"},
                 {"assignment": "j1", "letter": "C", "name": "#0"}],
      "reasons": [{"code": 1, "name": "ausgeschieden"}],
      "aside": [{"slot": 2, "marks": 7, "first": ["3", "2", "5", "1", "6", "7"], "total": "70"}]})");
  EXPECT_EQ(view.at("class").at("id"), "d");
  // The programmes are keyed by id, written as text, and a programme is listed once however many
  // riders ride it.
  ASSERT_EQ(view.at("programmes").size(), 1u);
  EXPECT_EQ(view.at("programmes").at("8").at("penalties").size(), 3u);

  const json& riders = view.at("riders");
  ASSERT_EQ(riders.size(), 3u);
  EXPECT_EQ(column(riders, "entry"), (Column{1, 2, 3}));
  // expect_keys overlooks extra keys, so this count is what shows the two team keys to be absent
  // and not merely null. A key added to the line changes the number.
  EXPECT_EQ(riders[0].size(), 15u);  // no "team" and no "judge_riders"
  expect_keys(riders[0], R"({"position": 1, "start_number": null, "rider": "Rider 1001",
      "horse": "H1", "not_starting": false, "programme": 8, "penalties": [], "out": null,
      "part_a": null, "part_b": null})");
  expect_keys(riders[0].at("sheets").at("j1"), R"({"marks": {"1": "1", "2": "10"},
      "penalties": [], "complete": true, "total": "211", "percent": "72.76", "entered": null})");
  EXPECT_EQ(riders[0].at("sheets").at("j2").at("complete"), false);
  EXPECT_NE(riders[0].at("rank"), nullptr);
  EXPECT_NE(riders[0].at("percentage"), nullptr);

  // The two judges' penalty rows, each position once.
  EXPECT_EQ(riders[1].at("sheets").at("j1").at("penalties"), json::parse("[0, 1]"));
  EXPECT_EQ(riders[1].at("sheets").at("j2").at("penalties"), json::parse("[0, 2]"));
  EXPECT_EQ(riders[1].at("penalties"), json::parse("[0, 1, 2]"));
  EXPECT_EQ(riders[1].at("sheets").at("j2").at("entered"), "120");

  // Entry 3 has a result with reason 1 but no sheet, and its sheets are an empty object instead of
  // null. Entry 4 is not on the start list and has no line at all.
  EXPECT_EQ(riders[2].at("sheets"), json::object());
  EXPECT_EQ(riders[2].at("out"), 1);
}

TEST(ViewsJudging, SheetsCompleteByTypedTotalsOrWithoutPercentAtZeroMaximum) {
  RowsShow show = dressage_show();
  show.starts("d", {1});
  // Stores the programme again with a maximum of 0 points. A percentage would have to divide by
  // that, so both sheets answer null; whether they are complete does not depend on it.
  show.programme(8, "L4", "0", kProgramme);
  show.add_class("d", 40, "3").options.totals_per_judge = true;
  // With totals per judge, the typed total and not the marks makes a sheet complete: j1 has one
  // mark of two and the total 150 and is complete, while j2 has both marks but no total and is
  // not.
  enter_sheet(show, 1, "j1", {{"1", "7"}}, {}, false, "150");
  enter_sheet(show, 1, "j2", {{"1", "7"}, {"2", "7"}});
  const json view = value_of(build_sheets_view(show.state(), "d"));
  EXPECT_EQ(view.at("totals_per_judge"), true);
  const json& sheets = view.at("riders")[0].at("sheets");
  EXPECT_EQ(sheets.at("j1").at("complete"), true);
  EXPECT_EQ(sheets.at("j2").at("complete"), false);
  EXPECT_EQ(sheets.at("j1").at("percent"), nullptr);
  EXPECT_EQ(sheets.at("j2").at("percent"), nullptr);
}

TEST(ViewsJudging, SheetsOfAClassWithoutStarters) {
  RowsShow show = dressage_show();
  set_aside(show, 1, {{"1", "6"}}, "6");
  const json view = value_of(build_sheets_view(show.state(), "d"));
  EXPECT_EQ(view.at("riders"), json::array());
  // Programmes are gathered from the riders, so without starters there are none, although the
  // class itself has programme 8. Judges, reasons and the sheets set aside belong to the class and
  // remain.
  EXPECT_EQ(view.at("programmes"), json::object());
  EXPECT_EQ(view.at("judges").size(), 2u);
  EXPECT_EQ(view.at("reasons").size(), 1u);
  EXPECT_EQ(view.at("aside").size(), 1u);
}

TEST(ViewsJudging, SheetsOfProgrammesChosenByTheRiders) {
  RowsShow show = dressage_show();
  // Programme 8, stored again under another name, no longer stands for all riders: entries 1 and 2
  // bring 9, entry 3 brings 10, and entry 4 brings none and gets null instead of 8. The definition
  // of 10 cannot be parsed, so 10 is named on its line but has no view, and 9 is the one programme
  // listed.
  show.programme(8, "AChoix", "290", kProgramme);
  show.programme(9, "L5", "290", kProgramme);
  show.programme(10, "L6", "290", "{");
  show.entry(1, 40).programme = 9;
  show.entry(2, 40).programme = 9;
  show.entry(3, 40).programme = 10;
  show.starts("d", {1, 2, 3, 4});
  enter_sheet(show, 3, "j1", {{"1", "7"}, {"2", "7"}});
  const json view = value_of(build_sheets_view(show.state(), "d"));
  EXPECT_EQ(column(view.at("riders"), "programme"), (Column{9, 9, 10, nullptr}));
  ASSERT_EQ(view.at("programmes").size(), 1u);
  EXPECT_EQ(view.at("programmes").at("9").at("name"), "L5");
  // Without a programme view a sheet is never complete and has no percent.
  const json& sheet = view.at("riders")[2].at("sheets").at("j1");
  EXPECT_EQ(sheet.at("complete"), false);
  EXPECT_EQ(sheet.at("percent"), nullptr);
}

TEST(ViewsJudging, SheetsOfATeamClass) {
  RowsShow show = dressage_show(2);
  show.add_class("d", 40, "3").options.team_3_2 = true;
  show.judge("d", "j3", "H");
  show.team("T1", "Alpha");
  show.team("T2", "Beta");
  show.entry(1, 40).team = "T1";
  show.entry(2, 40).team = "T1";
  show.entry(3, 40).team = "T2";
  show.entry(3, 40).status = show::EntryStatus::NotStarting;
  show.starts("d", {1, 2, 3});
  // The sheet for T1 has both movements and is complete. The one for T2 has movement 1 alone and
  // is not.
  show.team_sheet("d", "T1", "j1", {{"1", "7"}, {"2", "7"}});
  show.team_sheet("d", "T2", "j3", {{"1", "8"}});
  show.team_result("d", "T2", {}, 3);
  // Slot 1 is filled, yet the view of a team class answers with an empty "aside".
  set_aside(show, 1, {{"1", "6"}}, "6");
  const json view = value_of(build_sheets_view(show.state(), "d"));

  expect_keys(view, R"({"teams": true, "totals_per_judge": false, "driving": false,
                        "aside": []})");
  EXPECT_EQ(column(view.at("judges"), "assignment"), (Column{"j3", "j1", "j2"}));
  ASSERT_EQ(view.at("programmes").size(), 1u);
  const json& riders = view.at("riders");
  ASSERT_EQ(riders.size(), 2u);
  // The line stands for a whole team: its entry is 0, the team's name takes the rider's place and
  // the names of its riders are joined in the horse's. Riders are paired with judges in turn, the
  // first with j3 at H, the second with j1 at C, and j2 at E is left without one.
  expect_keys(riders[0], R"({"entry": 0, "position": 1, "rider": "Alpha", "team": "T1",
      "horse": "Rider 1001 · Rider 1002", "not_starting": false, "programme": 8, "out": null,
      "judge_riders": {"j3": "Rider 1001", "j1": "Rider 1002"}})");
  expect_keys(riders[0].at("sheets").at("j1"),
              R"({"complete": true, "entered": null, "penalties": []})");
  // The one rider of T2 does not start, which makes the whole team not starting, but the rider is
  // still paired with j3.
  expect_keys(riders[1], R"({"position": 2, "rider": "Beta", "not_starting": true, "out": 3,
                             "judge_riders": {"j3": "Rider 1003"}})");
  EXPECT_EQ(riders[1].at("sheets").at("j3").at("complete"), false);
}

TEST(ViewsJudging, ALetterHeldByTwoJudgesPairsItsRiderWithTheFirstOnly) {
  RowsShow show = dressage_show(2);
  show.add_class("d", 40, "3").options.team_3_2 = true;
  show.judge("d", "j3", "H");
  show.judge("d", "j4", "H");
  show.team("T1", "Alpha");
  show.entry(1, 40).team = "T1";
  show.entry(2, 40).team = "T1";
  show.starts("d", {1, 2});
  const json view = value_of(build_sheets_view(show.state(), "d"));
  // Which of j3 and j4 comes first is read from the view itself, so the test holds for either
  // order of the two.
  std::string first_at_h;
  for (const json& judge : view.at("judges")) {
    if (judge.at("letter") == "H" && first_at_h.empty()) first_at_h = judge.at("assignment");
  }
  ASSERT_FALSE(first_at_h.empty());
  const json& riders = view.at("riders");
  ASSERT_EQ(riders.size(), 1u);
  // The object is compared whole, so the second judge at H must be absent from it. Rider 2 goes on
  // to j1 at C and does not take the second H.
  EXPECT_EQ(riders[0].at("judge_riders"), json({{first_at_h, "Rider 1001"}, {"j1", "Rider 1002"}}));
}

TEST(ViewsJudging, SheetsOfADrivingClassShowTheRankingTotal) {
  RowsShow show;
  show.published(50, "12", "CA");
  show.programme(6, "FA1", "20", R"({"tabellen": [{"felder": [{"nummer": 1}, {"nummer": 2}]}]})");
  show.entry(1, 50);
  show.add_class("D", 50, "12");
  show.add_phase("D", "Dd", show::PhaseKind::Dressage).programme = 6;
  show.judge("Dd", "j1", "C");
  show.starts("Dd", {1});
  show.sheet("Dd", 1, "j1", {{"1", "8"}, {"2", "7"}});
  const show::ShowState state = show.state();
  const json view = value_of(build_sheets_view(state, "Dd"));
  EXPECT_EQ(view.at("driving"), true);
  const show::RankedClass ranked = show::rank_class_results(state, "Dd");
  ASSERT_EQ(ranked.rows.size(), 1u);
  ASSERT_TRUE(ranked.rows[0].faults);
  // For a driving class the key "percentage" carries the faults of the ranking. The expected value
  // comes from rank_class_results on the same state, which ties the two together without writing
  // the figure here; the assertions before it guard the index and the dereference.
  EXPECT_EQ(view.at("riders")[0].at("percentage"), ranked.rows[0].faults->to_string());
}

// Multitest phase "p" of the driving class "P"; entries 1 and 2 start.
RowsShow multitest_show(std::optional<std::string> programme) {
  RowsShow show;
  show.published(60, "5", "CA");
  for (std::uint64_t id = 1; id <= 2; ++id) show.entry(id, 60);
  show.add_class("P", 60, "5");
  show::Class& phase = show.add_phase("P", "p", show::PhaseKind::Multitest);
  // Without a programme the driving settings are not created at all, which lets a test cover a
  // phase that has none; the view then uses "B4". The settings must be created before their
  // multitest can be written.
  if (programme) {
    phase.options.driving.emplace();
    phase.options.driving->multitest = std::move(programme);
  }
  show.judge("p", "m1", "C");
  show.judge("p", "m2", "E");
  show.judge("p", "m3", "M");
  show.starts("p", {1, 2});
  return show;
}

// A line has a result once the class holds a judge's sheet or a result of
// it (a status set alone is one): before, the entry shows a dash as its
// status, not "in the class".
TEST(ViewsJudging, ALineHasAResultOnceASheetOrAResultHoldsIt) {
  RowsShow dressage = dressage_show();
  dressage.starts("d", {1, 2, 3});
  // One mark of two is enough, since has_result asks whether a sheet exists and not whether it is
  // complete. Entry 3 has a reason without any values, and that counts as a result as well.
  enter_sheet(dressage, 1, "j1", {{"1", "5"}});
  dressage.result("d", 3, {}, 1);
  const auto sheets = [&] { return value_of(build_sheets_view(dressage.state(), "d")); };
  EXPECT_EQ(column(sheets().at("riders"), "has_result"), (Column{true, false, true}));

  RowsShow multitest = multitest_show(std::nullopt);
  show::JudgeSheet sheet;
  sheet.marks.emplace("1", dec("5"));
  multitest.change(show::JudgeSheetEntered{"p", 1, "m1", sheet});
  // The view is built anew at each call. A result is added between the two checks, and a view kept
  // from before it would still say false for entry 2.
  const auto lines = [&] { return value_of(build_multitest_view(multitest.state(), "p")); };
  EXPECT_EQ(column(lines().at("lines"), "has_result"), (Column{true, false}));
  multitest.result("p", 2, {}, 4);
  EXPECT_EQ(column(lines().at("lines"), "has_result"), (Column{true, true}));
}

TEST(ViewsJudging, MultitestItemsByProgramme) {
  struct Case {
    std::optional<std::string> programme;
    const char* code;
    std::size_t items;
    const char* last_coefficient;
  };
  // Items count from 1, so the last number equals the number of items: "B1" ends at 17 with
  // coefficient 3, "B2" and the default "B4" at 18 with coefficient 2.
  const Case cases[] = {
      {std::nullopt, "B4", 18, "2"}, {"B1", "B1", 17, "3"}, {"B2", "B2", 18, "2"}};
  for (const Case& c : cases) {
    const json view = value_of(build_multitest_view(multitest_show(c.programme).state(), "p"));
    EXPECT_EQ(view.at("programme"), c.code);
    ASSERT_EQ(view.at("items").size(), c.items) << c.code;
    EXPECT_EQ(view.at("items")[0], json::parse(R"({"number": "1", "coefficient": "1"})"));
    EXPECT_EQ(view.at("items").back().at("number"), std::to_string(c.items));
    EXPECT_EQ(view.at("items").back().at("coefficient"), c.last_coefficient);
  }
}

TEST(ViewsJudging, MultitestMarksAndTotals) {
  RowsShow show = multitest_show(std::nullopt);
  std::vector<std::pair<std::string, std::string>> all;
  for (int item = 1; item <= 18; ++item) all.emplace_back(std::to_string(item), "5");
  const auto sheet = [&](std::uint64_t entry, const std::string& judge,
                         std::vector<std::pair<std::string, std::string>> marks) {
    show::JudgeSheet judged;
    for (const auto& [key, mark] : marks) judged.marks.emplace(key, dec(mark));
    show.change(show::JudgeSheetEntered{"p", entry, judge, judged});
  };
  sheet(1, "m1", all);
  std::vector<std::pair<std::string, std::string>> penalised = all;
  // Penalties are stored among the marks under keys of their own and lower the judge's total: 110
  // - 3 - 1.5 = 105.5. They come back in the view's marks under the same keys.
  penalised.emplace_back("strafpunkte_a", "3");
  penalised.emplace_back("strafpunkte_c", "1.5");
  sheet(1, "m2", penalised);
  std::vector<std::pair<std::string, std::string>> lacking = all;
  // Index 6 is item 7 because the items count from 1. With one mark missing the judge has no total
  // at all, not a smaller one, though the other 17 marks are still shown.
  lacking.erase(lacking.begin() + 6);  // item 7
  sheet(2, "m1", lacking);
  show.result("p", 2, {}, 4);
  const json view = value_of(build_multitest_view(show.state(), "p"));

  EXPECT_EQ(column(view.at("judges"), "assignment"), (Column{"m2", "m1", "m3"}));
  const json& lines = view.at("lines");
  ASSERT_EQ(lines.size(), 2u);
  // 5 times the 22 coefficients; the penalties taken off.
  EXPECT_EQ(lines[0].at("totals"), json::parse(R"({"m1": "110", "m2": "105.5"})"));
  EXPECT_EQ(lines[0].at("marks").size(), 2u);
  EXPECT_EQ(lines[0].at("marks").at("m2").at("strafpunkte_c"), "1.5");
  EXPECT_NE(lines[0].at("rank"), nullptr);
  EXPECT_EQ(lines[0].at("out"), nullptr);
  expect_keys(lines[1], R"({"entry": 2, "position": 2, "totals": {}, "out": 4, "rank": null,
                            "placed": false})");
  EXPECT_EQ(lines[1].at("marks").at("m1").size(), 17u);
  // The totals of a driving phase are written with two decimals, as printed.
  EXPECT_EQ(view.at("scales").at("fixed"), true);
}

TEST(ViewsJudging, MultitestOnlyOfMultitestPhases) {
  RowsShow show = multitest_show(std::nullopt);
  // Three classes that are no multitest follow: a phase of another kind, a jumping class without
  // phases and the parent of the multitest phase itself. The messages name them by number, such as
  // "5c", and not by id.
  show.add_phase("P", "c", show::PhaseKind::Cones).number = "5c";
  show.published(1, "1", "CS");
  show.add_class("j", 1, "9");
  const show::ShowState state = show.state();
  EXPECT_EQ(failure_of([&] { build_multitest_view(state, "c"); }), "class 5c is not a multitest");
  EXPECT_EQ(failure_of([&] { build_multitest_view(state, "j"); }), "class 9 is not a multitest");
  EXPECT_EQ(failure_of([&] { build_multitest_view(state, "P"); }), "class 5 is not a multitest");
}

TEST(ViewsJudging, UnknownClassInEachView) {
  const show::ShowState state = dressage_show().state();
  // An unknown id has no class number to show, so the message carries the id itself. The three
  // views must word it alike.
  EXPECT_EQ(failure_of([&] { build_sheets_view(state, "x1"); }), "unknown class x1");
  EXPECT_EQ(failure_of([&] { build_multitest_view(state, "x1"); }), "unknown class x1");
  EXPECT_EQ(failure_of([&] { build_results_view(state, "x1"); }), "unknown class x1");
}

// A jumping table showing the first round's penalties and the first
// jump-off's time; the higher value ranks first in its one block.
constexpr std::string_view kShownTable =
    R"({"sichtbare_felder": ["zeit_stechen_1", "strafpunkte_initial_1", "zeit_stechen_1", "x"],
        "bloecke": [{"definierte_felder": ["strafpunkte_initial_1", "zeit_initial_1"],
          "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"], "prog": true}]})";

TEST(ViewsJudging, ResultFieldsByKindOfClass) {
  struct Case {
    std::optional<show::PhaseKind> kind;
    std::optional<std::uint32_t> rounds;
    std::optional<std::string_view> table;
    std::vector<std::string> fields;
    bool points;
  };
  // The visible fields of kShownTable come back in another order than it lists them, with the
  // repeated "zeit_stechen_1" once and the unknown "x" dropped. A multitest phase pointing to the
  // same table still gets no fields. Cones give three fields a round, so 2 rounds make 6.
  const Case cases[] = {
      {std::nullopt, {}, kShownTable, {"strafpunkte_initial_1", "zeit_stechen_1"}, true},
      {std::nullopt, {}, show::testing_support::kOneRoundTable, {}, false},
      {std::nullopt, {}, std::nullopt, {}, false},
      {show::PhaseKind::Jumping,
       {},
       kShownTable,
       {"strafpunkte_initial_1", "zeit_stechen_1"},
       true},
      {show::PhaseKind::Cones,
       2,
       {},
       {"zeit_1", "hindernis_1", "andere_1", "zeit_2", "hindernis_2", "andere_2"},
       false},
      // A cones phase stored with no round is held with one.
      {show::PhaseKind::Cones, 0, {}, {"zeit_1", "hindernis_1", "andere_1"}, false},
      {show::PhaseKind::Derby, {}, {}, {"zeit", "abwuerfe", "uebrige"}, false},
      {show::PhaseKind::Open, {}, {}, {"sekunden", "punkte"}, false},
      {show::PhaseKind::Presentation, {}, {}, {"note_1", "note_2", "note_3"}, false},
      {show::PhaseKind::Multitest, {}, kShownTable, {}, true},
  };
  for (const Case& c : cases) {
    RowsShow show;
    show.published(1, "1", "CS");
    show.table(1, "A", c.table.value_or("{}"));
    show.entry(1, 1);
    // The comma operator adds the parent class first, then the phase under it, and yields the
    // phase. Either way the class under test has the id "c".
    show::Class& cls = c.kind ? (show.add_class("P", 1), show.add_phase("P", "c", *c.kind))
                              : show.add_class("c", 1);
    // The show holds table 1 in each case, as "{}" when none is given, but the class points to it
    // just where the case names a table.
    if (c.table) cls.scoring_table = 1;
    if (c.rounds) {
      cls.options.driving.emplace();
      cls.options.driving->rounds = c.rounds;
    }
    show.starts("c", {1});
    const json view = value_of(build_results_view(show.state(), "c"));
    EXPECT_EQ(view.at("fields"), json(c.fields)) << c.table.value_or("no table");
    EXPECT_EQ(view.at("points"), c.points) << c.table.value_or("no table");
    EXPECT_EQ(view.at("two_phase"), false);
    EXPECT_EQ(view.at("lines").size(), 1u);
  }
  // A marathon without driving settings: eight section fields, five obstacles.
  RowsShow show;
  show.published(1, "1", "CA");
  show.add_class("P", 1);
  show.add_phase("P", "m", show::PhaseKind::Marathon);
  const json fields = value_of(build_results_view(show.state(), "m")).at("fields");
  // The five obstacles have three fields each: 8 + 5 × 3 = 23. The section fields fill indexes 0
  // to 7, so index 8 is the first field of the first obstacle.
  ASSERT_EQ(fields.size(), 23u);
  EXPECT_EQ(fields[8], "h1_time");
  EXPECT_EQ(fields.back(), "h5_neutralised");
}

// The scales a class's values are written in are those of its print: a
// cross's and a marathon's times in minutes and seconds, a driving phase's
// totals with two decimals; the ranking view answers the same. An open test
// has no scoring table: its total counts points when it ranks by points,
// else penalties or its seconds; ranked by its time, its points count
// nothing and the entry offers them disabled.
TEST(ViewsJudging, ScalesOfTheClassesPrint) {
  struct Case {
    std::string_view discipline;  // of the published class
    std::optional<show::PhaseKind> phase;
    std::optional<show::OpenKind> open;
    std::string_view counts;
    bool fixed;
    bool clock;
    std::vector<std::string> uncounted;
  };
  using K = show::PhaseKind;
  // In these rows "fixed" is true for the discipline "CA" and "clock" for the cross and marathon
  // ones. An open test without a kind set behaves like one ranked by time: it counts seconds and
  // reports "punkte" as uncounted.
  const Case cases[] = {
      {"CS", std::nullopt, {}, "penalties", false, false, {}},
      {"CROSS", std::nullopt, {}, "penalties", false, true, {}},
      {"CC", K::Cross, {}, "penalties", false, true, {}},
      {"CC", K::Dressage, {}, "penalties", false, false, {}},
      {"CA", K::Dressage, {}, "penalties", true, false, {}},
      {"CA", K::Marathon, {}, "penalties", true, true, {}},
      {"CA", K::Cones, {}, "penalties", true, false, {}},
      {"CA", K::Multitest, {}, "points", true, false, {}},
      {"CA", K::Open, {}, "seconds", true, false, {"punkte"}},
      {"CA", K::Open, show::OpenKind::time, "seconds", true, false, {"punkte"}},
      {"CA", K::Open, show::OpenKind::points, "points", true, false, {}},
      {"CA", K::Open, show::OpenKind::penalty_points, "penalties", true, false, {}},
      {"CA", K::Open, show::OpenKind::points_then_time, "points", true, false, {}},
  };
  for (const Case& c : cases) {
    RowsShow show;
    show.published(1, "1", std::string(c.discipline));
    show::Class& cls = c.phase ? (show.add_class("P", 1), show.add_phase("P", "c", *c.phase))
                               : show.add_class("c", 1);
    if (c.open) cls.options.driving.emplace().open = c.open;
    const json view = value_of(build_results_view(show.state(), "c"));
    const std::string what = std::string(c.discipline) + " " +
                             std::to_string(c.phase ? static_cast<int>(*c.phase) : -1) + " " +
                             std::to_string(c.open ? static_cast<int>(*c.open) : -1);
    EXPECT_EQ(view.at("scales"),
              json({{"counts", c.counts}, {"fixed", c.fixed}, {"clock", c.clock}}))
        << what;
    // The view says twice whether points count, here and in its scales, and the two must not
    // differ.
    EXPECT_EQ(view.at("points"), c.counts == "points") << what;
    EXPECT_EQ(view.at("uncounted"), json(c.uncounted)) << what;
  }
}

TEST(ViewsJudging, ResultLinesInStartOrder) {
  RowsShow show;
  show.published(1, "1", "CS").scoring_table = 1;
  show.table(1, "A", kShownTable);
  for (std::uint64_t id = 1; id <= 5; ++id) show.entry(id, 1);
  show.entry(2, 1).hors_concours = true;
  show.entry(5, 1).status = show::EntryStatus::NotStarting;
  show.reason(4, "aufgegeben");
  show.add_class("q", 1, "Q1");
  auto& cls = show.add_class("c", 1, "7");
  cls.scoring_table = 1;
  // Stored as the id "q", the qualifier is shown in the view by its number, "Q1".
  cls.options.qualifier = "q";
  show.starts("c", {1, 2, 3, 4, 5});
  show.result("c", 1, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "61.5"}});
  show.result("c", 3, {{"strafpunkte_initial_1", "0"}}, 4);
  show::ShowState state = show.state();
  // Three starts share an order: by start number, the unnumbered last; the
  // start of a removed entry keeps its place.
  state.start_lists["c"] = {
      {1, 2, 5, {}}, {2, 1, {}, {}}, {3, 1, 7, {}}, {4, 1, 3, {}}, {5, 3, {}, {}}};
  // Erased after the start list is set, so that a start without an entry remains. That start gets
  // no line but still uses up a position.
  state.entries.erase(4);
  const json view = value_of(build_results_view(state, "c"));

  expect_keys(view, R"({"qualifier": "Q1", "ranking_error": null, "faults_in_seconds": false,
                        "timekeeper_file": true, "reasons": [{"code": 4, "name": "aufgegeben"}]})");
  const json& lines = view.at("lines");
  // Order 1 holds entries 4 (number 3), 3 (number 7) and 2 (no number), then come 1 and 5, which
  // gives positions 1 to 5. Entry 4 is gone, so the lines begin with entry 3 at position 2.
  EXPECT_EQ(column(lines, "entry"), (Column{3, 2, 1, 5}));
  EXPECT_EQ(column(lines, "position"), (Column{2, 3, 4, 5}));
  EXPECT_EQ(column(lines, "start_number"), (Column{7, nullptr, 5, nullptr}));
  EXPECT_EQ(lines[0].size(), 18u);
  expect_keys(lines[0], R"({"rider": "Rider 1003", "horse": "H3", "has_result": true, "out": 4,
      "over_maximum": false, "values": {"strafpunkte_initial_1": "0"}, "carried": null})");
  expect_keys(lines[1], R"({"hors_concours": true, "has_result": false, "values": {},
      "out": null, "rank": null, "manual_rank": false, "placed": false, "faults": null,
      "time": null})");
  // Entry 1 is first because no other line can be ranked: entry 3 has a reason, entry 2 has no
  // result and rides hors concours, and entry 5 does not start.
  expect_keys(lines[2], R"({"rank": 1, "faults": "4", "time": "61.5", "out": null})");
  EXPECT_EQ(lines[3].at("not_starting"), true);
}

TEST(ViewsJudging, ResultLinesNameTheFirstRoundFieldsTheyLackForARank) {
  constexpr std::string_view kFaultsAndTime =
      R"({"sichtbare_felder": ["zeit_initial_1", "strafpunkte_initial_1"],
          "bloecke": [{"definierte_felder": ["zeit_initial_1", "strafpunkte_initial_1"],
            "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"]}]})";
  constexpr std::string_view kTimeOnly =
      R"({"sichtbare_felder": ["zeit_initial_1"], "bloecke": [{"definierte_felder":
          ["zeit_initial_1"], "zeit": ["zeit_initial_1"], "strafpunkte": []}]})";
  // One value entered for the first starter (with or without a reason); the second has none.
  struct Case {
    std::string_view table;
    const char* field;
    const char* value;
    std::optional<std::uint32_t> reason;
    json missing;
    bool ranked;
  };
  // kFaultsAndTime needs both values, so either one alone leaves the other missing and the starter
  // unranked. With a reason nothing is named as missing, but there is no rank either. kShownTable
  // ranks 4 penalties alone and does not ask for the time, while kTimeOnly ranks the time alone.
  const Case cases[] = {
      {kFaultsAndTime, "zeit_initial_1", "70", {}, json::array({"strafpunkte_initial_1"}), false},
      {kFaultsAndTime, "strafpunkte_initial_1", "4", {}, json::array({"zeit_initial_1"}), false},
      {kFaultsAndTime, "zeit_initial_1", "70", 4, json::array(), false},
      {kShownTable, "zeit_initial_1", "70", {}, json::array({"strafpunkte_initial_1"}), false},
      {kShownTable, "strafpunkte_initial_1", "4", {}, json::array(), true},
      {kTimeOnly, "zeit_initial_1", "65", {}, json::array(), true},
  };
  for (const Case& c : cases) {
    RowsShow show;
    show.published(1, "1", "CS");
    show.table(1, "A", c.table);
    show.entry(1, 1);
    show.entry(2, 1);
    show.reason(4, "aufgegeben");
    show.add_class("c", 1).scoring_table = 1;
    show.starts("c", {1, 2});
    show.result("c", 1, {{c.field, c.value}}, c.reason);
    const json lines = value_of(build_results_view(show.state(), "c")).at("lines");
    EXPECT_EQ(lines[0].at("missing"), c.missing) << c.table << " " << c.field;
    EXPECT_EQ(!lines[0].at("rank").is_null(), c.ranked) << c.table << " " << c.field;
    EXPECT_EQ(lines[1].at("missing"), json::array()) << "no result, nothing missing";
  }
}

TEST(ViewsJudging, ResultsOfAClassThatCannotBeRanked) {
  RowsShow show = dressage_show();
  // Without a programme the class cannot be ranked. The view reports this as text under
  // "ranking_error" and still gives both lines, without a rank, where an unknown class makes it
  // throw.
  show.add_class("d", 40, "3").programme.reset();
  show.starts("d", {1, 2});
  show.sheet("d", 1, "j1", {{"1", "7"}});
  const json view = value_of(build_results_view(show.state(), "d"));
  expect_keys(view, R"({"placed_count": 0, "ranking_error": "no programme", "fields": []})");
  EXPECT_EQ(column(view.at("lines"), "rank"), (Column{nullptr, nullptr}));
}

TEST(ViewsJudging, ResultsOfConesOverTheirMaximum) {
  RowsShow show;
  show.published(60, "5", "CA").record = {{"fahren_lizenzen", {"FB"}}};
  for (std::uint64_t id = 1; id <= 3; ++id) {
    // Persons 1001 to 1003 are the riders of entries 1 to 3. Their licence "FB" is the one listed
    // by the published class and named in the key "1:FB" of the maximum, and the three belong
    // together.
    show.person(1000 + id, "FB");
    show.entry(id, 60);
  }
  show.reason(27, "ausgeschieden");
  show.add_class("P", 60, "5");
  show::DrivingSettings cones;
  cones.cones = show::ConesKind::b;
  cones.maximum = {{"1:FB", dec("100")}};
  show.add_phase("P", "c", show::PhaseKind::Cones).options.driving = cones;
  show.starts("c", {1, 2, 3});
  show.result("c", 1, {{"zeit_1", "150"}});
  // The same 150 as entry 1, over the 100 allowed, but with a reason: a rider who is out is not
  // also reported as over the maximum. Entry 3 stays within it at 90.
  show.result("c", 2, {{"zeit_1", "150"}}, 27);
  show.result("c", 3, {{"zeit_1", "90"}});
  const json view = value_of(build_results_view(show.state(), "c"));
  EXPECT_EQ(view.at("faults_in_seconds"), true);
  // The timekeeper's file has no columns for the cones' own fields.
  EXPECT_EQ(view.at("timekeeper_file"), false);
  EXPECT_EQ(column(view.at("lines"), "over_maximum"), (Column{true, false, false}));
}

}  // namespace judging_test
}  // namespace corvano::views
