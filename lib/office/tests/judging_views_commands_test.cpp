// The judging views through `Office::call`: the judges' sheets, multitest
// and results answers of a show file, their argument errors, that answering
// leaves the file as it was, and the views of the practice show's classes.

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "../../show/tests/support/rows_show.hpp"
#include "core_fixture.hpp"
#include "corvano/show/store.hpp"
#include "practice_fixture.hpp"

namespace corvano::office {
namespace judging_views_commands_test {
namespace {

using nlohmann::json;
using show::testing_support::dec;
using show::testing_support::kOneRoundTable;
using show::testing_support::RowsShow;

// Dressage class "d" (number 3) on a programme of 290 points with two
// penalty rows of 2 points, judged at C; multitest phase "m" of the driving
// class "D" (number 5); jumping class "j" (number 9).
class JudgingViewsCommands : public testing::OfficeTest {
 protected:
  JudgingViewsCommands() {
    RowsShow show;
    show.published(40, "3", "CD");
    show.published(60, "5", "CA");
    show.published(1, "9", "CS");
    show.table(1, "A", kOneRoundTable);
    show.programme(8, "L4", "290",
                   R"({"tabellen": [{"felder": [{"nummer": 1}, {"nummer": 2, "koeffizient": 21}]},
                       {"layout": "strafpunkte", "felder": [{"strafpunkte": 2},
                         {"strafpunkte": 2}]}]})");
    show.entry(1, 40);
    show.entry(2, 40);
    show.entry(3, 60);
    show.entry(4, 1);
    show.add_class("d", 40, "3").programme = 8;
    show.judge("d", "j1", "C");
    show.starts("d", {1, 2});
    show.sheet("d", 1, "j1", {{"1", "1"}, {"2", "10"}});
    show::JudgeSheet penalised;
    penalised.marks = show::testing_support::values_of({{"1", "5"}});
    penalised.penalty_points = {dec("2"), dec("2")};
    show.change(show::JudgeSheetEntered{"d", 2, "j1", penalised});

    show.add_class("D", 60, "5");
    show.add_phase("D", "m", show::PhaseKind::Multitest).number = "5m";
    show.judge("m", "k1", "C");
    show.starts("m", {3});
    show.sheet("m", 3, "k1", {{"1", "6"}});

    show.add_class("j", 1, "9").scoring_table = 1;
    show.starts("j", {4});
    show.result("j", 4, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "70"}});
    show::ShowStore store = show::store_open(file());
    show::store_record(store, show.operations());
  }

  std::filesystem::path file() const { return library() / "s.show"; }
};

TEST_F(JudgingViewsCommands, AnswersTheViewsOfAClassAndLeavesTheFile) {
  const std::string bytes = testing::read_file(file());

  const json sheets = ok("sheets", {{"class", "d"}, {"show", "s"}});
  EXPECT_EQ(sheets.at("class").at("number"), "3");
  EXPECT_EQ(sheets.at("programmes").at("8").at("max_points"), "290");
  const json& riders = sheets.at("riders");
  ASSERT_EQ(riders.size(), 2u);
  EXPECT_EQ(riders[0].at("sheets").at("j1"), json::parse(R"({"marks": {"1": "1", "2": "10"},
      "penalties": [], "complete": true, "total": "211", "percent": "72.76", "entered": null})"));
  EXPECT_EQ(riders[1].at("sheets").at("j1").at("penalties"), json::parse("[0, 1]"));
  EXPECT_EQ(riders[1].at("sheets").at("j1").at("complete"), false);

  const json multitest = ok("multitest", {{"class", "m"}, {"show", "s"}});
  EXPECT_EQ(multitest.at("programme"), "B4");
  EXPECT_EQ(multitest.at("items").size(), 18u);
  EXPECT_EQ(multitest.at("lines").at(0).at("marks"), json::parse(R"({"k1": {"1": "6"}})"));
  EXPECT_EQ(multitest.at("lines").at(0).at("totals"), json::object());

  const json results = ok("results", {{"class", "j"}, {"show", "s"}});
  ASSERT_EQ(results.at("lines").size(), 1u);
  const json& line = results.at("lines").at(0);
  EXPECT_EQ(line.at("values"), json::parse(R"({"strafpunkte_initial_1": "4",
                                                "zeit_initial_1": "70"})"));
  EXPECT_EQ(line.at("rank"), 1);
  EXPECT_EQ(results.at("placed_count"), 1);

  EXPECT_EQ(testing::read_file(file()), bytes);
}

// A multitest's judge totals and its total are written alike: equal values
// read the same.
TEST_F(JudgingViewsCommands, MultitestTotalsInOneForm) {
  json marks = json::object();
  // Items of 7 (22 counted) and item 12 of 7.5, counting twice: 155.0, which
  // reads 155 as a sheet of whole marks would give it.
  for (int item = 1; item <= 18; ++item) marks[std::to_string(item)] = "7";
  marks["12"] = "7.5";
  ok("edit_sheet",
     {{"class", "m"}, {"entry", 3}, {"judge", "k1"}, {"marks", marks}, {"show", "s"}});
  const json line = ok("multitest", {{"class", "m"}, {"show", "s"}}).at("lines").at(0);
  EXPECT_EQ(line.at("totals"), json::parse(R"({"k1": "155"})"));
  EXPECT_EQ(line.at("total"), "155");
}

// A multitest sheet without a mark for every item has no total: the view
// shows none, and the ranking (which its print and uploads write) neither
// places the starter on it nor counts its empty items as 0; once complete
// it counts.
TEST_F(JudgingViewsCommands, AMultitestSheetWithoutItsTotalCountsInNoRanking) {
  const auto view_line = [&] {
    return ok("multitest", {{"class", "m"}, {"show", "s"}}).at("lines").at(0);
  };
  const auto ranking_lines = [&] {
    return ok("ranking", {{"class", "m"}, {"show", "s"}}).at("lines");
  };
  json marks = json::object();
  for (int item = 1; item <= 17; ++item) marks[std::to_string(item)] = "7";
  ok("edit_sheet",
     {{"class", "m"}, {"entry", 3}, {"judge", "k1"}, {"marks", marks}, {"show", "s"}});
  EXPECT_EQ(view_line().at("totals"), json::object());
  EXPECT_EQ(view_line().at("total"), nullptr);
  EXPECT_EQ(view_line().at("rank"), nullptr);
  EXPECT_EQ(ranking_lines(), json::array());

  marks["18"] = "7";
  ok("edit_sheet",
     {{"class", "m"}, {"entry", 3}, {"judge", "k1"}, {"marks", marks}, {"show", "s"}});
  EXPECT_EQ(view_line().at("totals"), json::parse(R"({"k1": "154"})"));
  EXPECT_EQ(view_line().at("total"), "154");
  EXPECT_EQ(view_line().at("rank"), 1);
  ASSERT_EQ(ranking_lines().size(), 1u);
  EXPECT_EQ(ranking_lines().at(0).at("faults"), "154");
}

// A multitest sheet without its total is no result: no ranking lists it, so
// no count of the class's results counts it (its row in the ranking, the
// multitest view, the start list, the show view and the sending screen, its
// phase in the overall, the library's classes with results) until it is
// complete.
TEST_F(JudgingViewsCommands, AMultitestSheetWithoutItsTotalIsNoResultInAnyCount) {
  const json m{{"class", "m"}, {"show", "s"}};
  const auto counts = [&] {
    std::map<std::string, json> seen;
    seen["ranking"] = ok("ranking", m).at("class").at("results");
    seen["ranking lines"] = ok("ranking", m).at("lines").size();
    seen["multitest"] = ok("multitest", m).at("class").at("results");
    seen["start_list"] = ok("start_list", m).at("class").at("results");
    const json show = ok("show", {{"show", "s"}});
    for (const json& day : show.at("days")) {
      for (const json& row : day.at("classes")) {
        if (row.at("id") == "m") seen["show"] = row.at("results");
      }
    }
    const json sending = ok("sending", {{"show", "s"}});
    for (const json& send : sending.at("rows")) {
      if (send.at("class").at("id") == "D") seen["sending"] = send.at("class").at("results");
    }
    seen["overall"] =
        ok("overall", {{"class", "D"}, {"show", "s"}}).at("phases").at(0).at("results");
    const json library = ok("library");
    for (const json& listed : library) {
      if (listed.at("id") == "s") seen["library"] = listed.at("results");
    }
    return seen;
  };
  const auto expected = [](int results, int classes) {
    std::map<std::string, json> seen;
    for (const char* view :
         {"ranking", "ranking lines", "multitest", "start_list", "show", "sending", "overall"}) {
      seen[view] = results;
    }
    seen["library"] = classes;
    return seen;
  };
  // Item 1 only: the dressage and the jumping class have results, the
  // multitest none.
  EXPECT_EQ(counts(), expected(0, 2));

  json marks = json::object();
  for (int item = 1; item <= 18; ++item) marks[std::to_string(item)] = "7";
  ok("edit_sheet",
     {{"class", "m"}, {"entry", 3}, {"judge", "k1"}, {"marks", marks}, {"show", "s"}});
  EXPECT_EQ(counts(), expected(1, 3));
}

// Team dressage is judged on the teams' sheets: a team's sheet gives each
// member a result, so the class counts its members' results (and offers to
// be finalised) as its ranking places the team.
class TeamSheetCounts : public testing::OfficeTest {};

TEST_F(TeamSheetCounts, ATeamsSheetGivesEachOfItsMembersAResult) {
  RowsShow show;
  show.published(40, "3", "CD", 2);
  show.programme(8, "L4", "290",
                 R"({"tabellen": [{"felder": [{"nummer": 1}, {"nummer": 2, "koeffizient": 21}]}]})");
  show.team("A", "Alpha");
  show.team("B", "Beta");
  for (std::uint64_t id : {1, 2}) show.entry(id, 40).team = "A";
  for (std::uint64_t id : {3, 4}) show.entry(id, 40).team = "B";
  show.add_class("d", 40, "3").programme = 8;
  show.judge("d", "j1", "C");
  show.starts("d", {1, 2, 3, 4}, {1, 1, 2, 2}, {1, 2, 3, 4});
  show.team_sheet("d", "A", "j1", {{"1", "7"}, {"2", "8"}});
  show::ShowStore store = show::store_open(library() / "s.show");
  show::store_record(store, show.operations());

  const json d{{"class", "d"}, {"show", "s"}};
  const json ranking = ok("ranking", d);
  EXPECT_EQ(ranking.at("placed_count"), 1);
  EXPECT_EQ(ranking.at("class").at("results"), 2);
  EXPECT_EQ(ok("sheets", d).at("class").at("results"), 2);
  EXPECT_EQ(ok("start_list", d).at("class").at("results"), 2);
  const json view = ok("show", {{"show", "s"}});
  EXPECT_EQ(view.at("days").at(0).at("classes").at(0).at("results"), 2);
}

TEST_F(JudgingViewsCommands, ArgumentAndClassErrors) {
  for (const char* command : {"sheets", "multitest", "results"}) {
    EXPECT_EQ(error(command, json::object()), "missing argument class") << command;
    EXPECT_EQ(error(command, {{"class", 3}, {"show", "s"}}), "missing argument class") << command;
    EXPECT_EQ(error(command, {{"class", "d"}}), "missing argument show") << command;
    EXPECT_EQ(error(command, {{"class", "d"}, {"show", 1}}), "missing argument show") << command;
    EXPECT_EQ(error(command, {{"class", "zz"}, {"show", "s"}}), "unknown class zz") << command;
    EXPECT_EQ(error(command, {{"class", "d"}, {"show", "../s"}}), "not a show: ../s") << command;
    EXPECT_EQ(error(command, {{"class", "d"}, {"show", "t"}}), "no show t in the library")
        << command;
  }
  EXPECT_EQ(error("multitest", {{"class", "j"}, {"show", "s"}}), "class 9 is not a multitest");
  EXPECT_EQ(error("multitest", {{"class", "D"}, {"show", "s"}}), "class 5 is not a multitest");
}

// Each discipline's reasons for not finishing, as the federation lists them:
// several named alike ("ausgeschieden" in each).
class PhaseReasons : public testing::OfficeTest {
 protected:
  PhaseReasons() {
    RowsShow show;
    const std::tuple<std::uint32_t, const char*, const char*> reasons[] = {
        {1, "CS", "ausgeschieden"},  {2, "CS", "ausgeschieden Sturz Reiter"},
        {10, "CD", "ausgeschieden"}, {11, "CD", "eliminiert Lahmheit"},
        {17, "CA", "ausgeschieden"}, {18, "CA", "ausgeschieden Umwerfen"},
        {25, "CC", "ausgeschieden"}, {26, "CC", "ausgeschieden Verfassungsprüfung"}};
    for (const auto& [id, discipline, name] : reasons) show.reason(id, name, discipline);
    show.published(70, "1", "CC");
    show.published(80, "10", "CA");
    show.add_class("E", 70, "1");
    show.add_phase("E", "ED", show::PhaseKind::Dressage);
    show.add_phase("E", "EX", show::PhaseKind::Cross);
    show.add_phase("E", "EJ", show::PhaseKind::Jumping);
    show.add_class("D", 80, "10");
    show.add_phase("D", "DD", show::PhaseKind::Dressage);
    show.add_phase("D", "DM", show::PhaseKind::Marathon);
    show.add_phase("D", "DC", show::PhaseKind::Cones);
    show.add_phase("D", "DO", show::PhaseKind::Open);
    show.entry(1, 80);
    show.starts("DC", {1});
    // Chosen from the list of every discipline before: it stays listed.
    show.result("DC", 1, {}, 2);
    show::ShowStore store = show::store_open(library() / "s.show");
    show::store_record(store, show.operations());
  }

  std::vector<std::uint32_t> codes(const char* command, const char* class_id) {
    std::vector<std::uint32_t> listed;
    const json view = ok(command, {{"class", class_id}, {"show", "s"}});
    for (const json& reason : view.at("reasons")) {
      listed.push_back(reason.at("code"));
    }
    return listed;
  }
};

// A phase lists the reasons of its class's discipline, each once: a cross
// those of eventing, a driving phase those of driving; dressage and jumping
// phases keep their own.
TEST_F(PhaseReasons, APhaseListsItsClassReasons) {
  using Codes = std::vector<std::uint32_t>;
  EXPECT_EQ(codes("results", "EX"), (Codes{25, 26}));
  EXPECT_EQ(codes("results", "EJ"), (Codes{1, 2}));
  EXPECT_EQ(codes("sheets", "ED"), (Codes{10, 11}));
  EXPECT_EQ(codes("results", "DM"), (Codes{17, 18}));
  EXPECT_EQ(codes("results", "DO"), (Codes{17, 18}));
  EXPECT_EQ(codes("results", "DC"), (Codes{2, 17, 18}));
  EXPECT_EQ(codes("sheets", "DD"), (Codes{10, 11}));
}

class JudgingViewsPractice : public testing::PracticeShowTest {};

// Every class and phase of the practice show, each set up, answers its
// results and sheets (a line per start, a rider per starter of its dressage
// classes) and its multitest marks or the error that it is not a multitest.
TEST_F(JudgingViewsPractice, EveryClassAnswersItsViews) {
  for (const json& published : ok("published", {{"show", show_}})) {
    ok("set_up_class", {{"published", published.at("id")}, {"show", show_}});
  }
  std::size_t dressage = 0;
  const json show = ok("show", {{"show", show_}});
  for (const json& day : show.at("days")) {
    for (const json& row : day.at("classes")) {
      std::vector<json> ids = {row.at("id")};
      for (const json& phase : row.at("phases")) ids.push_back(phase);
      for (const json& id : ids) {
        const json args = {{"class", id}, {"show", show_}};
        const json results = ok("results", args);
        EXPECT_EQ(results.at("lines").size(), results.at("class").at("starters")) << id;
        const json sheets = ok("sheets", args);
        if (results.at("class").at("discipline") == "CD" && sheets.at("teams") == false) {
          ++dressage;
          EXPECT_EQ(sheets.at("riders").size(), results.at("lines").size()) << id;
          EXPECT_EQ(sheets.at("programmes").size(), 1u) << id;
        }
        const CommandAnswer multitest = office().call("multitest", args);
        if (multitest.ok()) {
          EXPECT_FALSE(multitest.value->at("items").empty()) << id;
        } else {
          EXPECT_TRUE(multitest.error.ends_with("is not a multitest")) << multitest.error;
        }
      }
    }
  }
  EXPECT_GT(dressage, 0u);
}

}  // namespace
}  // namespace judging_views_commands_test
}  // namespace corvano::office
