// The overall view of classes made of phases: lines in the parent's ranking
// order, a cell per phase with its value, rank, text and jury points, empty
// cells for phases not ridden, out cells with their reason, start numbers
// from the phases' start lists, and the view's failures.

#include <gtest/gtest.h>

#include "corvano/views/overall_view.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace views_overall_test {
namespace {

using show::PhaseKind;
using show::testing_support::kOneRoundTable;
using testing::column;
using testing::dec;
using testing::expect_keys;
using testing::failure_of;
using testing::RowsShow;
using testing::value_of;
using Column = std::vector<nlohmann::json>;

// Eventing class "E" with dressage "Ed" (two judges, 10 points each), cross
// "Ex" (ideal time 300, with time penalties) and jumping "Ej". Dressage:
// entry 3 80 %, entry 1 70 %, entry 2 67.5 %; entry 3 has not jumped.
RowsShow eventing_show() {
  RowsShow show;
  show.published(70, "4", "CC");
  show.programme(1, "CCI1", "10", R"({"tabellen": [{"felder": [{"nummer": 1}]}]})");
  show.table(3, "A", kOneRoundTable);
  show.reason(9, "eliminated");
  for (std::uint64_t id = 1; id <= 3; ++id) show.entry(id, 70);
  show.add_class("E", 70, "4");
  auto& dressage = show.add_phase("E", "Ed", PhaseKind::Dressage);
  dressage.programme = 1;
  dressage.date = "2025-05-01";
  auto& cross = show.add_phase("E", "Ex", PhaseKind::Cross);
  cross.options.ideal_time = dec("300");
  cross.options.ideal_time_penalties = true;
  cross.date = "2025-05-02";
  show.add_phase("E", "Ej", PhaseKind::Jumping).scoring_table = 3;
  for (const char* phase : {"Ed", "Ex", "Ej"}) show.starts(phase, {1, 2, 3});
  show.judge("Ed", "j1", "C");
  show.judge("Ed", "j2", "E");
  const char* marks[][2] = {{"7", "7"}, {"6.5", "7"}, {"8", "8"}};
  for (std::uint64_t id = 1; id <= 3; ++id) {
    show.sheet("Ed", id, "j1", {{"1", marks[id - 1][0]}});
    show.sheet("Ed", id, "j2", {{"1", marks[id - 1][1]}});
  }
  show.result("Ex", 1, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "300"}});
  show.result("Ex", 2, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "310"}});
  show.result("Ex", 3, {{"strafpunkte_initial_1", "20"}, {"zeit_initial_1", "300"}});
  show.result("Ej", 1, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "70.50"}});
  show.result("Ej", 2, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "72"}});
  return show;
}

nlohmann::json overall(const RowsShow& show) {
  return value_of(build_overall_view(show.state(), "E"));
}

TEST(ViewsOverall, LinesAndPhasesOfAnEventingClass) {
  const nlohmann::json view = overall(eventing_show());
  EXPECT_EQ(view.size(), 7u);
  EXPECT_EQ(view.at("ranking_error"), nullptr);
  EXPECT_EQ(view.at("class").at("id"), "E");
  // Each phase's cells as its own ranking writes its values: the cross's
  // and the jumping's penalties in short form, the cross's times on a clock.
  EXPECT_EQ(view.at("phases"), nlohmann::json::parse(R"([
      {"id": "Ed", "kind": "dressage", "date": "2025-05-01", "results": 3, "error": null,
       "scales": {"counts": "penalties", "fixed": false, "clock": false}},
      {"id": "Ex", "kind": "cross", "date": "2025-05-02", "results": 3, "error": null,
       "scales": {"counts": "penalties", "fixed": false, "clock": true}},
      {"id": "Ej", "kind": "jumping", "date": "", "results": 2, "error": null,
       "scales": {"counts": "penalties", "fixed": false, "clock": false}}])"));
  EXPECT_EQ(view.at("rank_points"), false);
  // The totals are penalties with two decimals.
  EXPECT_EQ(view.at("scales"),
            nlohmann::json::parse(R"({"counts": "penalties", "fixed": true, "clock": false})"));
  EXPECT_EQ(view.at("placed_count"), 1);
  const nlohmann::json& lines = view.at("lines");
  EXPECT_EQ(column(lines, "entry"), (Column{1, 2, 3}));
  EXPECT_EQ(column(lines, "rank"), (Column{1, 2, 3}));
  EXPECT_EQ(column(lines, "total"), (Column{"34.0", "36.50", "40.0"}));
  EXPECT_EQ(lines[0].size(), 12u);
  expect_keys(lines[0],
              R"({"team": false, "placed": true, "start_number": null, "rider": "Rider 1001",
      "horse": "H1", "club": "", "out": false, "reason": null})");
  // Dressage counts 100 less its percentage; the jumping text is its time,
  // with two decimals as the jumping's ranking and print write it.
  EXPECT_EQ(lines[0].at("cells"), nlohmann::json::parse(R"([
      {"value": "30.0", "rank": 2, "out": false, "reason": null, "text": "70.00 %", "jury": null},
      {"value": "0", "rank": 1, "out": false, "reason": null, "text": "5:00", "jury": null},
      {"value": "4", "rank": 2, "out": false, "reason": null, "text": "70.50", "jury": null}])"));
  EXPECT_EQ(lines[1].at("cells")[2].at("text"), "72.00");
  EXPECT_EQ(lines[1].at("cells")[0].at("value"), "32.50");
  EXPECT_EQ(lines[1].at("cells")[0].at("text"), "67.50 %");
  // Entry 3 has not jumped yet: an empty cell.
  EXPECT_EQ(lines[2].at("cells")[2], nlohmann::json::parse(R"(
      {"value": null, "rank": null, "out": false, "reason": null, "text": "", "jury": null})"));
}

TEST(ViewsOverall, JuryPointsAreAddedToThePhaseValue) {
  struct Case {
    const char* phase;
    const char* points;
    std::size_t cell;
    const char* value;
  };
  const Case cases[] = {
      {"Ed", "2", 0, "32.0"},  // 100 - 70 + 2
      {"Ej", "2", 2, "6"},     // 4 faults + 2
  };
  for (const Case& c : cases) {
    RowsShow show = eventing_show();
    show.jury(c.phase, 1, c.points);
    const nlohmann::json line = overall(show).at("lines")[0];
    EXPECT_EQ(line.at("cells")[c.cell].at("value"), c.value) << c.phase;
    EXPECT_EQ(line.at("cells")[c.cell].at("jury"), c.points) << c.phase;
  }
}

TEST(ViewsOverall, AnEliminatedCompetitorIsOutWithTheReason) {
  RowsShow show = eventing_show();
  show.result("Ex", 2, {}, 9);
  const nlohmann::json lines = overall(show).at("lines");
  const nlohmann::json& out = lines.back();
  EXPECT_EQ(out.at("entry"), 2);
  EXPECT_EQ(out.at("rank"), nullptr);
  EXPECT_EQ(out.at("out"), true);
  EXPECT_EQ(out.at("reason"), "eliminated");
  EXPECT_EQ(out.at("cells")[1], nlohmann::json::parse(R"(
      {"value": null, "rank": null, "out": true, "reason": "eliminated", "text": "",
       "jury": null})"));
  // A ranked line names no reason.
  EXPECT_EQ(lines[0].at("reason"), nullptr);
}

TEST(ViewsOverall, StartNumbersFromThePhasesTheLaterPhaseWinning) {
  RowsShow show = eventing_show();
  show.change(
      show::StartsSet{"Ed", {{1, 1, 11, std::nullopt}, {2, 2, 12, std::nullopt}}, {}, {}, true});
  show.change(show::StartsSet{
      "Ej", {{1, 1, 21, std::nullopt}, {2, 2, std::nullopt, std::nullopt}}, {}, {}, true});
  const nlohmann::json lines = overall(show).at("lines");
  EXPECT_EQ(column(lines, "start_number"), (Column{21, 12, nullptr}));
}

TEST(ViewsOverall, PhasesCountedByRankGiveTheirRanks) {
  RowsShow show = eventing_show();
  show.add_class("E", 70, "4").phases = {"Ed", "Ej"};
  const nlohmann::json view = overall(show);
  EXPECT_EQ(view.at("rank_points"), true);
  // Ranks are whole numbers.
  EXPECT_EQ(view.at("scales").at("fixed"), false);
  const nlohmann::json& lines = view.at("lines");
  EXPECT_EQ(column(lines, "entry"), (Column{3, 1, 2}));
  EXPECT_EQ(column(lines, "total"), (Column{"1", "4", "4"}));
  // Each phase counts its rank, as the total adds them; the texts stay.
  for (const nlohmann::json& line : lines) {
    for (const nlohmann::json& cell : line.at("cells")) {
      if (cell.at("rank").is_null()) continue;
      EXPECT_EQ(cell.at("value"), std::to_string(cell.at("rank").get<int>())) << line.dump();
    }
  }
  EXPECT_EQ(lines[0].at("cells")[0].at("text"), "80.00 %");
  EXPECT_EQ(lines[1].at("cells")[1].at("value"), "2");
}

TEST(ViewsOverall, MarathonTimesInMinutesAndSeconds) {
  // The time is the sum of sections A and B; B takes 245 seconds.
  const std::pair<const char*, const char*> cases[] = {
      {"36300", "9:05"}, {"36300.5", "9:05.5"}, {"37210.50", "24:15.5"}};
  for (const auto& [a_finish, text] : cases) {
    RowsShow show;
    show.published(50, "12", "CA").record = {{"fahren_lizenzen", {"FB"}}};
    show.person(1001, "FB");
    show.entry(1, 50);
    show.add_class("D", 50, "12");
    show::DrivingSettings marathon;
    marathon.a_allowed = dec("1200");
    marathon.b_allowed = dec("1800");
    marathon.obstacles = 1;
    show.add_phase("D", "Dm", PhaseKind::Marathon).options.driving = marathon;
    show.result("Dm", 1,
                {{"a_start", "36000"},
                 {"a_finish", a_finish},
                 {"b_start", "38000"},
                 {"b_finish", "38245"},
                 {"h1_time", "60"}});
    const nlohmann::json line = value_of(build_overall_view(show.state(), "D")).at("lines")[0];
    EXPECT_EQ(line.at("cells")[0].at("text"), text) << a_finish;
  }
}

TEST(ViewsOverall, Failures) {
  RowsShow show = eventing_show();
  show.add_class("plain", 70, "5").scoring_table = 3;
  const show::ShowState state = show.state();
  EXPECT_EQ(failure_of([&] { build_overall_view(state, "nope"); }), "unknown class nope");
  EXPECT_EQ(failure_of([&] { build_overall_view(state, "plain"); }), "class 5 has no phases");
}

TEST(ViewsOverall, AMissingPhaseLeavesItsCellsEmpty) {
  RowsShow show = eventing_show();
  show.add_class("E", 70, "4").phases = {"Ed", "gone", "Ex", "Ej"};
  const nlohmann::json view = overall(show);
  EXPECT_EQ(view.at("phases")[1],
            nlohmann::json::parse(
                R"({"id": "gone", "kind": "", "date": "", "results": 0, "error": null,
                    "scales": {"counts": "penalties", "fixed": false, "clock": false}})"));
  for (const nlohmann::json& line : view.at("lines")) {
    EXPECT_EQ(line.at("cells").size(), 4u);
    EXPECT_EQ(line.at("cells")[1].at("text"), "");
  }
}

// A full driving event "D": dressage "Dd" not yet driven, marathon "Dm"
// (obstacle times at 0.25 a second), cones "Dc" against 200 s for licence FB.
RowsShow driving_event() {
  RowsShow show;
  show.published(80, "10", "CA").record = {{"fahren_lizenzen", {"FB"}}};
  show.reason(1, "ausgeschieden");
  for (std::uint64_t id = 1; id <= 2; ++id) {
    show.person(1000 + id, "FB");
    show.entry(id, 80);
  }
  show.programme(6, "FA1", "20", R"({"tabellen": [{"felder": [{"nummer": 1}]}]})");
  show.add_class("D", 80, "10");
  show.add_phase("D", "Dd", PhaseKind::Dressage).programme = 6;
  show.add_phase("D", "Dm", PhaseKind::Marathon).options.driving = show::DrivingSettings{};
  show::DrivingSettings cones;
  cones.allowed = {{"1:FB", dec("200")}};
  show.add_phase("D", "Dc", PhaseKind::Cones).options.driving = cones;
  show.result("Dm", 1, {{"b_start", "0"}, {"b_finish", "1800"}, {"h1_time", "60"}});
  show.result("Dm", 2, {{"b_start", "0"}, {"b_finish", "1800"}, {"h1_time", "80"}});
  show.result("Dc", 1, {{"zeit_1", "205"}});
  show.result("Dc", 2, {{"zeit_1", "230"}}, 1);
  return show;
}

// Out of the cones, the driver counts 1.25 times the worst cones value
// (2.5, rounded 3.13); the cell carries it so that the cells add up to the
// total: 20 + 3.13.
TEST(ViewsOverall, OutOfAFullDrivingEventTheCellHoldsItsSubstitute) {
  const nlohmann::json view = value_of(build_overall_view(driving_event().state(), "D"));
  const nlohmann::json& lines = view.at("lines");
  EXPECT_EQ(column(lines, "total"), (Column{"17.50", "23.13"}));
  expect_keys(lines[1].at("cells")[2],
              R"({"out": true, "value": "3.13", "rank": null, "reason": "ausgeschieden"})");
  expect_keys(lines[0].at("cells")[2], R"({"out": false, "value": "2.5", "rank": 1})");
}

// A driving phase's cells keep the two decimals its own ranking writes; a
// class that adds its phases' ranks writes each cell's rank whole.
TEST(ViewsOverall, EachPhasesCellsTakeTheScaleOfItsOwnRanking) {
  const auto fixed = [](const RowsShow& show) {
    const nlohmann::json view = value_of(build_overall_view(show.state(), "D"));
    Column out;
    for (const nlohmann::json& phase : view.at("phases")) {
      out.push_back(phase.at("scales").at("fixed"));
    }
    return out;
  };
  RowsShow show = driving_event();
  EXPECT_EQ(fixed(show), (Column{true, true, true}));
  show::Class& by_ranks = show.add_class("D", 80, "10");
  by_ranks.phases = {"Dm", "Dc"};
  by_ranks.options.rank_points = true;
  const nlohmann::json view = value_of(build_overall_view(show.state(), "D"));
  ASSERT_EQ(view.at("rank_points"), true);
  EXPECT_EQ(fixed(show), (Column{false, false}));
}

// A cones time typed before the allowed times are set: the class is ranked
// over the phases that can be, and the phase says why it adds nothing yet.
TEST(ViewsOverall, APhaseThatCannotBeRankedSaysWhy) {
  RowsShow show = driving_event();
  show.add_phase("D", "Dc", PhaseKind::Cones).options.driving = show::DrivingSettings{};
  show.starts("Dc", {1, 2}, {}, {7, 8});
  const nlohmann::json view = value_of(build_overall_view(show.state(), "D"));
  EXPECT_EQ(view.at("ranking_error"), nullptr);
  EXPECT_EQ(view.at("phases")[2].at("error"),
            "class Dc cones, start number 7 Rider 1001: no allowed time for round 1 and licence "
            "FB; set it in the cones settings");
  EXPECT_EQ(view.at("phases")[1].at("error"), nullptr);
  const nlohmann::json& lines = view.at("lines");
  EXPECT_EQ(column(lines, "entry"), (Column{1, 2}));
  EXPECT_EQ(column(lines, "total"), (Column{"15.00", "20.00"}));
  EXPECT_EQ(lines[1].at("cells")[2].at("text"), "");
}

}  // namespace
}  // namespace views_overall_test
}  // namespace corvano::views
