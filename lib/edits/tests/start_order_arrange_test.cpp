// Moving one start, the start-list layout and splitting a class into parts.

#include <gtest/gtest.h>

#include "corvano/edits/start_order.hpp"
#include "start_order_fixture.hpp"

namespace corvano::edits {
namespace {

using namespace testing;

// Class "12" (number 7) of published class 60 with starts of entries 1–n
// (start numbers 101 …), two assignments and entries of their own riders.
ShowLog runs_show(std::uint64_t n) {
  ShowLog show;
  show.published(60, "7");
  // With n = 0 the list stays empty and the class has no starters, which the tests for gaps and
  // for part sizes make use of.
  std::vector<std::pair<std::uint64_t, std::optional<std::uint32_t>>> rows;
  for (std::uint64_t i = 1; i <= n; ++i) {
    show.entry(i, 60, 100 + i);
    rows.emplace_back(i, static_cast<std::uint32_t>(100 + i));
  }
  show.cls("12", "7", 60).name = "Kür";
  show.starts("12", rows);
  show.assignment("as1", "12", 9);
  show.assignment("as2", "12", 8);
  // Belongs to class 13, so changes to class 12 must leave it alone. It is the one extra
  // assignment when they are counted after a split.
  show.assignment("other", "13", 8);
  return show;
}

TEST(StartOrderMove, PositionsZeroOneFourAndBeyond) {
  const ShowState state = runs_show(4).state();  // a=1, b=2, c=3, d=4
  struct Case {
    std::uint64_t entry, to;
    std::vector<std::uint64_t> order;
  };
  // Places count from 1 in the finished list: moving entry 1 to place 4 leaves 2, 3, 4 and puts it
  // at the end. 99 is cut down to the last place and 0 counts as the first. Moving 2 to place 2
  // changes no order but still gives a list to check.
  const Case cases[] = {{3, 1, {3, 1, 2, 4}},
                        {1, 4, {2, 3, 4, 1}},
                        {2, 99, {1, 3, 4, 2}},
                        {4, 0, {4, 1, 2, 3}},
                        {2, 2, {1, 2, 3, 4}}};
  for (const Case& c : cases) {
    const std::vector<Start> starts =
        starts_in(prepare_move_start(state, "12", c.entry, c.to), "12");
    std::vector<std::uint64_t> order;
    for (std::size_t i = 0; i < starts.size(); ++i) {
      order.push_back(starts[i].entry);
      // The orders are written anew as 1 to n after each move, while the start numbers follow
      // their entries.
      EXPECT_EQ(starts[i].order, i + 1);
      EXPECT_EQ(starts[i].start_number, 100 + starts[i].entry);  // numbers travel along
    }
    EXPECT_EQ(order, c.order) << c.entry << " to " << c.to;
  }
}

TEST(StartOrderMove, GapsRenumberAndRefusals) {
  ShowLog show = runs_show(0);
  // Orders 3, 7 and 9 are written directly so that the stored list has gaps, and none of the
  // starts has a number.
  show.raw_starts("12",
                  {Start{1, 3, std::nullopt, std::nullopt}, Start{2, 7, std::nullopt, std::nullopt},
                   Start{3, 9, std::nullopt, std::nullopt}});
  show.cls("t", "8", 60).teams = {"A"};
  const ShowState state = show.state();
  // Entry 2 is moved to the place it already has. The orders must still close up to 1, 2, 3, so a
  // move that seems to do nothing may not return early with the old list.
  EXPECT_EQ(start_texts(starts_in(prepare_move_start(state, "12", 2, 2), "12")),
            (std::vector<std::string>{"1/1", "2/2", "3/3"}));
  EXPECT_EQ(failure_of([&] { prepare_move_start(state, "12", 4, 1); }),
            "not a starter of this class");
  // Class "t" has no starts, so entry 1 is no starter there either. The refusal about teams shows
  // that this is checked first.
  EXPECT_EQ(failure_of([&] { prepare_move_start(state, "t", 1, 1); }),
            "team classes: the order is set by teams (not yet in the app)");
  EXPECT_EQ(failure_of([&] { prepare_move_start(state, "x", 1, 1); }), "unknown class x");
}

// Times are minutes since midnight: 480 is 8:00, and a break of {600, 615} runs from 10:00 to
// 10:15.
StartListSetup times(std::uint16_t first, std::uint32_t minutes,
                     std::vector<std::pair<std::uint16_t, std::uint16_t>> breaks) {
  StartListSetup setup;
  setup.layout.value =
      StartListLayoutStartTimes{TimeOfDay{first}, minutes, std::move(breaks), false};
  return setup;
}

TEST(StartOrderLayout, ChecksInOrderAndStoresTheSetup) {
  const ShowState state = runs_show(3).state();
  const auto refusal = [&](const StartListSetup& setup) {
    return failure_of([&] { prepare_set_layout(state, "12", setup); });
  };
  StartListSetup blocks;
  // Both the block size and the line below are wrong at this point. Putting them right one at a
  // time shows which check comes first: the size, then the place of the line, then its text.
  blocks.layout.value = StartListLayoutBlocks{0, {"A"}, false};
  blocks.line_after = std::pair<std::uint32_t, std::string>{0, ""};
  EXPECT_EQ(refusal(blocks), "a block has at least one starter");
  std::get<StartListLayoutBlocks>(blocks.layout.value).size = 1;
  EXPECT_EQ(refusal(blocks), "the line goes after a starter (1 or more) and says something");
  blocks.line_after = std::pair<std::uint32_t, std::string>{3, "   "};
  EXPECT_EQ(refusal(blocks), "the line goes after a starter (1 or more) and says something");
  // Blanks are ignored only when asking whether the line says anything; the text itself is stored
  // as given, blanks included.
  blocks.line_after = std::pair<std::uint32_t, std::string>{3, " ground care "};
  EXPECT_EQ(class_in(prepare_set_layout(state, "12", blocks), "12").start_list.line_after->second,
            " ground care ");

  // The break runs backwards as well, yet the message is about the distance between starts, which
  // is checked before the breaks.
  EXPECT_EQ(refusal(times(480, 0, {{700, 600}})), "starts are at least a minute apart");
  // A break of no length is refused just like one that runs backwards.
  EXPECT_EQ(refusal(times(480, 5, {{600, 600}})), "a break ends after it starts");
  // Times past midnight would wrap round the clock.
  EXPECT_EQ(refusal(times(1440, 5, {})),
            "start times and breaks lie within the day (before 24:00)");
  EXPECT_EQ(refusal(times(480, 5, {{1400, 1440}})),
            "start times and breaks lie within the day (before 24:00)");
  // 1439 is 23:59, the last minute that is accepted both as a first start and as the end of a
  // break; 1440 is refused for either.
  EXPECT_EQ(refusal(times(1439, 5, {{1400, 1439}})), "");

  // The later break is given first. The stored ones are sorted by their start, so whoever reads
  // the layout can go through them in one pass.
  const Changes changes = prepare_set_layout(state, "12", times(480, 5, {{720, 780}, {600, 615}}));
  ASSERT_EQ(change_texts(changes), (std::vector<std::string>{"ClassSet 12"}));
  // Kept in a variable because the reference taken on the next line points into it and would
  // otherwise outlive a temporary.
  const Class laid_out = class_in(changes, "12");
  const auto& stored = std::get<StartListLayoutStartTimes>(laid_out.start_list.layout.value);
  EXPECT_EQ(stored.breaks,
            (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{600, 615}, {720, 780}}));
  // Setting a layout writes the whole class back, so the fields it does not concern have to come
  // through unchanged.
  EXPECT_EQ(class_in(changes, "12").name, "Kür");
}

// A split's changes applied: no class is left behind with references to the
// class that went.
void expect_no_dangling(const ShowState& state, const std::string& gone) {
  EXPECT_FALSE(state.classes.contains(gone));
  for (const auto& [id, assignment] : state.assignments) EXPECT_NE(assignment.class_id, gone) << id;
}

TEST(StartOrderSplit, RunsOfTheStartOrder) {
  const ShowState state = runs_show(10).state();
  int counter = 0;
  // Counts through a reference to the local counter, so the maker may not be used after this test
  // function ends.
  const AssignmentIdMaker ids = [&counter] { return "new" + std::to_string(++counter); };
  const Changes changes = prepare_split(state, "12", 3, ids);
  EXPECT_EQ(change_texts(changes),
            (std::vector<std::string>{
                "ClassSet 12a", "StartsSet 12a", "AssignmentSet 12a", "AssignmentSet 12a",
                "ClassSet 12b", "StartsSet 12b", "AssignmentSet 12b", "AssignmentSet 12b",
                "ClassSet 12c", "StartsSet 12c", "AssignmentSet 12c", "AssignmentSet 12c",
                "AssignmentRemoved as1", "AssignmentRemoved as2", "ClassRemoved 12"}));
  // Ten starters in three parts make 4, 3 and 3: the starter left over goes to the first part. The
  // parts are runs of the start order, so 12a takes entries 1 to 4, 12b takes 5 to 7 and 12c takes
  // 8 to 10.
  EXPECT_EQ(start_texts(starts_in(changes, "12a")),
            (std::vector<std::string>{"1/1#101", "2/2#102", "3/3#103", "4/4#104"}));
  EXPECT_EQ(start_texts(starts_in(changes, "12c")),
            (std::vector<std::string>{"8/1#108", "9/2#109", "10/3#110"}));
  EXPECT_EQ(class_in(changes, "12b").number, "7b");
  EXPECT_EQ(class_in(changes, "12b").name, "Kür");
  // Index 2 is the first assignment of 12a, after its class and its starts. The copy has a new id
  // and the same person, but carries neither the fed_id nor the looked_up mark.
  const auto& copied = std::get<AssignmentSet>(changes[2]).assignment;
  EXPECT_EQ(copied.id, "new1");
  EXPECT_EQ(copied.person, 9u);
  EXPECT_FALSE(copied.fed_id.has_value());
  EXPECT_FALSE(copied.looked_up);
  EXPECT_EQ(copied.readonly, false);

  const ShowState after = applied(state, changes);
  expect_no_dangling(after, "12");
  // Two assignments for each of three parts make six, and "other" of class 13 is the seventh.
  EXPECT_EQ(after.assignments.size(), 7u);
}

TEST(StartOrderSplit, SizesAndQuestions) {
  // Every copy gets the same id. That is enough here because the changes are only counted, never
  // applied to a state.
  const AssignmentIdMaker ids = [] { return std::string("x"); };
  const auto sizes = [&](std::uint64_t n, std::uint64_t parts) {
    const ShowState state = runs_show(n).state();
    const Changes changes = prepare_split(state, "12", parts, ids);
    std::vector<std::size_t> out;
    for (const Change& change : changes) {
      if (const auto* set = std::get_if<StartsSet>(&change)) out.push_back(set->starts.size());
    }
    return out;
  };
  EXPECT_EQ(sizes(7, 2), (std::vector<std::size_t>{4, 3}));
  EXPECT_EQ(sizes(2, 2), (std::vector<std::size_t>{1, 1}));
  // Two parts are accepted even with one starter or none, and the parts without starters still get
  // an empty list. For five starters, six parts are refused below.
  EXPECT_EQ(sizes(1, 2), (std::vector<std::size_t>{1, 0}));
  EXPECT_EQ(sizes(0, 2), (std::vector<std::size_t>{0, 0}));
  const ShowState five = runs_show(5).state();
  EXPECT_EQ(failure_of([&] { prepare_split(five, "12", 6, ids); }), "6 sections for 5 starters?");
  EXPECT_EQ(failure_of([&] { prepare_split(five, "12", 27, ids); }), "27 sections for 5 starters?");
  // One part would not be a split, so the count has to be at least two.
  EXPECT_EQ(failure_of([&] { prepare_split(five, "12", 1, ids); }), "1 sections for 5 starters?");
  EXPECT_EQ(failure_of([&] { prepare_split(five, "12", 0, ids); }), "0 sections for 5 starters?");
}

TEST(StartOrderSplit, ByTeams) {
  ShowLog show;
  show.published(61, "8", "CS", 2);
  const char* teams[] = {"A", "B", "C", "D", "E"};
  std::vector<std::uint64_t> entries;
  for (std::uint64_t i = 0; i < 5; ++i) {
    show.team(teams[i], 61);
    show.entry(i + 1, 61, 100 + i).team = teams[i];
    entries.push_back(i + 1);
  }
  show.entry(6, 61, 106);
  // The team order is the reverse of both the entry ids and the alphabet, so the split can only
  // pass if it follows this list.
  show.cls("20", "8", 61).teams = {"E", "D", "C", "B", "A"};
  std::vector<Start> starts;
  // Each team has one starter with order 1 inside the team; the last field is the team's place.
  // For t = 0 this is entry 5 in place 1, for t = 4 entry 1 in place 5.
  for (std::uint32_t t = 0; t < 5; ++t) starts.push_back(Start{5 - t, 1, std::nullopt, t + 1});
  // Entry 6 has no team and no team place, only an order and a start number, so no team decides
  // which part it goes to.
  starts.push_back(Start{6, 2, 66, std::nullopt});
  show.raw_starts("20", starts);
  const ShowState state = show.state();

  const Changes changes = prepare_split(state, "20", 2, [] { return std::string("x"); });
  EXPECT_EQ(class_in(changes, "20a").teams, (std::vector<std::string>{"E", "D", "C"}));
  EXPECT_EQ(class_in(changes, "20b").teams, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(start_texts(starts_in(changes, "20a")),
            (std::vector<std::string>{"5/1t1", "4/1t2", "3/1t3"}));
  // Team places begin at 1 again in the second part, B moving from 4 to 1 and A from 5 to 2. The
  // starter without a team ends up in the last part and keeps order 2 and number 66.
  EXPECT_EQ(start_texts(starts_in(changes, "20b")),
            (std::vector<std::string>{"2/1t1", "1/1t2", "6/2#66"}));
  // The limit is the number of teams. There are six starts in this class, so six parts would have
  // passed if starters were counted.
  EXPECT_EQ(failure_of([&] { prepare_split(state, "20", 6, [] { return std::string("x"); }); }),
            "6 sections for 5 teams?");
}

TEST(StartOrderSplit, RefusesWhatWouldDangleOrBeOverwritten) {
  const AssignmentIdMaker ids = [] { return std::string("x"); };
  {
    ShowLog show = runs_show(4);
    show.result("12", 1);
    const ShowState state = show.state();
    // The results come before the count of parts.
    EXPECT_EQ(failure_of([&] { prepare_split(state, "12", 9, ids); }), "class 7 has results");
  }
  {
    ShowLog show = runs_show(4);
    show.cls("30", "9", 60).options.qualifier = "12";
    EXPECT_EQ(failure_of([&] { prepare_split(show.state(), "12", 2, ids); }),
              "class 9 uses it as its qualifier");
  }
  {
    ShowLog show = runs_show(4);
    CombinedRanking ranking;
    ranking.id = "k";
    ranking.name = "Cup";
    // The ranking refers to the class by its id, which would point to nothing once class 12 is
    // removed.
    ranking.classes = {"12"};
    show.add(CombinedSet{ranking});
    EXPECT_EQ(failure_of([&] { prepare_split(show.state(), "12", 2, ids); }),
              "the ranking \"Cup\" counts it");
  }
  {
    ShowLog show = runs_show(4);
    // Sets up both directions, the phase naming its parent and the parent listing the phase,
    // because the split has to be refused from either of the two classes.
    show.cls("12_cd", "7", 60).phase = Phase{"12", PhaseKind::Dressage};
    show.add(ClassSet{[&] {
                        // Starts from the record as it stands, so the rest of the class is kept
                        // when only its phases are set.
                        Class parent = show.state().classes.at("12");
                        parent.phases = {"12_cd"};
                        return parent;
                      }(),
                      std::nullopt});
    const ShowState state = show.state();
    EXPECT_EQ(failure_of([&] { prepare_split(state, "12", 2, ids); }),
              "eventing classes are not divided");
    EXPECT_EQ(failure_of([&] { prepare_split(state, "12_cd", 2, ids); }),
              "eventing classes are not divided");
  }
  {
    ShowLog show = runs_show(4);
    // The clash is in the id 12b, which the second part would take, and not in the number, which
    // is "other" here. The message names 7b, the number the new part would have had.
    show.cls("12b", "other", 60);
    EXPECT_EQ(failure_of([&] { prepare_split(show.state(), "12", 2, ids); }),
              "class 7b exists already");
  }
}

}  // namespace
}  // namespace corvano::edits
