// Jumping classes, jumping team classes and cross phases, replayed and
// ranked end to end, and the refusals of the class dispatch.

#include <gtest/gtest.h>

#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "support/rows_show.hpp"

namespace corvano::show {
namespace {

using testing_support::dec;
using testing_support::failed_text;
using testing_support::kOneRoundTable;
using testing_support::jumping_team_show;
using testing_support::ranked_texts;
using testing_support::RowsShow;
using Texts = std::vector<std::string>;

// The literal breaks after \xA9 because a hex escape takes in every hex digit that follows: joined
// up, the "a" of "al" would become part of the escape. The jumping refusals and the cross test
// both compare against this text.
constexpr std::string_view kIdealTimeText =
    "temps id\xC3\xA9"
    "al \xC3\xA0 saisir (D\xC3\xA9tails\xE2\x80\xA6) \xC2\xB7 Idealzeit eingeben "
    "(Details\xE2\x80\xA6)";

// The ranking is thrown away, since only the text of its failure matters. The tests hold it
// against failed_text of class_result_rows, so both ways into the dispatch must refuse with the
// same words.
std::string rank_failure(const ShowState& state, const std::string& class_id) {
  return testing_support::failure_of([&] { (void)rank_class_results(state, class_id); });
}

// Entries 1 to 4 ride; 5 does not start and 6 rides hors concours, both
// with results.
RowsShow jumping_show() {
  // Only the data is set up here. The status of entry 5 and the hors concours flag of entry 6 are
  // left to the test that needs them; elsewhere both are ordinary riders, clear in 50.
  RowsShow show;
  show.published(10, "7", "CS");
  show.table(3, "A", kOneRoundTable);
  show.reason(5, "ausgeschieden");
  for (std::uint64_t id = 1; id <= 6; ++id) show.entry(id, 10);
  Class& cls = show.add_class("c", 10, "7");
  cls.scoring_table = 3;
  // Of the times of entries 1 to 4, only the 62 of entry 3 lies over this maximum, so it alone can
  // gain time penalties.
  cls.options.max_time = dec("60");
  cls.options.max_time_penalties = true;
  show.result("c", 1, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "59.5"}});
  show.result("c", 2, {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "58"}});
  show.result("c", 3, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "62"}});
  // No values, only reason 5: the row must still be built, and it ends up without a rank.
  show.result("c", 4, {}, 5);
  show.result("c", 5, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "50"}});
  show.result("c", 6, {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "50"}});
  return show;
}

TEST(JumpingRows, ReplayedClassIsRankedEndToEnd) {
  RowsShow show = jumping_show();
  // Asking for an entry or a class again gives access to the one already there, so a test can
  // change one property and keep the rest of the fixture. The edits have to come before state() is
  // called.
  Entry& not_starting = show.entry(5, 10);
  not_starting.status = EntryStatus::NotStarting;
  show.entry(6, 10).hors_concours = true;
  const ShowState state = show.state();

  const RankingInput rows = class_result_rows(state, "c");
  const auto* jumping = std::get_if<RankingInput::Jumping>(&rows.value);
  ASSERT_NE(jumping, nullptr) << failed_text(rows);
  // Entries 5 and 6 have results, and their 50 seconds without faults would lead the class, yet
  // neither gets a row.
  ASSERT_EQ(jumping->rows.size(), 4u);
  // Rows come in entry order here, not in ranking order, so index 2 is entry 3 and index 3 is
  // entry 4.
  const scoring::JumpingEntry& over_time = jumping->rows[2];
  EXPECT_EQ(over_time.id, "3");
  EXPECT_EQ(over_time.name_text(), "H3");
  // Two seconds over the maximum time add 0.8 to the first round.
  EXPECT_EQ(over_time.values.at("strafpunkte_initial_1"), dec("0.8"));
  EXPECT_EQ(jumping->rows[3].reason_order, 5u);
  EXPECT_EQ(jumping->rows[3].reason_kind, scoring::kReasonEliminated);

  // The one that does not start counts as a starter; hors concours does not.
  EXPECT_EQ(class_starter_count(state, "c"), 5u);
  // Faults decide before time: entry 3 with 0.8 in 62 seconds comes ahead of entry 2 with 4 in 58.
  // Entry 4 is listed last with a dash for its rank. The placed count of 2 is what the class
  // yields while its placed_count option is unset.
  const RankedClass ranked = rank_class_results(state, "c");
  EXPECT_EQ(ranked_texts(ranked), (Texts{"1 1 f0 t59.5", "3 2 f0.8 t62", "2 3 f4 t58", "4 -"}));
  EXPECT_EQ(ranked.placed_count, 2u);
}

TEST(JumpingRows, RanksSetByHandAndThePlacedCountOption) {
  RowsShow show = jumping_show();
  show.add_class("c", 10, "7").options.placed_count = 1;
  // Entry 2 has 4 faults and would rank behind the clear rounds; the rank set by hand lifts it to
  // the top and marks its row as manual.
  show.rank("c", 2, 1);
  const RankedClass ranked = rank_class_results(show.state(), "c");
  EXPECT_EQ(ranked.placed_count, 1u);
  ASSERT_FALSE(ranked.rows.empty());
  EXPECT_EQ(ranked.rows[0].id, "2");
  EXPECT_TRUE(ranked.rows[0].manual);
}

TEST(JumpingRows, ReasonsTheShowDoesNotKnowAreOther) {
  RowsShow show = jumping_show();
  // This takes the place of the fixture's result for entry 4. Number 99 was never registered as a
  // reason, so its kind cannot be looked up, but the row stays.
  show.result("c", 4, {}, 99);
  const RankingInput rows = class_result_rows(show.state(), "c");
  EXPECT_EQ(std::get<RankingInput::Jumping>(rows.value).rows[3].reason_kind, scoring::kReasonOther);
}

TEST(JumpingRows, GuestHorseNamesTheRow) {
  RowsShow show = jumping_show();
  show.entry(1, 10).guest_horse = "Guest";
  // The rows read the name from the state: it must outlive them.
  const ShowState state = show.state();
  const RankingInput rows = class_result_rows(state, "c");
  EXPECT_EQ(std::get<RankingInput::Jumping>(rows.value).rows[0].name_text(), "Guest");
}

TEST(JumpingRows, RefusalsOfTheDispatch) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; all they may
    // change is the show passed in.
    void (*edit)(RowsShow&);
    std::string text;
  };
  // A table that is not set and a number without a table, such as 4, give the same text. An empty
  // discipline code leaves the message ending in a space. CC is refused here because this class
  // has no phases.
  const Case cases[] = {
      {"unknown published class", [](RowsShow& s) { s.add_class("c", 99); }, "no published class"},
      {"options not covered",
       [](RowsShow& s) {
         // Two options are listed but only the first, Stil, is named in the refusal.
         s.add_class("c", 10).options.not_covered = {"Stil", "Zeit"};
       },
       "class option Stil"},
      {"no scoring table", [](RowsShow& s) { s.add_class("c", 10).scoring_table.reset(); },
       "no scoring table"},
      {"unknown scoring table", [](RowsShow& s) { s.add_class("c", 10).scoring_table = 4; },
       "no scoring table"},
      {"empty table", [](RowsShow& s) { s.table(3, "A", ""); }, "scoring table A: Empty"},
      {"missing key", [](RowsShow& s) { s.table(3, "A", R"({"bloecke": [1]})"); },
       "scoring table A: Missing(\"definierte_felder\")"},
      {"ideal time",
       [](RowsShow& s) {
         s.table(3, "A",
                 R"({"bloecke": [{"definierte_felder": [], "zeit": [], "strafpunkte": [],)"
                 R"( "idealzeit": true}]})");
       },
       std::string(kIdealTimeText)},
      {"other discipline", [](RowsShow& s) { s.published(10, "7", "XY"); }, "discipline XY"},
      {"empty discipline", [](RowsShow& s) { s.published(10, "7", ""); }, "discipline "},
      {"eventing without phases", [](RowsShow& s) { s.published(10, "7", "CC"); }, "discipline CC"},
  };
  for (const Case& c : cases) {
    // Each case edits a fresh show, so no edit carries over to the next one.
    RowsShow show = jumping_show();
    c.edit(show);
    const ShowState state = show.state();
    EXPECT_EQ(failed_text(class_result_rows(state, "c")), c.text) << c.name;
    EXPECT_EQ(rank_failure(state, "c"), c.text) << c.name;
  }
  const ShowState state = jumping_show().state();
  EXPECT_EQ(failed_text(class_result_rows(state, "nope")), "unknown class nope");
  EXPECT_EQ(rank_failure(state, "nope"), "unknown class nope");
}

TEST(JumpingRows, IdealTimeTablesRankWithTheClassIdealTime) {
  RowsShow show = jumping_show();
  show.table(3, "A",
             R"({"bloecke": [{"definierte_felder": ["strafpunkte_initial_1", "zeit_initial_1"],)"
             R"( "zeit": ["zeit_initial_1"], "strafpunkte": ["strafpunkte_initial_1"],)"
             R"( "idealzeit": true}]})");
  // The same kind of table is refused when the class has no ideal time. With 60 set, entry 1 at
  // 59.5 has a gap of 0.5 and wins; entries 5 and 6 are also clear and faster at 50, but are 10
  // seconds away.
  show.add_class("c", 10, "7").options.ideal_time = dec("60");
  const RankedClass ranked = rank_class_results(show.state(), "c");
  ASSERT_GE(ranked.rows.size(), 2u);
  EXPECT_EQ(ranked.rows[0].id, "1");
  EXPECT_EQ(ranked.rows[0].ideal_time_gap, dec("0.5"));
}

TEST(JumpingRows, TeamClassGroupsItsMembersByTeam) {
  const ShowState state = jumping_team_show().state();
  const RankingInput rows = class_result_rows(state, "t");
  const auto* teams = std::get_if<RankingInput::JumpingTeams>(&rows.value);
  ASSERT_NE(teams, nullptr) << failed_text(rows);
  ASSERT_EQ(teams->teams.size(), 2u);
  EXPECT_EQ(teams->teams[0].id, "T1");
  EXPECT_EQ(teams->teams[0].name, "Alpha");
  EXPECT_EQ(teams->teams[0].members.size(), 2u);
  EXPECT_EQ(teams->teams[1].name, "T2");
  EXPECT_EQ(teams->member_teams,
            (std::map<std::string, std::string>{{"11", "T1"}, {"12", "T1"}, {"13", "T2"}}));
  // Teams are the starters here: two, not the three riders. In the ranking the teams come first,
  // marked T, and each member follows with the rank of its team, so 11 and 12 are second with T1.
  EXPECT_EQ(class_starter_count(state, "t"), 2u);
  EXPECT_EQ(ranked_texts(rank_class_results(state, "t")),
            (Texts{"T2 1 f0 t59 T", "T1 2 f4 t121 T", "11 2", "12 2", "13 1"}));
}

TEST(JumpingRows, TeamClassWithoutTeamsRanksRiders) {
  RowsShow show = jumping_team_show();
  // The class keeps its team size, but with no entry in a team there is nothing to group, so the
  // dispatch falls back to single riders.
  for (std::uint64_t id = 11; id <= 13; ++id) show.entry(id, 20).team.reset();
  EXPECT_TRUE(
      std::holds_alternative<RankingInput::Jumping>(class_result_rows(show.state(), "t").value));
  // Team size 0 is no team class, whatever the entries say.
  EXPECT_TRUE(std::holds_alternative<RankingInput::Jumping>(
      class_result_rows(jumping_team_show(0).state(), "t").value));
}

TEST(JumpingRows, TeamResultsRankTheTeamsOnly) {
  RowsShow show = jumping_team_show();
  show.add_class("t", 20, "8").options.team_only = true;
  // T2 is recorded first, yet T1 heads the rows. Each team result becomes a single member with the
  // id "team:" plus the team's id. It stands for no rider, so member_teams stays empty and no
  // rider rows follow the teams.
  show.team_result("t", "T2", {{"strafpunkte_initial_1", "8"}, {"zeit_initial_1", "70"}});
  show.team_result("t", "T1", {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "75"}});
  const ShowState state = show.state();
  const RankingInput rows = class_result_rows(state, "t");
  const auto& teams = std::get<RankingInput::JumpingTeams>(rows.value);
  ASSERT_EQ(teams.teams.size(), 2u);
  EXPECT_EQ(teams.teams[0].members.at(0).id, "team:T1");
  EXPECT_TRUE(teams.member_teams.empty());
  EXPECT_EQ(ranked_texts(rank_class_results(state, "t")),
            (Texts{"T1 1 f4 t75 T", "T2 2 f8 t70 T"}));
}

// An eventing class "e" with its cross phase "x"; entries 1 to 4.
RowsShow cross_show() {
  RowsShow show;
  show.published(30, "9", "CC");
  show.reason(27, "ausgeschieden");
  // Same name as reason 27 but bound to CC. Entry 3 needs 600.01 seconds, over twice the 300
  // allowed, and is given this one; entry 4 keeps the 27 recorded with its result.
  show.reason(40, "ausgeschieden", "CC");
  for (std::uint64_t id = 1; id <= 4; ++id) show.entry(id, 30);
  show.add_class("e", 30, "9");
  show.add_phase("e", "x", PhaseKind::Cross).options.ideal_time = dec("300");
  // No penalty field is recorded, which counts as 0 faults.
  show.result("x", 1, {{"zeit_initial_1", "305"}});
  show.result("x", 2, {{"strafpunkte_initial_1", "20"}, {"zeit_initial_1", "300"}});
  show.result("x", 3, {{"zeit_initial_1", "600.01"}});
  show.result("x", 4, {{"zeit_initial_1", "290"}}, 27);
  return show;
}

TEST(CrossRows, WithAnIdealTime) {
  // The time over the ideal costs nothing while ideal_time_penalties is off: entry 1 stays at 0
  // faults with a gap of 5 and beats entry 2, which hit the ideal time but has 20.
  const ShowState state = cross_show().state();
  EXPECT_EQ(class_discipline_code(state, state.classes.at("x")), "CROSS");
  EXPECT_EQ(
      ranked_texts(rank_class_results(state, "x")),
      (Texts{"1 1 f0 t305 g5", "2 2 f20 t300 g0", "3 - f0 t600.01 g300.01", "4 - f0 t290 g10"}));
  // Twice the ideal time and more puts a rider out, with the eventing reason.
  EXPECT_EQ(entry_is_done_in_class(state, "x", 3), 40u);
  EXPECT_EQ(entry_is_done_in_class(state, "x", 4), 27u);
  EXPECT_EQ(entry_is_done_in_class(state, "x", 1), std::nullopt);
}

TEST(CrossRows, IdealTimePenalties) {
  RowsShow show = cross_show();
  // The phase keeps its ideal time of 300, so the 5 seconds that entry 1 is over now turn into 2.0
  // faults. It still leads, as entry 2 has 20.
  show.add_phase("e", "x", PhaseKind::Cross).options.ideal_time_penalties = true;
  const RankedClass ranked = rank_class_results(show.state(), "x");
  ASSERT_FALSE(ranked.rows.empty());
  EXPECT_EQ(ranked_texts(ranked)[0], "1 1 f2.0 t305 g5");
}

TEST(CrossRows, WithoutAnIdealTime) {
  RowsShow show = cross_show();
  // A cross needs its ideal time whatever its results hold, and is refused with the same text as a
  // jumping table that asks for one.
  show.add_phase("e", "x", PhaseKind::Cross).options.ideal_time.reset();
  const ShowState state = show.state();
  EXPECT_EQ(failed_text(class_result_rows(state, "x")), kIdealTimeText);
  // Every class entry counts as a starter of failed rows.
  EXPECT_EQ(class_starter_count(state, "x"), 4u);
}

}  // namespace
}  // namespace corvano::show
