/*
 * Checks build_start_list by its result: a small show is made, its class gets a layout, a free
 * line, teams or stages, and the rows are usually compared as short texts, which tests their kind,
 * place and time together. Individual classes mostly start from numbered_class and team classes
 * from team_class; a test then changes the returned state before it builds. Times are given as
 * minutes after midnight, so 480 is 08:00. Times, positions and printed order are separate
 * results, and several tests make them differ on purpose.
 */
#include "corvano/show/startlist.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "startlist_fixture.hpp"

namespace corvano::show {
namespace {

using testing::row_texts;
using testing::ShowFixture;
using Texts = std::vector<std::string>;

// A break is a pair of its first and last minute: {489, 500} is 08:09 to 08:20. With move_up, an
// entry that does not start leaves its slot to the next one.
StartListLayout::StartTimes start_times(std::uint16_t first, std::uint32_t minutes,
                                        std::vector<std::pair<std::uint16_t, std::uint16_t>> breaks,
                                        bool move_up = false) {
  return {TimeOfDay{first}, minutes, std::move(breaks), move_up};
}

// A numbered individual class "c" with entries 1..n in stored order.
ShowFixture numbered_class(std::uint64_t n) {
  ShowFixture show;
  // Assigned numbers make the list follow the stored order. Without this flag it would be sorted
  // by name, and block headings and the free line would not appear.
  show.add_class("c").start_numbers_assigned = true;
  for (std::uint64_t i = 1; i <= n; ++i) {
    show.add_pair(i, "Rider" + std::to_string(i));
    show.start("c", i, static_cast<std::uint32_t>(i));
  }
  return show;
}

TEST(BuildStartList, UnknownClassFails) {
  ShowFixture show;
  // FAIL is reached only if the build returns normally. The failure's text must also name the
  // class id that was asked for.
  try {
    build_start_list(show.state, "x7");
    FAIL();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "unknown class x7");
  }
}

TEST(BuildStartList, ClassWithoutStartsGivesNoRows) {
  ShowFixture show;
  Class& cls = show.add_class("c");
  // The timed flag follows from the layout, not from any row carrying a time, so it is true even
  // for an empty list.
  cls.start_list.layout.value = start_times(480, 3, {});
  const auto built = build_start_list(show.state, "c");
  EXPECT_TRUE(built.rows.empty());
  EXPECT_FALSE(built.numbered);
  EXPECT_TRUE(built.timed);
}

TEST(BuildStartList, StartTimesMoveAroundABreakThatGetsAPause) {
  ShowFixture show = numbered_class(4);
  // The slots would begin at 480, 483, 486 and 489. The third ends at 489, just as the break
  // begins, and stays where it is. The fourth would run into the break, so it moves to 500 and a
  // pause row goes in before it.
  show.state.classes["c"].start_list.layout.value = start_times(480, 3, {{489, 500}});
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")),
            (Texts{"S1/1@08:00", "S2/2@08:03", "S3/3@08:06", "P08:09-08:20", "S4/4@08:20"}));
}

TEST(BuildStartList, StarterTimedAtABreakEndGetsAPauseUnmoved) {
  ShowFixture show = numbered_class(2);
  // 500 is the break's end and already outside it, so the first start keeps its time. The pause
  // row appears because a starter begins exactly when the break ends, not because one was moved.
  show.state.classes["c"].start_list.layout.value = start_times(500, 5, {{489, 500}});
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")),
            (Texts{"P08:09-08:20", "S1/1@08:20", "S2/2@08:25"}));
}

TEST(BuildStartList, LaterBreakCanMoveAStartAgain) {
  ShowFixture show = numbered_class(2);
  // The first move gives 495, and a slot from 495 to 505 reaches into the second break, so the
  // start ends up at 510. Only the break that ends at this final time gets a pause row; the one
  // from 485 to 495 gets none.
  show.state.classes["c"].start_list.layout.value = start_times(480, 10, {{485, 495}, {500, 510}});
  // 480 collides with the first break (485 < 490) and then with the second
  // (500 < 505).
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")),
            (Texts{"P08:20-08:30", "S1/1@08:30", "S2/2@08:40"}));
}

TEST(BuildStartList, MoveUpGivesNonStartersNoSlot) {
  for (const bool move_up : {false, true}) {
    ShowFixture show = numbered_class(3);
    // Without move_up entry 2 uses up the 10:02 slot and shows it. With move_up it has no time and
    // entry 3 takes 10:02. Its row and its position 2 stay in both cases.
    show.state.entries[2].status = EntryStatus::NotStarting;
    show.state.classes["c"].start_list.layout.value = start_times(600, 2, {}, move_up);
    const Texts expected = move_up ? Texts{"S1/1@10:00", "S2/2", "S3/3@10:02"}
                                   : Texts{"S1/1@10:00", "S2/2@10:02", "S3/3@10:04"};
    EXPECT_EQ(row_texts(build_start_list(show.state, "c")), expected) << move_up;
  }
}

TEST(BuildStartList, UnnumberedListFollowsNamesButTimesFollowStoredOrder) {
  ShowFixture show;
  Class& cls = show.add_class("c");
  // Times are dealt in stored order: entry 1 gets 480, entry 2 gets 483, entry 3 gets 486. The
  // rows are then listed by name and positions count along that printed order. The last slot ends
  // at 489, so nothing meets the break and no pause row appears.
  cls.start_list.layout.value = start_times(480, 3, {{489, 500}});
  show.add_pair(1, "Zulu");
  show.add_pair(2, "Alpha");
  show.add_pair(3, "Mike");
  show.start("c", 1, 1);
  show.start("c", 2, 2);
  show.start("c", 3, 3);
  const auto built = build_start_list(show.state, "c");
  EXPECT_FALSE(built.numbered);
  EXPECT_TRUE(built.timed);
  EXPECT_EQ(row_texts(built), (Texts{"S2/1@08:03", "S3/2@08:06", "S1/3@08:00"}));
}

TEST(BuildStartList, NumberedComesFromTheEventWhenItFixesNumbers) {
  ShowFixture show = numbered_class(1);
  // An event without fixed numbers leaves the decision to the class's own flag. Once the event
  // fixes numbers, its flag alone decides, so the still-set class flag no longer makes the list
  // numbered.
  show.state.event = Event{};
  EXPECT_TRUE(build_start_list(show.state, "c").numbered);
  show.state.event->fixed_start_numbers = true;
  EXPECT_FALSE(build_start_list(show.state, "c").numbered);
  show.state.event->start_numbers_assigned = true;
  // With the class flag cleared, the true result below can come only from the event.
  show.state.classes["c"].start_numbers_assigned = false;
  EXPECT_TRUE(build_start_list(show.state, "c").numbered);
}

TEST(BuildStartList, StartsOfEntriesNotInTheShowAreLeftOut) {
  ShowFixture show = numbered_class(2);
  // Order 0 would put entry 99 at the front. It is dropped before positions and times are dealt,
  // so entry 1 still has position 1 and the first slot.
  show.start("c", 99, 0);
  show.state.classes["c"].start_list.layout.value = start_times(480, 5, {});
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")), (Texts{"S1/1@08:00", "S2/2@08:05"}));
}

TEST(BuildStartList, StoredOrderSortsByOrderStably) {
  // Zero entries gives an empty class with numbers assigned, into which the starts can be stored
  // by hand.
  ShowFixture show = numbered_class(0);
  show.add_pair(1, "A");
  show.add_pair(2, "B");
  show.add_pair(3, "C");
  // Entries 3 and 2 share order 5, so the one stored first stays ahead. The positions shown are
  // counted 1, 2, 3 and are not the stored values 2, 5, 5.
  show.start("c", 3, 5);
  show.start("c", 1, 2);
  show.start("c", 2, 5);
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")), (Texts{"S1/1", "S3/2", "S2/3"}));
}

TEST(BuildStartList, BlockHeadings) {
  struct Case {
    std::uint32_t size;
    std::vector<std::string> headings;
    Texts expected;
  };
  // Size 0 acts as blocks of one starter. When there are more blocks than texts, the heading row
  // still appears, with empty text: with size 3 and seven starters the third block begins at entry
  // 7 and gets a bare "B".
  const Case cases[] = {
      {0, {"x"}, {"Bx", "S1/1", "B", "S2/2", "B", "S3/3"}},
      {3,
       {"one", "two"},
       {"Bone", "S1/1", "S2/2", "S3/3", "Btwo", "S4/4", "S5/5", "S6/6", "B", "S7/7"}},
  };
  for (const Case& c : cases) {
    ShowFixture show = numbered_class(c.size == 0 ? 3 : 7);
    show.state.classes["c"].start_list.layout.value =
        StartListLayout::Blocks{c.size, c.headings, false};
    EXPECT_EQ(row_texts(build_start_list(show.state, "c")), c.expected) << c.size;
  }
}

TEST(BuildStartList, BlocksNeedNumbers) {
  ShowFixture show = numbered_class(2);
  // Clearing the flag suppresses both the block headings and the free line. The riders' names
  // happen to sort in stored order, so the starters look unchanged.
  show.state.classes["c"].start_numbers_assigned = false;
  show.state.classes["c"].start_list.layout.value = StartListLayout::Blocks{1, {"x"}, false};
  show.state.classes["c"].start_list.line_after = std::pair(1u, std::string("line"));
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")), (Texts{"S1/1", "S2/2"}));
}

TEST(BuildStartList, BlocksWithMoveUpCountOnlyStarters) {
  ShowFixture show = numbered_class(5);
  show.state.entries[1].status = EntryStatus::NotStarting;
  show.state.entries[3].status = EntryStatus::NotStarting;
  // The starters that count are 2, 4 and 5. Block "a" opens at the first of them, which leaves
  // entry 1 above its heading; entry 3 stays in its place without filling the block, and 5, the
  // third counted, opens "b".
  show.state.classes["c"].start_list.layout.value = StartListLayout::Blocks{2, {"a", "b"}, true};
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")),
            (Texts{"S1/1", "Ba", "S2/2", "S3/3", "S4/4", "Bb", "S5/5"}));
}

TEST(BuildStartList, FreeLineInAnIndividualClass) {
  // The number says after how many starters the line stands. Zero puts it at the top, and a number
  // beyond the list, 9 of 5, puts it at the end and does not lose it.
  const std::pair<std::uint32_t, Texts> cases[] = {
      {2, {"S1/1", "S2/2", "Fcare", "S3/3", "S4/4", "S5/5"}},
      {5, {"S1/1", "S2/2", "S3/3", "S4/4", "S5/5", "Fcare"}},
      {9, {"S1/1", "S2/2", "S3/3", "S4/4", "S5/5", "Fcare"}},
      {0, {"Fcare", "S1/1", "S2/2", "S3/3", "S4/4", "S5/5"}},
  };
  for (const auto& [count, expected] : cases) {
    ShowFixture show = numbered_class(5);
    show.state.classes["c"].start_list.line_after = std::pair(count, std::string("care"));
    EXPECT_EQ(row_texts(build_start_list(show.state, "c")), expected) << count;
  }
}

TEST(BuildStartList, FreeLineStandsBeforeTheNextBlockHeading) {
  ShowFixture show = numbered_class(4);
  show.state.classes["c"].start_list.layout.value = StartListLayout::Blocks{2, {"a", "b"}, false};
  // After two starters both the line and heading "b" are due at the same place. The line belongs
  // to the block just finished.
  show.state.classes["c"].start_list.line_after = std::pair(2u, std::string("care"));
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")),
            (Texts{"Ba", "S1/1", "S2/2", "Fcare", "Bb", "S3/3", "S4/4"}));
}

TEST(BuildStartList, StageHeadingsWhereTheStageChanges) {
  for (const std::uint32_t levels : {1u, 2u}) {
    ShowFixture show = numbered_class(5);
    // The class refers to this published class, whose levels decide: with 1 there are no stage
    // headings although the entries carry stages, with 2 there are.
    show.add_published(7, "12", levels);
    show.state.classes["c"].published = 7;
    // Entry 3 has no stage and gets no heading, but it ends the run of stage 2, so the heading
    // "G2" is given again before entry 4.
    const std::optional<std::int64_t> stages[] = {2, 2, std::nullopt, 2, 3};
    for (std::uint64_t i = 0; i < 5; ++i) show.state.entries[i + 1].stage = stages[i];
    const Texts expected = levels == 2
                               ? Texts{"G2", "S1/1", "S2/2", "S3/3", "G2", "S4/4", "G3", "S5/5"}
                               : Texts{"S1/1", "S2/2", "S3/3", "S4/4", "S5/5"};
    EXPECT_EQ(row_texts(build_start_list(show.state, "c")), expected) << levels;
  }
}

TEST(BuildStartList, RowsBeforeOneStarterComeInTheirOrder) {
  ShowFixture show = numbered_class(2);
  show.add_published(7, "12", 3);
  show.state.classes["c"].published = 7;
  show.state.entries[1].stage = 1;
  show.state.entries[2].stage = 2;
  // 480 collides with the break (485 < 490): 08:20, then 08:30.
  show.state.classes["c"].start_list.layout.value = start_times(480, 10, {{485, 500}});
  // Entry 1 needs both a stage heading and a pause before it, and the heading comes first.
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")),
            (Texts{"G1", "P08:05-08:20", "S1/1@08:20", "G2", "S2/2@08:30"}));
}

// Team class: teams T2, T1; entries 1, 2 of T1, 3, 4 of T2, 5 without team,
// 6 of a team not listed.
ShowFixture team_class() {
  ShowFixture show;
  Class& cls = show.add_class("c");
  cls.teams = {"T2", "T1"};
  cls.start_numbers_assigned = true;
  const char* teams[] = {"T1", "T1", "T2", "T2", nullptr, "T9"};
  for (std::uint64_t i = 1; i <= 6; ++i) {
    Entry& entry = show.add_pair(i, "R" + std::to_string(i));
    if (teams[i - 1] != nullptr) entry.team = teams[i - 1];
  }
  // The stored order is therefore 6, 1, 3, 2, 4, 5: the teams are mixed and the entry of the
  // unlisted team leads, so grouping by team has to move rows.
  const std::uint32_t orders[] = {1, 3, 2, 4, 5, 0};
  for (std::uint64_t i = 1; i <= 6; ++i) show.start("c", i, orders[i - 1]);
  return show;
}

TEST(BuildStartList, TeamOrderWithHeadingsAndStoredPositions) {
  ShowFixture show = team_class();
  // A team class shows the start's own order value as the position, so it does not count up along
  // the rows: S3/2 comes first and S6/0 near the end. Entries 6 and 5 belong to no listed team and
  // follow without a heading, sorted by order.
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")),
            (Texts{"TT2", "S3/2", "S4/4", "TT1", "S1/1", "S2/3", "S6/0", "S5/5"}));
}

TEST(BuildStartList, TeamTimesFollowTheTeamsAndEntryTimesTheStoredOrder) {
  ShowFixture show = team_class();
  // No entry belongs to T0. The list of teams alone gives it a place in the timing.
  show.state.classes["c"].teams = {"T2", "T0", "T1"};  // T0 has no start
  show.state.entries[1].status = EntryStatus::NotStarting;
  show.state.entries[2].status = EntryStatus::NotStarting;
  // Teams and entries are timed in two separate runs, both beginning at 480, so T2 and entry 6
  // share 08:10. The first slot of either run would cover 480 to 485 and cross the break's start
  // at 484. The pause row is placed by the teams' times, before T2, and is not repeated at entry
  // 6.
  show.state.classes["c"].start_list.layout.value = start_times(480, 5, {{484, 490}}, true);
  // Teams: T2 08:10 (moved by the break), T0 08:15 (a slot, no row), T1 all
  // not starting: no time. Entries in stored order 6, 1, 3, 2, 4, 5 with 1
  // and 2 not starting.
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")),
            (Texts{"P08:04-08:10", "TT2@08:10", "S3/2@08:15", "S4/4@08:20", "TT1", "S1/1", "S2/3",
                   "S6/0@08:10", "S5/5@08:25"}));
}

TEST(BuildStartList, FreeLineInATeamClass) {
  // In a team class the number counts teams, not starters. With 1 the line follows the rows of T2;
  // with 2, the last listed team, it goes after the starters without a listed team as well, at the
  // very end.
  const std::pair<std::uint32_t, Texts> cases[] = {
      {1, {"TT2", "S3/2", "S4/4", "Fline", "TT1", "S1/1", "S2/3", "S6/0", "S5/5"}},
      {0, {"Fline", "TT2", "S3/2", "S4/4", "TT1", "S1/1", "S2/3", "S6/0", "S5/5"}},
      {2, {"TT2", "S3/2", "S4/4", "TT1", "S1/1", "S2/3", "S6/0", "S5/5", "Fline"}},
  };
  for (const auto& [count, expected] : cases) {
    ShowFixture show = team_class();
    show.state.classes["c"].start_list.line_after = std::pair(count, std::string("line"));
    EXPECT_EQ(row_texts(build_start_list(show.state, "c")), expected) << count;
  }
}

TEST(BuildStartList, TeamBlocksAnchorOnTeamsAndTheFreeLineGoesAboveTheirHeading) {
  ShowFixture show = team_class();
  // A block size of 1 means one team. Entries 6 and 5, outside the listed teams, open no block: a
  // third one would have shown as a bare "B" after T1.
  show.state.classes["c"].start_list.layout.value = StartListLayout::Blocks{1, {"a", "b"}, false};
  show.state.classes["c"].start_list.line_after = std::pair(1u, std::string("line"));
  EXPECT_EQ(
      row_texts(build_start_list(show.state, "c")),
      (Texts{"Ba", "TT2", "S3/2", "S4/4", "Fline", "Bb", "TT1", "S1/1", "S2/3", "S6/0", "S5/5"}));
}

TEST(BuildStartList, TeamClassesHaveNoStageHeadings) {
  ShowFixture show = team_class();
  // Two levels and a stage on entry 3, the first starter listed, would bring a stage heading in an
  // individual class. Here the list still opens with the team heading; only that first row is
  // compared.
  show.add_published(7, "12", 2);
  show.state.classes["c"].published = 7;
  show.state.entries[3].stage = 1;
  EXPECT_EQ(row_texts(build_start_list(show.state, "c")).front(), "TT2");
}

}  // namespace
}  // namespace corvano::show
