// The draw's generator and shuffle, team draws, and the grouping of a start
// order with the spreading of a rider's horses.

#include <gtest/gtest.h>

#include "corvano/edits/draw.hpp"
#include "corvano/edits/start_order.hpp"
#include "start_order_fixture.hpp"

namespace corvano::edits {
namespace {

using namespace testing;

TEST(StartOrderDraw, XorshiftAndShuffleFollowTheirVectors) {
  Xorshift random(0);
  EXPECT_EQ(random.next(), 1082269761u);

  const auto shuffled = [](std::uint64_t seed) {
    std::vector<int> items{1, 2, 3, 4, 5};
    Xorshift generator(seed);
    shuffle(items, generator);
    return items;
  };
  EXPECT_EQ(shuffled(0), (std::vector<int>{3, 4, 1, 5, 2}));
  EXPECT_EQ(shuffled(1), shuffled(0));  // only the lowest bit differs
  EXPECT_EQ(shuffled(42), (std::vector<int>{5, 2, 4, 3, 1}));

  // Lists of one item or none do not step the generator.
  std::vector<int> one{7};
  Xorshift untouched(0);
  shuffle(one, untouched);
  EXPECT_EQ(untouched.next(), 1082269761u);
}

// A team class of five teams A–E (entries 1–5, one rider each, entry 6
// without a team).
ShowLog team_show() {
  ShowLog show;
  show.published(30, "7", "CS", 3);
  const char* teams[] = {"A", "B", "C", "D", "E"};
  for (std::uint64_t i = 0; i < 5; ++i) {
    show.team(teams[i], 30);
    show.person(100 + i, "R", teams[i]);
    show.entry(i + 1, 30, 100 + i).team = teams[i];
  }
  show.person(106, "R", "F");
  show.entry(6, 30, 106);
  show.entry(7, 30, 100).team = "A";  // a second rider of team A
  show.cls("30", "7", 30);
  show.starts_of("30", {6, 1, 2, 3, 4, 5, 7});
  return show;
}

TEST(StartOrderDraw, TeamClassDrawsWholeTeamsThenRidersWithoutTeam) {
  const ShowState state = team_show().state();
  const DrawnOrder drawn =
      draw_start_order(state, state.classes.at("30"), {6, 1, 2, 3, 4, 5, 7}, 0);
  EXPECT_EQ(drawn.teams, (std::vector<std::string>{"C", "D", "A", "E", "B"}));
  EXPECT_EQ(start_texts(drawn.starts), (std::vector<std::string>{"3/1t1", "4/1t2", "1/1t3", "7/2t3",
                                                                 "5/1t4", "2/1t5", "6/3"}));
}

TEST(StartOrderDraw, TeamClassWithoutTeamsKeepsTheOrder) {
  ShowLog show;
  show.published(30, "7", "CS", 3);
  for (std::uint64_t i = 1; i <= 3; ++i) show.entry(i, 30, 100 + i);
  show.cls("30", "7", 30);
  const ShowState state = show.state();
  const DrawnOrder drawn = draw_start_order(state, state.classes.at("30"), {3, 1, 2}, 9);
  EXPECT_TRUE(drawn.teams.empty());
  EXPECT_EQ(start_texts(drawn.starts), (std::vector<std::string>{"3/1", "1/2", "2/3"}));
}

// Items written "A1": rider A's first horse; "S" riders each start one horse.
std::vector<SpreadItem> items_of(const std::vector<std::string>& names) {
  std::vector<SpreadItem> out;
  for (const std::string& name : names) {
    const std::uint64_t letter = static_cast<unsigned char>(name[0]);
    const std::uint64_t number = std::stoul(name.substr(1));
    const std::uint64_t rider = letter == 'S' ? 1000 + number : letter;
    out.push_back(SpreadItem{letter * 100 + number, rider});
  }
  return out;
}

std::vector<std::string> names_of(const std::vector<std::uint64_t>& entries) {
  std::vector<std::string> out;
  for (const std::uint64_t entry : entries) {
    out.push_back(std::string(1, static_cast<char>(entry / 100)) + std::to_string(entry % 100));
  }
  return out;
}

TEST(StartOrderDraw, SpreadingFollowsTheWorkedExamples) {
  struct Case {
    std::vector<std::string> in;
    std::vector<std::string> out;
  };
  const Case cases[] = {
      // Three and two horses, five singles: two gaps of 2.5 singles each.
      {{"A1", "A2", "A3", "B1", "B2", "S1", "S2", "S3", "S4", "S5"},
       {"A1", "B1", "S1", "S2", "S3", "A2", "S4", "S5", "B2", "A3"}},
      {{"C1", "A1", "B1", "A2", "D1", "B2", "A3", "E1"},
       {"A1", "B1", "C1", "D1", "A2", "E1", "B2", "A3"}},
      {{"A1", "S1", "B1", "S2", "A2", "S3", "B2"}, {"A1", "B1", "S1", "S2", "S3", "A2", "B2"}},
      {{"A1", "B1", "A2", "C1", "D1", "A3", "E1"}, {"A1", "B1", "C1", "A2", "D1", "E1", "A3"}},
      {{"A1", "A2", "B1", "B2", "S1"}, {"A1", "B1", "S1", "A2", "B2"}},
      {{"A1", "A2", "A3", "B1", "B2"}, {"A1", "B1", "A2", "B2", "A3"}},
      {{"A1", "A2", "A3", "A4"}, {"A1", "A2", "A3", "A4"}},
      {{"S3", "S1", "S2"}, {"S3", "S1", "S2"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(names_of(spread_rider_entries(items_of(c.in))), c.out);
    EXPECT_EQ(names_of(spread_rider_horses(items_of(c.in))), c.out);
  }

  // Entries the show lacks gather as one rider among the others.
  std::vector<SpreadItem> missing = items_of({"A1", "S1", "A2"});
  missing.push_back(SpreadItem{9001, std::nullopt});
  missing.push_back(SpreadItem{9002, std::nullopt});
  EXPECT_EQ(spread_rider_entries(missing),
            (std::vector<std::uint64_t>{6501, 9001, 8301, 6502, 9002}));
}

// Entries 1–10 of published class 40, each of its own rider, with the
// levels and pony categories given.
ShowState grouping_show(std::uint32_t levels,
                        const std::vector<std::optional<std::int64_t>>& stages,
                        const std::vector<std::string>& categories) {
  ShowLog show;
  show.published(40, "9", "CD", std::nullopt, levels);
  for (std::size_t i = 0; i < stages.size(); ++i) {
    Entry& entry = show.entry(i + 1, 40, 100 + i);
    entry.stage = stages[i];
    if (!categories[i].empty()) {
      entry.horses_on_entry.push_back(nlohmann::json{{"pony_groessenkategorie", categories[i]}});
    }
  }
  return show.state();
}

TEST(StartOrderDraw, GroupingByLevelAndPonyCategory) {
  const std::vector<std::uint64_t> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Two levels: entry 2 without a stage goes to the last group.
  {
    const ShowState state = grouping_show(2, {2, std::nullopt, 1, 2}, {"", "", "", ""});
    EXPECT_EQ(group_start_order(state, 40, {1, 2, 3, 4}), (std::vector<std::uint64_t>{3, 1, 4, 2}));
  }
  // One level: the stages do not group.
  {
    const ShowState state = grouping_show(1, {2, std::nullopt, 1, 2}, {"", "", "", ""});
    EXPECT_EQ(group_start_order(state, 40, {1, 2, 3, 4}), (std::vector<std::uint64_t>{1, 2, 3, 4}));
  }
  // Five of ten with a category: not more than half, no grouping.
  {
    const ShowState state = grouping_show(0, std::vector<std::optional<std::int64_t>>(10),
                                          {"B", "", "A", "", "B", "", "A", "", "B", ""});
    EXPECT_EQ(group_start_order(state, 40, ten), ten);
  }
  // Six of ten: the lettered groups, then "~"; "b " and "B" are one group.
  {
    const ShowState state = grouping_show(0, std::vector<std::optional<std::int64_t>>(10),
                                          {"b ", "", "A", "", "B", "", "A", "", "B", "C"});
    EXPECT_EQ(group_start_order(state, 40, ten),
              (std::vector<std::uint64_t>{3, 7, 1, 5, 9, 10, 2, 4, 6, 8}));
  }
  // Ids the show lacks stay, in the last level.
  {
    const ShowState state = grouping_show(2, {1, 2}, {"", ""});
    EXPECT_EQ(group_start_order(state, 40, {99, 2, 1}), (std::vector<std::uint64_t>{1, 2, 99}));
  }
}

TEST(StartOrderDraw, PrepareDrawClearsNumbersAndKeepsTheStarters) {
  ShowLog show;
  show.published(50, "3");
  for (std::uint64_t i = 1; i <= 5; ++i) show.entry(i, 50, 100 + i);
  show.cls("50", "3", 50).start_numbers_assigned = true;
  show.starts("50", {{1, 11}, {2, 12}, {3, 13}, {4, 14}, {5, 15}});
  const ShowState state = show.state();

  const Changes changes = prepare_draw(state, "50", 0);
  EXPECT_EQ(change_texts(changes), (std::vector<std::string>{"ClassSet 50", "StartsSet 50"}));
  EXPECT_EQ(start_texts(starts_in(changes, "50")),
            (std::vector<std::string>{"3/1", "4/2", "1/3", "5/4", "2/5"}));
  EXPECT_FALSE(class_in(changes, "50").start_numbers_assigned);
  EXPECT_TRUE(class_in(changes, "50").teams.empty());
  const auto& set = std::get<StartsSet>(changes[1]);
  EXPECT_FALSE(set.seen.has_value());
  EXPECT_FALSE(set.numbered);
  // The same state and seed draw alike.
  EXPECT_EQ(start_texts(starts_in(prepare_draw(state, "50", 0), "50")),
            start_texts(starts_in(changes, "50")));

  // The class's teams become the drawn order.
  const ShowState teams = team_show().state();
  EXPECT_EQ(class_in(prepare_draw(teams, "30", 0), "30").teams,
            (std::vector<std::string>{"C", "D", "A", "E", "B"}));
}

TEST(StartOrderDraw, PrepareDrawRefusals) {
  ShowLog show;
  show.published(50, "3");
  show.cls("50", "3", 50).status = ClassStatus::Final;
  show.cls("51", "4", 50);
  const ShowState state = show.state();
  EXPECT_EQ(failure_of([&] { prepare_draw(state, "50", 0); }), "class 3 is final; reopen it first");
  EXPECT_EQ(failure_of([&] { prepare_draw(state, "5", 0); }), "unknown class 5");
  // A class without starts is drawn all the same.
  EXPECT_TRUE(starts_in(prepare_draw(state, "51", 0), "51").empty());
}

}  // namespace
}  // namespace corvano::edits
