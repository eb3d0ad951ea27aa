// Teams and a rider's horses: the team order with its riders' rows, team
// withdrawals, renaming, and rearranging a rider's horses in their places.

#include <gtest/gtest.h>

#include "corvano/edits/entries.hpp"
#include "start_order_fixture.hpp"

namespace corvano::edits::testing {
namespace {

// Team class 10 ("1") with teams A, B, C, D in that order, each of two riders
// (entries 11/12 of A, 21/22 of B ...), and entry 5 without a team.
ShowLog team_show() {
  ShowLog log;
  log.published(10, "1", "CS", 2);
  std::vector<Start> rows;
  // Team places count from 1, in step with the `teams` list set below: A gets 1 and D gets 4.
  std::uint32_t team_order = 0;
  for (const char* team : {"A", "B", "C", "D"}) {
    ++team_order;
    log.team(team, 10, std::string("Team ") + team);
    for (std::uint32_t rider = 1; rider <= 2; ++rider) {
      // The id tells the team and the rider: the second rider of C, the third team, is 3 * 10 + 2
      // = 32. Person and entry share it.
      const std::uint64_t id = team_order * 10 + rider;
      log.person(id, "R", std::to_string(id));
      log.entry(id, 10, id).team = team;
      // The order counts within the team, so four rows share order 1 and four share order 2; the
      // team order tells them apart.
      rows.push_back({id, rider, std::nullopt, team_order});
    }
  }
  log.person(5, "R", "5");
  log.entry(5, 10, 5);
  // Order 3 puts this entry behind both rounds of team riders, and the empty team order must
  // survive every move of a team.
  rows.push_back({5, 3, std::nullopt, std::nullopt});
  log.cls("10", "1", 10).teams = {"A", "B", "C", "D"};
  log.raw_starts("10", rows);
  return log;
}

// The result follows `of`, not the rows. A row without a team order gives 0, and an entry without
// a row gives nothing, which shortens the result.
std::vector<std::uint32_t> team_orders(const std::vector<Change>& changes,
                                       std::vector<std::uint64_t> of) {
  std::vector<std::uint32_t> out;
  for (const std::uint64_t entry : of) {
    for (const Start& row : starts_in(changes, "10")) {
      if (row.entry == entry) out.push_back(row.team_order.value_or(0));
    }
  }
  return out;
}

TEST(EntriesTeams, MoveTeamToAPlaceOrByAStep) {
  const ShowState state = team_show().state();
  // The place counts from 0, so place 2 is the third: A, B, C, D becomes B, C, A, D.
  const std::vector<Change> to = prepare_move_team_to(state, "10", "A", 2);
  EXPECT_EQ(class_in(to, "10").teams, (std::vector<std::string>{"B", "C", "A", "D"}));
  // Both riders of A go from team order 1 to 3, B and C each move up by one, D stays fourth, and
  // entry 5 still has no team order.
  EXPECT_EQ(team_orders(to, {11, 12, 21, 31, 41, 5}),
            (std::vector<std::uint32_t>{3, 3, 1, 2, 4, 0}));
  // Rows stand in ascending order: the first riders of every team first.
  EXPECT_EQ(starts_in(to, "10").front().order, 1u);
  EXPECT_EQ(starts_in(to, "10").back().order, 3u);
  applied(state, to);
  // A stands at index 0, so a step of 2 must give exactly the changes of a move to place 2.
  EXPECT_EQ(change_texts(prepare_move_team_step(state, "10", "A", 2)), change_texts(to));
  EXPECT_EQ(class_in(prepare_move_team_step(state, "10", "C", -1), "10").teams,
            (std::vector<std::string>{"A", "C", "B", "D"}));
  // A place that changes nothing or lies outside the list gives no changes and no failure. A is at
  // 0 already, and 4 is one past the last index; it is not cut down to 3, or A would move to the
  // end.
  for (const auto& [team, to_place] :
       std::vector<std::pair<std::string, std::uint64_t>>{{"A", 0}, {"A", 4}, {"D", 99}}) {
    EXPECT_TRUE(prepare_move_team_to(state, "10", team, to_place).empty()) << team << to_place;
  }
  // From index 0, a step of -1 leads before the first team and 4 leads past the last.
  for (const std::int32_t step : {-1, 4, 0}) {
    EXPECT_TRUE(prepare_move_team_step(state, "10", "A", step).empty()) << step;
  }
}

TEST(EntriesTeams, MoveTeamRefusals) {
  ShowLog log = team_show();
  log.published(20, "2");
  log.cls("20", "2", 20);
  log.cls("30", "3", 10);
  log.starts_of("30", {});
  log.finalise("30");
  const ShowState state = log.state();
  // Team ids are compared exactly: neither case nor a trailing blank is forgiven.
  EXPECT_EQ(failure_of([&] { prepare_move_team_to(state, "10", "a", 1); }),
            "team a does not start in class 1");
  EXPECT_EQ(failure_of([&] { prepare_move_team_to(state, "10", "A ", 1); }),
            "team A  does not start in class 1");
  EXPECT_EQ(failure_of([&] { prepare_move_team_step(state, "20", "A", 1); }),
            "team A does not start in class 2");
  // Team X does not start in class 3 either, so this also fixes the order of the tests: the final
  // status comes before the team.
  EXPECT_EQ(failure_of([&] { prepare_move_team_to(state, "30", "X", 1); }),
            "class 3 is final; reopen it first");
  // An unknown class is named by the id asked for; the other messages give the class number, as
  // with "class 3" for id "30".
  EXPECT_EQ(failure_of([&] { prepare_move_team_to(state, "99", "A", 1); }), "unknown class 99");
}

TEST(EntriesTeams, TeamNotStartingAndBack) {
  ShowLog log = team_show();
  // Entries 13 and 14 belong to the team but have no row in the start list.
  log.entry(13, 10, 13).team = "A";
  log.entry(14, 10, 14).team = "A";
  log.add(EntryEdited{12, [] {
                        EntryEdit edit;
                        edit.status = EntryStatus::NotStarting;
                        return edit;
                      }()});
  ShowState state = log.state();
  state.entries.at(14).waiting_list = true;
  const std::vector<Change> out = prepare_team_not_starting(state, "A", true);
  // Of the team's four entries, 12 is already not starting and 14 is on the waiting list, which
  // leaves 11 and 13. Since 13 has no row, the entries are found by their team and not by the
  // start list.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(std::get<EntryEdited>(out[0]).entry, 11u);
  EXPECT_EQ(std::get<EntryEdited>(out[1]).entry, 13u);
  const ShowState after = applied(state, out);
  EXPECT_TRUE(prepare_team_not_starting(after, "A", true).empty());
  // Bringing the team back covers 11, 12 and 13: entry 12 returns too, although it was withdrawn
  // on its own before the team was. Entry 14 is still left out.
  EXPECT_EQ(prepare_team_not_starting(after, "A", false).size(), 3u);
  EXPECT_EQ(failure_of([&] { prepare_team_not_starting(state, "a", true); }), "unknown team a");
}

TEST(EntriesTeams, RenameTeam) {
  const ShowState state = team_show().state();
  const std::vector<Change> changes = prepare_rename_team(state, "A", " Red ");
  ASSERT_EQ(changes.size(), 1u);
  // A reference into `changes`, which must outlive it. The change carries the whole team, so the
  // published class has to come along with the new name.
  const Team& renamed = std::get<TeamSet>(changes[0]).team;
  EXPECT_EQ(renamed.name, "Red");
  EXPECT_EQ(renamed.published, 10u);
  // The stored name gives no change, but a difference in case alone does.
  EXPECT_TRUE(prepare_rename_team(state, "A", "Team A").empty());
  EXPECT_EQ(prepare_rename_team(state, "A", "team A").size(), 1u);
  EXPECT_EQ(failure_of([&] { prepare_rename_team(state, "A", " \n "); }), "a team needs a name");
  // The empty name would be refused as well, so the team is looked up before the name is tested.
  EXPECT_EQ(failure_of([&] { prepare_rename_team(state, "Z", ""); }), "unknown team Z");
}

// Rider 1 with horses A (entry 1, number 4) at place 2 and B (entry 2,
// number 10) at place 5 of a class of six rows.
ShowLog rider_show() {
  ShowLog log;
  log.published(10, "1");
  for (std::uint64_t i = 1; i <= 6; ++i) log.person(i, "R", std::to_string(i));
  log.entry(1, 10, 1);
  log.entry(2, 10, 1);
  log.entry(3, 10, 1);  // a third horse of the rider without a row
  // Entry 7 goes to person 2, who has no other entry; 4, 5 and 6 go to the persons of the same
  // number.
  for (std::uint64_t i = 4; i <= 7; ++i) log.entry(i, 10, i == 7 ? 2 : i);
  log.cls("10", "1", 10);
  log.raw_starts(
      "10",
      {{4, 1, 1, {}}, {1, 2, 4, {}}, {5, 3, 5, {}}, {6, 4, 6, {}}, {2, 5, 10, {}}, {7, 6, 7, {}}});
  return log;
}

TEST(EntriesTeams, RearrangeRiderWithAndWithoutNumbersFollowing) {
  const ShowState state = rider_show().state();
  // The texts read entry/order#number. Only places 2 and 5 are dealt out again; each horse takes
  // its own number along, so entry 2 brings 10 to place 2.
  EXPECT_EQ(start_texts(starts_in(prepare_rearrange_rider(state, "10", {2, 1}, false), "10")),
            (std::vector<std::string>{"4/1#1", "2/2#10", "5/3#5", "6/4#6", "1/5#4", "7/6#7"}));
  // Here the rider's numbers are sorted and dealt out by place: 4 goes to place 2 and 10 to place
  // 5, whichever horse stands there.
  const std::vector<Change> follow = prepare_rearrange_rider(state, "10", {2, 1}, true);
  EXPECT_EQ(start_texts(starts_in(follow, "10")),
            (std::vector<std::string>{"4/1#1", "2/2#4", "5/3#5", "6/4#6", "1/5#10", "7/6#7"}));
  applied(state, follow);
  EXPECT_TRUE(prepare_rearrange_rider(state, "10", {1, 2}, false).empty());
  EXPECT_TRUE(prepare_rearrange_rider(state, "10", {1, 2}, true).empty());

  // With the numbers following, absent numbers come last.
  ShowLog gaps = rider_show();
  // The rider holds 7, none and 3 at places 1, 2 and 4. Sorted, that is 3, 7, none, so the list
  // changes although the horses keep their places; entry 4 of another rider keeps 1.
  gaps.raw_starts("10", {{1, 1, 7, {}}, {2, 2, {}, {}}, {4, 3, 1, {}}, {3, 4, 3, {}}});
  EXPECT_EQ(
      start_texts(starts_in(prepare_rearrange_rider(gaps.state(), "10", {1, 2, 3}, true), "10")),
      (std::vector<std::string>{"1/1#3", "2/2#7", "4/3#1", "3/4"}));
}

TEST(EntriesTeams, RearrangeRiderRefusals) {
  const ShowState state = rider_show().state();
  const ShowState teams = team_show().state();
  ShowLog bare = rider_show();
  bare.cls("20", "2", 10);
  const ShowState no_list = bare.state();
  struct Case {
    // Only a pointer is held, so the three states above must live as long as the cases.
    const ShowState* state;
    const char* cls;
    std::vector<std::uint64_t> entries;
    const char* message;
  };
  // The first entry decides whose horses are meant, so an unknown one there counts as no horse at
  // all. After that the list must match the rider's rows exactly: {1} leaves out 2, {1, 1} has the
  // right length but repeats, 3 has no row in the class, and 4 and 1 belong to different riders. A
  // class without a start list has no rows to match.
  for (const Case& c : std::vector<Case>{
           {&state, "99", {1}, "unknown class 99"},
           {&teams, "10", {11}, "team classes: the order is set by teams"},
           {&state, "10", {}, "no horse given"},
           {&state, "10", {99, 1}, "no horse given"},
           {&state, "10", {1}, "give each of the rider's horses in the class once"},
           {&state, "10", {1, 1}, "give each of the rider's horses in the class once"},
           {&state, "10", {1, 2, 3}, "give each of the rider's horses in the class once"},
           {&state, "10", {4, 1}, "give each of the rider's horses in the class once"},
           {&no_list, "20", {1}, "give each of the rider's horses in the class once"},
       }) {
    EXPECT_EQ(failure_of([&] { prepare_rearrange_rider(*c.state, c.cls, c.entries, false); }),
              c.message)
        << c.cls;
  }
  // A rider's only horse is a complete list, so it is accepted and changes nothing.
  EXPECT_TRUE(prepare_rearrange_rider(state, "10", {7}, false).empty());
}

}  // namespace
}  // namespace corvano::edits::testing
