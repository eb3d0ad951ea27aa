#include <gtest/gtest.h>

#include "corvano/views/ranking_view.hpp"
#include "views_fixture.hpp"

namespace corvano::views {
namespace {

using show::testing_support::kOneRoundTable;
using testing::column;
using testing::expect_keys;
using testing::failure_of;
using testing::RowsShow;
using testing::value_of;

show::Assignment judge(const char* id, std::optional<std::string> letter = std::nullopt) {
  show::Assignment assignment;
  assignment.id = id;
  assignment.letter = std::move(letter);
  return assignment;
}

TEST(ViewsRanking, IndividualClassInRankingOrder) {
  RowsShow show;
  show.published(1, "1", "CS").scoring_table = 1;
  show.table(1, "A", kOneRoundTable);
  show.reason(3, "");
  show.reason(4, "retired");
  for (std::uint64_t id = 1; id <= 4; ++id) show.entry(id, 1);
  auto& cls = show.add_class("c", 1);
  cls.scoring_table = 1;
  show.starts("c", {1, 2, 3, 4});
  show.result("c", 1, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "60"}});
  show.result("c", 2, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "70"}});
  show.result("c", 3, {}, 3);
  show.result("c", 4, {}, 4);
  const nlohmann::json view = value_of(build_ranking_view(show.state(), "c"));
  EXPECT_EQ(view.size(), 8u);
  // Every starter has a result (an out reason counts): none is named, and
  // nothing refuses the finalisation.
  EXPECT_EQ(view.at("without_result"), nlohmann::json::array());
  EXPECT_EQ(view.at("finalise_refusal"), nullptr);
  const nlohmann::json& lines = view.at("lines");
  EXPECT_EQ(column(lines, "id"), (std::vector<nlohmann::json>{"2", "1", "3", "4"}));
  EXPECT_EQ(lines[0].size(), 18u);
  expect_keys(lines[0], R"({"team": false, "rank": 1, "manual": false, "draw": false,
      "rider": "Rider 1002", "horse": "H2", "club": "", "faults": "0", "time": "70",
      "judges": {}, "judge_percentages": {}, "part_a": null, "part_b": null, "out": null})");
  EXPECT_EQ(lines[2].at("rank"), nullptr);
  EXPECT_EQ(lines[2].at("out"), nullptr);  // the reason's name is empty
  EXPECT_EQ(lines[3].at("out"), "retired");
  EXPECT_EQ(view.at("judge_order"), nlohmann::json::array());
}

TEST(ViewsRanking, TeamClassListsEachTeamWithItsRiders) {
  RowsShow show;
  show.published(1, "1", "CS", 2).scoring_table = 1;
  show.table(1, "A", kOneRoundTable);
  show.team("t1", "Bern");
  show.team("t2", "Thun");
  show.entry(1, 1).team = "t1";
  show.entry(2, 1).team = "t1";
  show.entry(3, 1).team = "t2";
  show.entry(4, 1).team = "t2";
  auto& cls = show.add_class("c", 1);
  cls.scoring_table = 1;
  cls.teams = {"t1", "t2"};
  show.starts("c", {1, 2, 3, 4}, {1, 1, 2, 2});
  for (std::uint64_t id = 1; id <= 4; ++id) {
    show.result("c", id,
                {{"strafpunkte_initial_1", id <= 2 ? "8" : "0"}, {"zeit_initial_1", "60"}});
  }
  const nlohmann::json lines = value_of(build_ranking_view(show.state(), "c")).at("lines");
  EXPECT_EQ(column(lines, "id"), (std::vector<nlohmann::json>{"t2", "3", "4", "t1", "1", "2"}));
  EXPECT_EQ(column(lines, "rider")[0], "Thun");
  for (const nlohmann::json& line : lines) {
    if (line.at("team") == true) {
      EXPECT_NE(line.at("rank"), nullptr);
    } else {
      EXPECT_EQ(line.at("rank"), nullptr);
      EXPECT_EQ(line.at("placed"), false);
    }
  }
}

TEST(ViewsRanking, TeamDressageListsMembersInTheTeamsOrder) {
  RowsShow show;
  show.published(40, "3", "CD", 2);
  show.programme(8, "L4", "290", R"({"tabellen": [{"felder": [{"nummer": 1}, {"nummer": 2}]}]})");
  show.team("T1", "Alpha");
  show.team("T2", "Beta");
  for (std::uint64_t id = 1; id <= 4; ++id) show.entry(id, 40).team = id <= 2 ? "T1" : "T2";
  show.add_class("d", 40, "3").programme = 8;
  show.judge("d", "j1", "C");
  // Entry 2 starts before entry 1 in team T1.
  show.starts("d", {3, 2, 4, 1}, {2, 1, 2, 1});
  show.team_sheet("d", "T1", "j1", {{"1", "6"}, {"2", "6"}});
  show.team_sheet("d", "T2", "j1", {{"1", "8"}, {"2", "8"}});
  const nlohmann::json lines = value_of(build_ranking_view(show.state(), "d")).at("lines");
  EXPECT_EQ(column(lines, "id"), (std::vector<nlohmann::json>{"T2", "3", "4", "T1", "2", "1"}));
  EXPECT_EQ(lines[0].at("rank"), 1);
  EXPECT_EQ(lines[1].at("rank"), nullptr);
  EXPECT_EQ(lines[1].at("rider"), "Rider 1003");
}

TEST(ViewsRanking, LinesOfRowsWithoutEntryAndJudgeKeys) {
  show::ShowState state;
  state.assignments["a1"] = judge("a1", "C");
  state.assignments["a2"] = judge("a2");
  show::RankedRow row;
  row.id = "12a";
  row.rank = 3;
  row.placed = true;
  row.judges = {{"a1", testing::dec("7.5")}, {"a2", testing::dec("8")}, {"zz", testing::dec("6")}};
  const nlohmann::json line = value_of(ranking_line(row, state, "c", true));
  expect_keys(line, R"({"rider": "12a", "horse": "", "club": "", "rank": null, "placed": false,
      "judges": {"C": "7.5", "a2": "8", "zz": "6"}})");
  row.team = true;
  row.id = "t9";
  expect_keys(value_of(ranking_line(row, state, "c", true)), R"({"rider": "t9", "rank": 3})");

  const show::Assignment first = judge("x", "E");
  const show::Assignment bare = judge("y");
  const show::Assignment second = judge("z", "H");
  EXPECT_EQ(collect_judge_order({&first, &bare, &second}), (std::vector<std::string>{"E", "H"}));
}

// Over a class's open phases, in start order and each starter once: who is
// entered and has in none of them a result with values, an out reason, a
// judge's sheet, or a result or sheet of her team. The starters of a final
// phase are out of it and not named.
TEST(ViewsRanking, StartersWithoutAResultOverTheOpenPhases) {
  RowsShow show;
  show.published(70, "4", "CC");
  show.table(3, "A", kOneRoundTable);
  show.reason(27, "ausgeschieden");
  show.team("t", "Alpha");
  show.team("u", "Beta");
  show.add_class("E", 70, "4");
  show.add_phase("E", "Ex", show::PhaseKind::Cross);
  show.add_phase("E", "Ej", show::PhaseKind::Jumping).scoring_table = 3;
  show.add_phase("E", "Ey", show::PhaseKind::Jumping).scoring_table = 3;
  for (std::uint64_t id = 1; id <= 12; ++id) show.entry(id, 70);
  show.entry(5, 70).status = show::EntryStatus::NotStarting;
  show.entry(6, 70).team = "t";
  show.entry(10, 70).team = "u";
  show.entry(11, 70).team = "u";
  // 8 twice, 9 also in the final phase.
  show.starts("Ex", {8, 1, 3, 4, 9, 8, 12});
  show.starts("Ej", {2, 5, 6, 7, 10, 11, 1});
  show.starts("Ey", {9});
  show.finalise("Ey");
  show.judge("Ex", "j", "C");
  show.result("Ex", 1, {{"strafpunkte_initial_1", "0"}});
  show.result("Ej", 2, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "61"}});
  show.result("Ex", 3, {}, 27);
  show.sheet("Ex", 4, "j", {{"1", "7"}});
  show.team_result("Ej", "t", {{"strafpunkte_initial_1", "4"}});
  show.team_sheet("Ex", "u", "j", {{"1", "6"}});
  // A record without values or an out reason is no result.
  show.result("Ex", 12, {});
  const show::ShowState state = show.state();
  std::vector<std::uint64_t> named;
  for (const StarterWithoutResult& starter : starters_without_result(state, state.classes.at("E")))
    named.push_back(starter.entry);
  EXPECT_EQ(named, (std::vector<std::uint64_t>{8, 12, 7}));
  // A phase of its own: its list alone, the team sheet of the cross not counted.
  std::vector<std::uint64_t> own;
  for (const StarterWithoutResult& starter : starters_without_result(state, state.classes.at("Ej")))
    own.push_back(starter.entry);
  EXPECT_EQ(own, (std::vector<std::uint64_t>{7, 10, 11, 1}));
}

// The ranking view names its starters without a result from the records its
// ranking read: the same starters, in start order, as the walk of the show's
// own records names, whatever record a starter has.
TEST(ViewsRanking, RankingViewNamesTheStartersWithoutAResultOfTheShow) {
  RowsShow show;
  show.published(1, "1", "CS").scoring_table = 1;
  show.table(1, "A", kOneRoundTable);
  show.reason(3, "retired");
  show.team("t", "Bern");
  for (std::uint64_t id = 1; id <= 10; ++id) show.entry(id, 1);
  show.entry(6, 1).status = show::EntryStatus::NotStarting;
  show.entry(8, 1).team = "t";
  auto& cls = show.add_class("c", 1);
  cls.scoring_table = 1;
  // 9 twice.
  show.starts("c", {9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  show.judge("c", "j", "C");
  show.result("c", 1, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "60"}});
  show.result("c", 2, {}, 3);  // out: a result
  show.result("c", 3, {});     // no values, no reason: none
  show.result("c", 4, {});     // none, but a sheet beside it
  show.sheet("c", 4, "j", {{"1", "7"}});
  show.sheet("c", 5, "j", {{"1", "6"}});  // a sheet alone
  show.team_result("c", "t", {{"strafpunkte_initial_1", "4"}});
  const show::ShowState state = show.state();
  std::vector<std::uint64_t> walked;
  for (const StarterWithoutResult& starter : starters_without_result(state, state.classes.at("c")))
    walked.push_back(starter.entry);
  EXPECT_EQ(walked, (std::vector<std::uint64_t>{9, 3, 7, 10}));
  std::vector<std::uint64_t> viewed;
  for (const StarterWithoutResult& starter : build_ranking_view(state, "c").without_result)
    viewed.push_back(starter.entry);
  EXPECT_EQ(viewed, walked);
  EXPECT_EQ(value_of(build_ranking_view(state, "c")).at("without_result"),
            nlohmann::json::parse(ranking_view_text(state, "c")).at("without_result"));
  // Every starter with a result: none named.
  show.result("c", 3, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "62"}});
  for (const std::uint64_t id : {7, 9, 10}) {
    show.result("c", id, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "63"}});
  }
  EXPECT_TRUE(build_ranking_view(show.state(), "c").without_result.empty());
}

TEST(ViewsRanking, UnknownClass) {
  EXPECT_EQ(failure_of([] { build_ranking_view(show::ShowState{}, "x"); }), "unknown class x");
}

}  // namespace
}  // namespace corvano::views
