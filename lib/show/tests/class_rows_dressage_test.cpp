// Dressage classes with two judges, programmes chosen by the riders, youth
// finals and the modes of team dressage, replayed and ranked.

#include <gtest/gtest.h>

#include "corvano/show/class_rows.hpp"
#include "support/rows_show.hpp"

namespace corvano::show {
namespace {

using testing_support::failed_text;
using testing_support::ranked_texts;
using testing_support::RowsShow;
using Texts = std::vector<std::string>;

// Two movements, coefficients 1 and 2: 30 points a judge.
constexpr std::string_view kProgramme =
    R"({"tabellen": [{"felder": [{"nummer": 1, "koeffizient": 1},)"
    R"( {"nummer": 2, "koeffizient": 2}]}]})";

// Class "d" judged at C (j1) and E (j2); entries 1 to 4.
RowsShow dressage_show(std::optional<std::uint32_t> team_size = std::nullopt) {
  RowsShow show;
  show.published(40, "3", "CD", team_size);
  show.programme(8, "L4", "30", kProgramme);
  // A second programme with the same maximum, for the tests in which riders name their own.
  show.programme(9, "L5", "30", kProgramme);
  for (std::uint64_t id = 1; id <= 4; ++id) show.entry(id, 40);
  show.add_class("d", 40, "3").programme = 8;
  show.judge("d", "j1", "C");
  show.judge("d", "j2", "E");
  return show;
}

TEST(DressageRows, TwoJudgesRankedEndToEnd) {
  // With 30 points a judge, two judges make 60. Entry 1 gets 7 + 2 × 8 = 23 and 6 + 2 × 7 = 20, so
  // 43 of 60 or 71.67 percent; entry 2 gets 24 twice, so 48 of 60 or 80.0.
  RowsShow show = dressage_show();
  show.sheet("d", 1, "j1", {{"1", "7"}, {"2", "8"}});
  show.sheet("d", 1, "j2", {{"1", "6"}, {"2", "7"}});
  show.sheet("d", 2, "j1", {{"1", "8"}, {"2", "8"}});
  show.sheet("d", 2, "j2", {{"1", "8"}, {"2", "8"}});
  show.sheet("d", 3, "j1", {{"1", "9"}, {"2", "9"}});
  // Entry 3 has a sheet from one judge only and is out. It must keep its row but get no rank,
  // which the ranking shows as "3 -".
  show.result("d", 3, {}, 27);
  const ShowState state = show.state();

  const RankingInput rows = class_result_rows(state, "d");
  const auto* dressage = std::get_if<RankingInput::Dressage>(&rows.value);
  ASSERT_NE(dressage, nullptr) << failed_text(rows);
  // Judges in position order: E before C.
  ASSERT_EQ(dressage->judges.size(), 2u);
  // The judges were added as C, E, so neither the order of adding nor the letters would put E
  // first. The programme's judge ids have to follow the same order.
  EXPECT_EQ(dressage->judges[0].id, "j2");
  EXPECT_EQ(dressage->judges[0].letter, "E");
  EXPECT_EQ(dressage->programme.judge_ids, (Texts{"j2", "j1"}));
  EXPECT_FALSE(dressage->eventing);
  ASSERT_EQ(dressage->rows.size(), 3u);
  EXPECT_EQ(dressage->rows[0].sheets.size(), 2u);
  EXPECT_TRUE(dressage->rows[2].out);
  // The counterpart is the youth final test below, where the same definition does carry such
  // movements.
  EXPECT_FALSE(dressage->programme.tie_break_movements);

  const RankedClass ranked = rank_class_results(state, "d");
  EXPECT_EQ(ranked_texts(ranked), (Texts{"2 1 p80.0", "1 2 p71.67", "3 -"}));
  // Row 1 is entry 1, in second place; the points are kept under the judge's id, not the letter.
  EXPECT_EQ(ranked.rows[1].judges.at("j1"), testing_support::dec("23"));
  EXPECT_EQ(ranked.rows[1].judges.at("j2"), testing_support::dec("20"));
}

TEST(DressageRows, YouthFinalCarriesTheTieBreakMovements) {
  RowsShow show = dressage_show();
  // Replaces programme 8 under another name. The definition has only movements 1 and 2, so the
  // expected 15 and 17 can't come from it.
  show.programme(8, "TdJ Einste", "30", kProgramme);
  show.add_class("d", 40, "3").options.youth_final = true;
  show.sheet("d", 1, "j1", {{"1", "7"}});
  const RankingInput rows = class_result_rows(show.state(), "d");
  const auto& dressage = std::get<RankingInput::Dressage>(rows.value);
  EXPECT_EQ(dressage.programme.tie_break_movements, (Texts{"15", "17"}));
}

TEST(DressageRows, ProgrammesChosenByTheRiders) {
  RowsShow show = dressage_show();
  // The new name alone makes this a class whose riders choose their programme; the class still
  // refers to programme 8, but the entries now name 9. One sheet with one mark is still measured
  // against both judges' 60 points: 8 of 60 is 13.33, 7 of 60 is 11.67.
  show.programme(8, "AChoix", "30", kProgramme);
  show.entry(1, 40).programme = 9;
  show.entry(2, 40).programme = 9;
  show.sheet("d", 1, "j1", {{"1", "7"}});
  show.sheet("d", 2, "j1", {{"1", "8"}});
  EXPECT_EQ(ranked_texts(rank_class_results(show.state(), "d")),
            (Texts{"2 1 p13.33", "1 2 p11.67"}));

  // A rider who names no programme, or one the show does not hold.
  RowsShow missing = show;
  missing.entry(2, 40).programme.reset();
  EXPECT_EQ(failed_text(class_result_rows(missing.state(), "d")), "no programme");
  missing.entry(2, 40).programme = 77;
  EXPECT_EQ(failed_text(class_result_rows(missing.state(), "d")), "no programme");

  // Each rider is totalled against the programme it rode.
  RowsShow differing = show;
  differing.programme(10, "L6", "60", kProgramme);
  // L6 has a maximum of 60 a judge, so entry 2's 8 points count against 120 and give 6.67. It
  // falls behind entry 1, whose 7 of 60 remain 11.67.
  differing.entry(2, 40).programme = 10;
  EXPECT_EQ(ranked_texts(rank_class_results(differing.state(), "d")),
            (Texts{"1 1 p11.67", "2 2 p6.67"}));
}

TEST(DressageRows, NoClassProgramme) {
  RowsShow show = dressage_show();
  show.add_class("d", 40, "3").programme.reset();
  show.sheet("d", 1, "j1", {{"1", "7"}});
  EXPECT_EQ(failed_text(class_result_rows(show.state(), "d")), "no programme");
  // A class without a programme and one with an unreadable definition fail differently: the second
  // message names the programme and passes on the parser's words.
  show.programme(8, "L4", "30", "{");
  show.add_class("d", 40, "3").programme = 8;
  EXPECT_EQ(failed_text(class_result_rows(show.state(), "d")),
            "programme L4: EOF while parsing an object at line 1 column 1");
}

// Teams T1 (entries 1, 2) and T2 (entries 3, 4) of a team class.
RowsShow team_dressage_show() {
  // The starts matter as much as the teams, because the teams are collected from the start list.
  // By the sheets T1 has 21 + 21 = 42 of 60, or 70.0, and T2 has 24 + 22 = 46 of 60, or 76.67.
  RowsShow show = dressage_show(2);
  show.team("T1", "Alpha");
  show.team("T2", "Beta");
  show.entry(1, 40).team = "T1";
  show.entry(2, 40).team = "T1";
  show.entry(3, 40).team = "T2";
  show.entry(4, 40).team = "T2";
  show.starts("d", {1, 2, 3, 4});
  show.team_sheet("d", "T1", "j1", {{"1", "7"}, {"2", "7"}});
  show.team_sheet("d", "T1", "j2", {{"1", "7"}, {"2", "7"}});
  show.team_sheet("d", "T2", "j1", {{"1", "8"}, {"2", "8"}});
  show.team_sheet("d", "T2", "j2", {{"1", "8"}, {"2", "7"}});
  return show;
}

TEST(DressageRows, TeamDressageRankedEndToEnd) {
  const ShowState state = team_dressage_show().state();
  const RankingInput rows = class_result_rows(state, "d");
  const auto* teams = std::get_if<RankingInput::DressageTeams>(&rows.value);
  ASSERT_NE(teams, nullptr) << failed_text(rows);
  EXPECT_EQ(teams->team_mode, scoring::TeamMode::none);
  EXPECT_FALSE(teams->one_judge_per_member);
  ASSERT_EQ(teams->rows.size(), 2u);
  // The input rows aren't ranked yet, so Alpha still comes before Beta, the later winner.
  EXPECT_EQ(teams->rows[0].name, "Alpha");
  EXPECT_EQ(teams->teams[1].members, (Texts{"3", "4"}));
  // The ranked teams come first, marked T. The riders follow in entry order, each with the rank of
  // their team.
  EXPECT_EQ(ranked_texts(rank_class_results(state, "d")),
            (Texts{"T2 1 p76.67 T", "T1 2 p70.0 T", "1 2", "2 2", "3 1", "4 1"}));
}

TEST(DressageRows, TeamDressageModes) {
  struct Case {
    const char* name;
    bool team_3_2;
    const char* definition_extra;
    scoring::TeamMode mode;
  };
  // The okv flag counts only as a JSON boolean, not as the text "true", and the class option for
  // 3/2 takes precedence over it.
  const Case cases[] = {
      {"plain", false, "", scoring::TeamMode::none},
      {"okv", false, R"(, "okv_mannschaftsdressur": true)", scoring::TeamMode::group_means},
      {"okv given as text", false, R"(, "okv_mannschaftsdressur": "true")",
       scoring::TeamMode::none},
      {"3/2 wins over okv", true, R"(, "okv_mannschaftsdressur": true)",
       scoring::TeamMode::three_two},
  };
  for (const Case& c : cases) {
    RowsShow show = team_dressage_show();
    std::string definition(kProgramme);
    // Inserts just before the last brace, so the extra member lands at the top level of the
    // definition. The empty extra of the first case leaves it unchanged.
    definition.insert(definition.size() - 1, c.definition_extra);
    show.programme(8, "L4", "30", definition);
    show.add_class("d", 40, "3").options.team_3_2 = c.team_3_2;
    const RankingInput rows = class_result_rows(show.state(), "d");
    const auto* teams = std::get_if<RankingInput::DressageTeams>(&rows.value);
    ASSERT_NE(teams, nullptr) << c.name << ": " << failed_text(rows);
    EXPECT_EQ(teams->team_mode, c.mode) << c.name;
    EXPECT_EQ(teams->one_judge_per_member, c.team_3_2) << c.name;
  }
}

TEST(DressageRows, TeamsWithAMemberWhoDoesNotStartAreLeftOut) {
  RowsShow show = team_dressage_show();
  // T2 still has both judges' sheets and entry 3 still starts, yet the whole team is dropped.
  show.entry(4, 40).status = EntryStatus::NotStarting;
  const RankingInput rows = class_result_rows(show.state(), "d");
  const auto& teams = std::get<RankingInput::DressageTeams>(rows.value);
  ASSERT_EQ(teams.rows.size(), 1u);
  EXPECT_EQ(teams.rows[0].id, "T1");
}

TEST(DressageRows, TeamDressageRefusesProgrammesChosenByTheRiders) {
  RowsShow show = team_dressage_show();
  show.programme(8, "AlaCarte", "30", kProgramme);
  EXPECT_EQ(failed_text(class_result_rows(show.state(), "d")),
            "team dressage with programmes chosen by the riders");
}

TEST(DressageRows, TeamClassWithoutTeamsInTheStartListRanksRiders) {
  // The class has a team size and entry 1 has a team, but there is no start list, so the riders
  // are ranked one by one.
  RowsShow show = dressage_show(2);
  show.entry(1, 40).team = "T1";
  show.sheet("d", 1, "j1", {{"1", "7"}});
  EXPECT_TRUE(
      std::holds_alternative<RankingInput::Dressage>(class_result_rows(show.state(), "d").value));
}

TEST(DressageRows, TeamsOfTheStartList) {
  RowsShow show = team_dressage_show();
  // Entry 4 goes first in its team's order; entry 2 has no team order.
  show.starts("d", {1, 2, 3, 4}, {2, std::nullopt, 2, 1});
  const ShowState state = show.state();
  const auto teams = collect_team_rows(state, "d");
  ASSERT_EQ(teams.size(), 2u);
  // T2's lowest team order is 1 and T1's is 2, so T2 goes first despite its later id. Within T1,
  // entry 1 with order 2 comes before entry 2, which has none.
  EXPECT_EQ(teams[0].team, "T2");
  ASSERT_EQ(teams[0].members.size(), 2u);
  EXPECT_EQ(teams[0].members[0]->id, 4u);
  EXPECT_EQ(teams[1].team, "T1");
  EXPECT_EQ(teams[1].members[1]->id, 2u);

  // Without team orders: teams by id, members by start order.
  RowsShow plain = team_dressage_show();
  plain.starts("d", {4, 2, 3, 1});
  const ShowState plain_state = plain.state();
  const auto plain_teams = collect_team_rows(plain_state, "d");
  ASSERT_EQ(plain_teams.size(), 2u);
  // Entry 4 of T2 starts first of all, yet T1 leads, since the start order now sorts only the
  // members inside a team.
  EXPECT_EQ(plain_teams[0].team, "T1");
  EXPECT_EQ(plain_teams[0].members[0]->id, 2u);
  EXPECT_EQ(plain_teams[1].members[0]->id, 4u);
  EXPECT_TRUE(collect_team_rows(plain_state, "no list").empty());
}

TEST(DressageRows, SheetsWithoutResultsMakeClassEntries) {
  RowsShow show = dressage_show();
  // Entry 1 has a result without a sheet, entry 2 a sheet without a result, and entry 3 is only on
  // the start list. The first two make entries; starting alone doesn't.
  show.sheet("d", 2, "j1", {{"1", "7"}});
  show.result("d", 1, {});
  show.starts("d", {1, 2, 3});
  const ShowState state = show.state();
  const auto entries = class_result_entries(state, "d");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].entry->id, 1u);
  EXPECT_EQ(entries[1].entry->id, 2u);
  // Entry 2 still gets a result to read, empty and not out, so callers need no special case for
  // it.
  EXPECT_TRUE(entries[1].result->values.empty());
  EXPECT_FALSE(entries[1].result->out);
}

}  // namespace
}  // namespace corvano::show
