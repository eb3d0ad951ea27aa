/*
 * Checks how the results of team members become one team result. The tests go from the field names
 * found in a table, through the sums per round and the reasons that put a team out, to the ranking
 * of whole teams. The case tables hold the members, the flag that makes every result count and the
 * expected outcome. Small helpers build the members, and two of the tests share one two-round
 * table while the others build their own.
 */
#include "corvano/scoring/jumping_team.hpp"

#include <gtest/gtest.h>

#include "jumping_fixture.hpp"

namespace corvano::scoring {
namespace {

using testing::definition;
using testing::entry;
using testing::render;
using testing::round_block;
using testing::values;
using Lines = std::vector<std::string>;

// The blocks stand with the latest round first, so initial_1 comes last although it is ridden
// first.
const JumpingTable kTwoRounds =
    testing::table("A", definition({round_block("initial_2"), round_block("initial_1")}));

JumpingEntry round_one(const char* penalties, const char* time) {
  return entry("m", {{"strafpunkte_initial_1", penalties}, {"zeit_initial_1", time}});
}

// The id is read twice, so it is copied into the first field; only the member list is moved.
JumpingTeam team(std::string id, std::vector<JumpingEntry> members) {
  return {id, "Team " + id, std::move(members)};
}

TEST(JumpingTeam, FieldPairsFromEveryList) {
  const JumpingTable table = testing::table(
      "A", definition({{{"strafpunkte_stechen_1"}, {}, {}},
                       {{"foo", "zeit_initial_2"}, {"zeit_initial_1"}, {"strafpunkte_"}}}));
  // The pairs come sorted by suffix, with the bare prefix first as an empty suffix. One name is
  // enough for a pair: the table holds only strafpunkte_stechen_1, yet zeit_stechen_1 is filled in
  // beside it. The name foo has neither prefix and gives nothing, and the flag is true just for
  // the stechen suffix.
  const std::vector<TeamFieldPair> expected{
      {"", "strafpunkte_", "zeit_", false},
      {"initial_1", "strafpunkte_initial_1", "zeit_initial_1", false},
      {"initial_2", "strafpunkte_initial_2", "zeit_initial_2", false},
      {"stechen_1", "strafpunkte_stechen_1", "zeit_stechen_1", true},
  };
  EXPECT_EQ(team_field_pairs(table), expected);
  EXPECT_EQ(team_field_pairs(testing::table("A", definition({round_block("initial_1")}))),
            (std::vector<TeamFieldPair>{
                {"initial_1", "strafpunkte_initial_1", "zeit_initial_1", false}}));
}

TEST(JumpingTeam, WorstMemberIsDroppedInTeamsOfFour) {
  struct Case {
    const char* title;
    std::vector<JumpingEntry> members;
    bool count_all;
    JumpingValues expected;
  };
  const std::vector<JumpingEntry> four{round_one("0", "60"), round_one("4", "61"),
                                       round_one("8", "62"), round_one("12", "63")};
  JumpingEntry only_penalties = entry("m", {{"strafpunkte_initial_1", "8"}});
  // Differs from only_penalties just by a time that is present and 0. The two tie when the worst
  // result is picked, but only this one would put a zeit_initial_1 into the sum.
  JumpingEntry zero_time = entry("m", {{"strafpunkte_initial_1", "8"}, {"zeit_initial_1", "0"}});
  JumpingEntry second_round = round_one("0", "60");
  second_round.values["strafpunkte_initial_2"] = testing::dec("4");
  second_round.values["zeit_initial_2"] = testing::dec("50.129");
  // The drop is decided round by round. With four results the highest penalties go: 0 + 4 + 8 = 12
  // and 60 + 61 + 62 = 183. In the last case round one has four results and loses the 4 with its
  // 61 seconds, while round two has three and keeps 3 x 4 = 12. Its time is 3 x 50.129 = 150.387,
  // not cut to hundredths. In the case without times, the absence of zeit_initial_1 from the sum
  // shows that the last member was dropped.
  const Case cases[] = {
      {"the 12 is dropped", four, false,
       values({{"strafpunkte_initial_1", "12"}, {"zeit_initial_1", "183"}})},
      {"every result counts", four, true,
       values({{"strafpunkte_initial_1", "24"}, {"zeit_initial_1", "246"}})},
      {"equal penalties: the higher time is dropped",
       {round_one("0", "60"), round_one("8", "66"), round_one("8", "65"), round_one("4", "70")},
       false,
       values({{"strafpunkte_initial_1", "12"}, {"zeit_initial_1", "195"}})},
      {"a missing time counts as 0, and the later of equals is dropped",
       {entry("m", {{"strafpunkte_initial_1", "0"}}), only_penalties, only_penalties, zero_time},
       false,
       values({{"strafpunkte_initial_1", "16"}})},
      {"a team of three drops nothing",
       {round_one("0", "60"), round_one("4", "61"), round_one("12", "63")},
       false,
       values({{"strafpunkte_initial_1", "16"}, {"zeit_initial_1", "184"}})},
      {"a round only three of four rode drops nothing; values are summed as entered",
       {second_round, second_round, second_round, round_one("4", "61")},
       false,
       values({{"strafpunkte_initial_1", "0"},
               {"zeit_initial_1", "180"},
               {"strafpunkte_initial_2", "12"},
               {"zeit_initial_2", "150.387"}})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(jumping_team_values(kTwoRounds, team("T", c.members), c.count_all), c.expected)
        << c.title;
  }
}

TEST(JumpingTeam, ReasonsOfMembers) {
  // The two-reason case lists out_second, with order 5, before this one with order 2, so the
  // outcome has to follow reason_order and not the position in the team.
  const JumpingEntry out_first = entry("m", {}, kReasonRetired, 2);
  const JumpingEntry out_second = entry("m", {{"zeit_initial_1", "1"}}, kReasonEliminated, 5);
  struct Case {
    const char* title;
    std::vector<JumpingEntry> members;
    bool count_all;
    // Tells only whether the team keeps any value; the sums are checked in the test above.
    bool has_values;
    std::uint8_t reason_kind;
    std::uint32_t reason_order;
  };
  // A team of four can lose one member with a reason, since that result is the one dropped. A
  // second reason, a team of three or the flag that counts every result leaves no room for this:
  // the team then has no values and takes over the reason with the lowest order. Where orders tie,
  // here three times 2, the lowest kind number decides.
  const Case cases[] = {
      {"four with one reason keep their values",
       {round_one("0", "60"), round_one("4", "61"), round_one("8", "62"), out_second},
       false,
       true,
       kNoReason,
       0},
      {"unless every result counts",
       {round_one("0", "60"), round_one("4", "61"), round_one("8", "62"), out_second},
       true,
       false,
       kReasonEliminated,
       5},
      {"four with two reasons are out with the first reason in order",
       {round_one("0", "60"), out_second, round_one("8", "62"), out_first},
       false,
       false,
       kReasonRetired,
       2},
      {"equal orders: the smaller kind",
       {entry("m", {}, kReasonWithdrawn, 2), entry("m", {}, kReasonOther, 2),
        entry("m", {}, kReasonRetired, 2)},
       false,
       false,
       kReasonRetired,
       2},
      {"three with one reason are out",
       {round_one("0", "60"), round_one("4", "61"), out_first},
       false,
       false,
       kReasonRetired,
       2},
      {"no values and no reasons: nothing",
       {entry("m", {}), entry("m", {})},
       false,
       false,
       kNoReason,
       0},
  };
  for (const auto& c : cases) {
    const JumpingEntry result = jumping_team_entry(kTwoRounds, team("T", c.members), c.count_all);
    EXPECT_EQ(result.id, "T") << c.title;
    EXPECT_EQ(result.name, "Team T") << c.title;
    EXPECT_EQ(!result.values.empty(), c.has_values) << c.title;
    EXPECT_EQ(result.reason_kind, c.reason_kind) << c.title;
    EXPECT_EQ(result.reason_order, c.reason_order) << c.title;
  }
}

TEST(JumpingTeam, TeamsRankLikeStarters) {
  const JumpingTable table = testing::table("A", definition({round_block("initial_1")}));
  const std::vector<JumpingTeam> teams{
      // 0 + 4 + 8 (the 12 dropped), 183 seconds.
      team("T1", {round_one("0", "60"), round_one("4", "61"), round_one("8", "62"),
                  round_one("12", "63")}),
      // A team of three: 0 + 0 + 4.
      team("T2", {round_one("0", "60"), round_one("0", "70"), round_one("4", "61")}),
      // One member out, its result dropped: 0 + 4 + 8, 181 seconds.
      team("T3", {round_one("0", "60"), round_one("4", "59"), round_one("8", "62"),
                  entry("m", {}, kReasonEliminated, 1)}),
      team("T4", {round_one("0", "60"), entry("m", {}, kReasonRetired, 2),
                  entry("m", {}, kReasonEliminated, 1)}),
      team("T5", {entry("m", {}), entry("m", {})}),
  };
  // T5 has neither values nor a reason and gets no line, while T4 with its two reasons is listed
  // without a place. T2 leads with 4 penalties and 60 + 70 + 61 = 191 seconds. T3 and T1 tie on
  // 12, and 181 seconds rank before 183.
  EXPECT_EQ(render(jumping_team_results(table, teams, false)),
            (Lines{"T2 1 @0 4 t191", "T3 2 @0 12 t181", "T1 3 @0 12 t183", "T4 -"}));
  // Every result counting, T3 is out and T1 carries its 12.
  EXPECT_EQ(render(jumping_team_results(table, teams, true)),
            (Lines{"T2 1 @0 4 t191", "T1 2 @0 24 t246", "T3 -", "T4 -"}));
}

}  // namespace
}  // namespace corvano::scoring
