// Numbering a class (phases, teams, plain), the switch of show-wide fixed
// numbers and numbering the whole show.

#include <gtest/gtest.h>

#include "corvano/edits/start_order.hpp"
#include "start_order_fixture.hpp"

namespace corvano::edits {
namespace {

using namespace testing;

// Three teams of four riders in drawn order (team_order 1–3, order 1–4), and
// entry 99 without a team.
ShowLog team_show(const std::string& discipline, std::size_t team_count = 3,
                  std::uint32_t riders = 4) {
  ShowLog show;
  show.published(70, "5", discipline, 4);
  std::vector<std::string> teams;
  std::vector<Start> starts;
  std::uint64_t entry = 0;
  for (std::size_t t = 0; t < team_count; ++t) {
    const std::string team = "T" + std::to_string(t + 1);
    // The first team already carries number 1, so numbering has to fill in the others: the tests
    // expect a TeamSet for T2 and T3 and none for T1.
    show.team(team, 70).start_number = t == 0 ? std::optional<std::uint32_t>(1) : std::nullopt;
    teams.push_back(team);
    for (std::uint32_t k = 1; k <= riders; ++k) {
      ++entry;
      // Ids run on across the teams, so rider k of team t + 1 is entry t * riders + k. With 11
      // riders, entry 1101 is 100 * 11 + 1, the first rider of team 101.
      show.entry(entry, 70, 1000 + entry).team = team;
      starts.push_back(Start{entry, k, std::nullopt, static_cast<std::uint32_t>(t + 1)});
    }
  }
  // The largest team show here has 101 * 11 = 1111 team entries, so this id cannot collide with
  // one of them.
  show.entry(99999, 70, 5);
  starts.push_back(Start{99999, riders + 1, std::nullopt, std::nullopt});
  show.cls("70", "5", 70).teams = teams;
  // Stored as raw starts because `starts` would count the order through the whole list and leave
  // team_order empty, and the numbers are built from exactly these two values.
  show.raw_starts("70", starts);
  return show;
}

// A rider's number is the place in the team followed by the team's number in two digits: place 3
// of team 2 gives 3 * 100 + 2 = 302.
TEST(StartOrderNumber, TeamRidersByPlaceAndTeam) {
  const ShowState state = team_show("CS").state();
  const Changes changes = prepare_number(state, "70", 1);
  EXPECT_EQ(change_texts(changes),
            (std::vector<std::string>{"TeamSet T2", "TeamSet T3", "ClassSet 70", "StartsSet 70"}));
  const std::vector<Start> starts = starts_in(changes, "70");
  std::vector<std::uint32_t> second;
  for (const Start& start : starts) {
    // An empty team_order compares unequal to 2, so the rider without a team drops out here.
    if (start.team_order == 2u) second.push_back(*start.start_number);
  }
  EXPECT_EQ(second, (std::vector<std::uint32_t>{102, 202, 302, 402}));
  EXPECT_EQ(starts.back().start_number, 404u);  // after 403, the last of the third team
  EXPECT_TRUE(class_in(changes, "70").start_numbers_assigned);
  // The class counts as numbered, yet the list's own flag stays false for a team class; the plain
  // numbering below sets it to true.
  EXPECT_FALSE(std::get<StartsSet>(changes.back()).numbered);
}

TEST(StartOrderNumber, DressageTeamRidersGetNoNumber) {
  const ShowState state = team_show("CD").state();
  const std::vector<Start> starts = starts_in(prepare_number(state, "70", 1), "70");
  // The bound stops one short of the end because the last start is the rider without a team, who
  // does get a number. With no team rider numbered, that number is the first one asked for.
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) EXPECT_FALSE(starts[i].start_number);
  EXPECT_EQ(starts.back().start_number, 1u);
}

TEST(StartOrderNumber, AHundredTeamsNeverShareANumber) {
  // Rider 11 of team 1 and rider 1 of team 101 would both read 1101 with two
  // digits for the team; the team part widens to three digits.
  const ShowState state = team_show("CS", 101, 11).state();
  const std::vector<Start> starts = starts_in(prepare_number(state, "70", 1), "70");
  // The rider without a team is in this check too, so the number given after the teams must not
  // repeat a team rider's either.
  std::set<std::uint32_t> numbers;
  for (const Start& start : starts) {
    ASSERT_TRUE(start.start_number);
    EXPECT_TRUE(numbers.insert(*start.start_number).second) << *start.start_number;
  }
  const auto number_of = [&starts](std::uint64_t entry) {
    // The result is dereferenced unchecked, so the entry asked for must be in the list.
    return std::ranges::find(starts, entry, &Start::entry)->start_number;
  };
  // With three digits for the team, place 11 of team 1 gives 11 * 1000 + 1, while place 1 of team
  // 101 gives 1 * 1000 + 101.
  EXPECT_EQ(number_of(11), 11001u);           // rider 11 of team 1
  EXPECT_EQ(number_of(100 * 11 + 1), 1101u);  // rider 1 of team 101
}

TEST(StartOrderNumber, TwoRidersAtOnePlaceOfATeamAreRefused) {
  ShowLog show = team_show("CS", 1, 2);
  // This later list takes the place of the one from `team_show`, whose places 1 and 2 would give
  // 101 and 201. Here both riders stand at place 1 of team 1, so both come to 1 * 100 + 1.
  show.raw_starts("70", {Start{1, 1, std::nullopt, 1}, Start{2, 1, std::nullopt, 1}});
  EXPECT_EQ(failure_of([&] { prepare_number(show.state(), "70", 1); }),
            "class 5: two starters would get the number 101; draw the class again");
}

TEST(StartOrderNumber, PlainFromTheFirstNumber) {
  ShowLog show;
  show.published(71, "6");
  for (std::uint64_t i = 1; i <= 3; ++i) show.entry(i, 71, 100 + i);
  show.cls("71", "6", 71);
  show.cls("72", "6b", 71);
  // The old numbers 40 and 7 and the gap between them must leave no trace: numbering follows the
  // list order and overwrites what was there.
  show.starts("71", {{3, 40}, {1, std::nullopt}, {2, 7}});
  const ShowState state = show.state();
  const Changes changes = prepare_number(state, "71", 0);
  // Zero is a valid first number and differs from having none, which `start_texts` would show
  // without the "#".
  EXPECT_EQ(start_texts(starts_in(changes, "71")),
            (std::vector<std::string>{"3/1#0", "1/2#1", "2/3#2"}));
  EXPECT_TRUE(std::get<StartsSet>(changes.back()).numbered);
  // Without a start list: both changes all the same.
  const Changes empty = prepare_number(state, "72", 1);
  EXPECT_EQ(change_texts(empty), (std::vector<std::string>{"ClassSet 72", "StartsSet 72"}));
  EXPECT_TRUE(starts_in(empty, "72").empty());
}

TEST(StartOrderNumber, PhasesCarryOneNumberPerEntry) {
  ShowLog show;
  show.published(80, "9", "CC");
  for (std::uint64_t i = 1; i <= 3; ++i) show.entry(i, 80, 100 + i);
  Class& parent = show.cls("80", "9", 80);
  // The phases must be set before the next `cls` call: the reference points into a vector that may
  // move its elements when it grows.
  parent.phases = {"80_cd", "80_cs", "80_cross"};
  show.cls("80_cd", "9", 80).phase = Phase{"80", PhaseKind::Dressage};
  show.cls("80_cs", "9", 80).phase = Phase{"80", PhaseKind::Jumping};
  show.cls("80_cross", "9", 80).phase = Phase{"80", PhaseKind::Cross};
  // Two broken links for the end of the test: "lonely" names a parent that does not exist, while
  // 81 exists but does not list 81_cs among its phases.
  show.cls("lonely", "10", 80).phase = Phase{"gone", PhaseKind::Jumping};
  show.cls("81", "11", 80);
  show.cls("81_cs", "11", 80).phase = Phase{"81", PhaseKind::Jumping};
  show.starts_of("80_cs", {2, 3});
  show.starts_of("80_cd", {1, 2, 3});
  show.starts_of("80_cross", {3, 1});
  show.starts_of("lonely", {1});
  const ShowState state = show.state();

  const Changes changes = prepare_number(state, "80_cs", 10);
  // Asking for one phase changes all three, in the order of the parent's phase list and not in the
  // order the start lists were recorded. The parent itself gets no change.
  EXPECT_EQ(
      change_texts(changes),
      (std::vector<std::string>{"ClassSet 80_cd", "StartsSet 80_cd", "ClassSet 80_cs",
                                "StartsSet 80_cs", "ClassSet 80_cross", "StartsSet 80_cross"}));
  // Numbers are counted along the list of 80_cs, so entry 2 gets 10 and entry 3 gets 11, and the
  // other phases take them over by entry. Entry 1 does not start in 80_cs and stays without a
  // number.
  EXPECT_EQ(start_texts(starts_in(changes, "80_cd")),
            (std::vector<std::string>{"1/1", "2/2#10", "3/3#11"}));
  EXPECT_EQ(start_texts(starts_in(changes, "80_cross")),
            (std::vector<std::string>{"3/1#11", "1/2"}));
  // A phase whose parent is missing is numbered plainly; a parent without
  // phases gives nothing to change.
  EXPECT_EQ(start_texts(starts_in(prepare_number(state, "lonely", 5), "lonely")),
            (std::vector<std::string>{"1/1#5"}));
  EXPECT_TRUE(prepare_number(state, "81_cs", 1).empty());
}

TEST(StartOrderNumber, RefusedWhileTheShowFixesNumbers) {
  ShowLog show;
  show.event().fixed_start_numbers = true;
  show.published(71, "6");
  show.cls("71", "6", 71);
  // The class has no start list, so the refusal depends on the event's switch and not on there
  // being numbers to give.
  EXPECT_EQ(failure_of([&] { prepare_number(show.state(), "71", 1); }),
            "start numbers are fixed for the whole event; number the whole show instead");
}

// Classes a (published 9), b (published 10) and c (final when asked) with
// numbered starts, riders named for the orders.
ShowLog numbers_show() {
  ShowLog show;
  show.published(9, "9");
  show.published(10, "10");
  show.person(1, "Anna", "Zeller");
  show.person(2, "Bea", "Meier");
  show.person(3, "Carl", "Meier");
  show.horse(21, "Zorro");
  show.horse(22, "Alma");
  show.entry(1, 10, 1, 21);
  show.entry(2, 10, 2, 22).winning_points.pair = base::Decimal(5);
  show.entry(3, 9, 3);
  // This horse is known by name alone, without a horse record; ordering by horse must still place
  // it, between Alma and Zorro.
  show.entry(3 + 1, 9, 2).guest_horse = "Blitz";
  show.cls("a", "9", 9);
  show.cls("b", "10", 10);
  show.cls("c", "10x", 10);
  show.starts("a", {{3, 1}, {4, 2}});
  // Entry 3 starts in both classes, so show-wide numbering must give it the same number in each
  // list.
  show.starts("b", {{1, 1}, {2, 2}, {3, 3}});
  return show;
}

TEST(StartOrderFixedNumbers, SwitchClearsEveryNumber) {
  ShowLog show = numbers_show();
  const ShowState state = show.state();
  // The switch is already off, so there is nothing to change and no operation to record.
  EXPECT_TRUE(prepare_set_fixed_numbers(state, false).empty());
  const Changes changes = prepare_set_fixed_numbers(state, true);
  // Class c has no starts and so does not appear. In the two others the numbers go and the order
  // stays.
  EXPECT_EQ(change_texts(changes),
            (std::vector<std::string>{"EventNumbersSet", "ClassSet a", "StartsSet a", "ClassSet b",
                                      "StartsSet b"}));
  EXPECT_EQ(start_texts(starts_in(changes, "b")), (std::vector<std::string>{"1/1", "2/2", "3/3"}));
  EXPECT_FALSE(class_in(changes, "a").start_numbers_assigned);
  const auto& event = std::get<EventNumbersSet>(changes.front());
  EXPECT_TRUE(event.fixed);
  // Fixed but not yet assigned: the numbers are cleared here and given later by
  // `prepare_number_show`, which sets both flags.
  EXPECT_FALSE(event.assigned);

  show.finalise("c");  // final without numbers: passed over
  // The five changes are the event's one and two each for a and b, as before c was final.
  EXPECT_EQ(prepare_set_fixed_numbers(show.state(), true).size(), 5u);
  show.finalise("b");
  // Class b does hold numbers that the switch would have to clear, so its being final blocks the
  // whole change. The message names the class number, 10, not the id.
  EXPECT_EQ(failure_of([&] { prepare_set_fixed_numbers(show.state(), true); }),
            "class 10 is final: its numbers cannot change; reopen it first");

  ShowLog bare;
  bare.without_event();
  EXPECT_EQ(failure_of([&] { prepare_set_fixed_numbers(bare.state(), true); }), "no event");
}

// Joins the lists of a and b, so the first two texts are class a and the last three class b. Entry
// 3 is in first and last place, and its two numbers must agree.
std::vector<std::string> numbered(const Changes& changes) {
  std::vector<std::string> out = start_texts(starts_in(changes, "a"));
  for (const std::string& text : start_texts(starts_in(changes, "b"))) out.push_back(text);
  return out;
}

TEST(StartOrderNumberShow, TheFiveOrders) {
  ShowLog show = numbers_show();
  // Without the switch every call below would be refused.
  show.event().fixed_start_numbers = true;
  const ShowState state = show.state();
  // Rider names: 1 "Zeller Anna", 2 and 4 "Meier Bea" (Alma, Blitz), 3 "Meier Carl".
  EXPECT_EQ(numbered(prepare_number_show(state, ShowNumberOrder::ByRider, false, 0)),
            (std::vector<std::string>{"3/1#3", "4/2#2", "1/1#4", "2/2#1", "3/3#3"}));
  // Descending reverses the whole order, ties included: the two entries of rider Meier Bea swap as
  // well, so each number n becomes 5 - n.
  EXPECT_EQ(numbered(prepare_number_show(state, ShowNumberOrder::ByRider, true, 0)),
            (std::vector<std::string>{"3/1#2", "4/2#3", "1/1#1", "2/2#4", "3/3#2"}));
  // Horses: "" (entry 3), Alma, Blitz, Zorro.
  EXPECT_EQ(numbered(prepare_number_show(state, ShowNumberOrder::ByHorse, false, 0)),
            (std::vector<std::string>{"3/1#1", "4/2#3", "1/1#4", "2/2#2", "3/3#1"}));
  // First starts: published 9 ("000009") before 10 ("000010").
  EXPECT_EQ(numbered(prepare_number_show(state, ShowNumberOrder::ByFirstStart, false, 0)),
            (std::vector<std::string>{"3/1#1", "4/2#2", "1/1#3", "2/2#4", "3/3#1"}));
  // Points: entry 2 has 5, the others none (zero), then by rider name.
  EXPECT_EQ(numbered(prepare_number_show(state, ShowNumberOrder::ByWinningPoints, false, 0)),
            (std::vector<std::string>{"3/1#2", "4/2#1", "1/1#3", "2/2#4", "3/3#2"}));
  // Random: the draw's shuffle of the ids 1–4; `descending` changes nothing.
  const Changes random = prepare_number_show(state, ShowNumberOrder::Random, false, 0);
  EXPECT_EQ(numbered(random),
            numbered(prepare_number_show(state, ShowNumberOrder::Random, true, 0)));
  EXPECT_EQ(numbered(random),
            (std::vector<std::string>{"3/1#3", "4/2#2", "1/1#1", "2/2#4", "3/3#3"}));
  // No ClassSet is written here; that the numbers are assigned is recorded once, on the event.
  EXPECT_EQ(change_texts(random),
            (std::vector<std::string>{"EventNumbersSet", "StartsSet a", "StartsSet b"}));
  const auto& event = std::get<EventNumbersSet>(random.front());
  EXPECT_TRUE(event.fixed && event.assigned);
}

TEST(StartOrderNumberShow, FirstStartKeysAndRefusals) {
  ShowLog show;
  show.event().fixed_start_numbers = true;
  // The letter takes up one of the six characters, so the 3 stands where the 12 has its 1, and
  // class 12 comes first although 3 is the smaller number.
  show.published(1, "3a");
  show.published(2, "12");
  show.entry(1, 1, 1);
  show.entry(2, 2, 2);
  show.cls("x", "3a", 1);
  show.cls("y", "12", 2);
  show.starts_of("x", {1});
  show.starts_of("y", {2});
  const ShowState state = show.state();
  // "00003a" sorts after "000012".
  const Changes changes = prepare_number_show(state, ShowNumberOrder::ByFirstStart, false, 0);
  EXPECT_EQ(start_texts(starts_in(changes, "y")), (std::vector<std::string>{"2/1#1"}));
  EXPECT_EQ(start_texts(starts_in(changes, "x")), (std::vector<std::string>{"1/1#2"}));

  ShowLog off = numbers_show();
  EXPECT_EQ(
      failure_of([&] { prepare_number_show(off.state(), ShowNumberOrder::ByRider, false, 0); }),
      "start numbers are given class by class; fix them for the whole event first");
  show.finalise("x");
  // Class x has a start but no number yet. Being final is enough for a refusal here, since
  // numbering would have to write into its list.
  EXPECT_EQ(
      failure_of([&] { prepare_number_show(show.state(), ShowNumberOrder::ByRider, false, 0); }),
      "class 3a is final: its numbers cannot change; reopen it first");
  // "Horse" gives the rider order, neither ByHorse nor a failure, so a caller gets no sign that
  // the name was not taken as the horse order.
  EXPECT_EQ(show_number_order_of("Horse"), ShowNumberOrder::ByRider);
  EXPECT_EQ(show_number_order_of("start_order"), ShowNumberOrder::ByFirstStart);
}

}  // namespace
}  // namespace corvano::edits
