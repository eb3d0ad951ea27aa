/*
 * Checks rank_class, which turns one kind of input (dressage, jumping, driving or phases, for
 * single competitors or teams) and a set of options into ordered rows and a placed count. Small
 * builders make the inputs, and each result row is squeezed into a short text, so a test compares
 * order, ranks and flags in one step. Values such as faults, times and percentages are then
 * checked on chosen rows. In team classes the team rows come first and the member rows follow with
 * their team's rank.
 */
#include "corvano/show/ranking.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"

namespace corvano::show {
namespace {

using scoring::OptionalPlace;

// Reads a decimal from test text. Bad text is recorded as a test failure, but the test goes on
// with a default Decimal.
Decimal d(std::string_view text) {
  const auto value = base::parse_decimal_plain(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(Decimal());
}

// The text keeps the scale, so 75.00 and 75 are different expectations; a missing value becomes
// "-".
std::string text(const std::optional<Decimal>& value) {
  return value ? value->to_string() : "-";
}

// A row without a rank shows "-".
std::string place_text(const OptionalPlace& place) {
  return place ? std::to_string(*place) : "-";
}

// "id rank" with flags: "m" manual, "p" placed, "d" draw, "t" team, "x" not
// placeable, and "c<rank>" when the computed rank differs.
std::string line(const RankedRow& row) {
  std::string out = row.id + " " + place_text(row.rank);
  // Only a row moved away from its computed rank shows it: "D 1 c4" was computed fourth and stands
  // first.
  if (row.computed_rank != row.rank) out += " c" + place_text(row.computed_rank);
  if (row.team) out += " t";
  if (row.manual) out += " m";
  if (row.placed) out += " p";
  if (!row.placeable) out += " x";
  if (row.draw) out += " d";
  // Rank points come last, as in "A 1 t pts12". The order of the parts is fixed, because the tests
  // compare whole strings.
  if (row.rank_points) out += " pts" + std::to_string(*row.rank_points);
  return out;
}

using Lines = std::vector<std::string>;

Lines lines(const RankedClass& ranked) {
  Lines out;
  for (const auto& row : ranked.rows) out.push_back(line(row));
  return out;
}

// --- Placed count

TEST(RankClass, DefaultPlacedCountIsThirtyPercentRoundedUp) {
  // Thirty percent of 4 is 1.2, giving 2, and of 11 is 3.3, giving 4, while 10 gives exactly 3. A
  // single starter is still placed and no starters give 0.
  const std::pair<std::uint64_t, std::uint64_t> cases[] = {{0, 0}, {1, 1},  {3, 1},  {4, 2},
                                                           {7, 3}, {10, 3}, {11, 4}, {20, 6}};
  for (const auto& [starters, placed] : cases) {
    EXPECT_EQ(default_placed_count(starters), placed) << starters;
    RankOptions options;
    options.starter_count = starters;
    // The input has no rows at all, so the count must come from the option's starter count and not
    // from the rows.
    EXPECT_EQ(rank_class({RankingInput::PhaseClasses{}}, options).placed_count, placed);
  }
}

// The option's own count wins, then the fixed 8 of a knock-out table, then the share of the
// starters: 30 percent of 50 is 15.
TEST(RankClass, KnockOutPlacesEightUnlessTheOptionSaysOtherwise) {
  RankingInput::Jumping jumping;
  jumping.table.knock_out = true;
  RankOptions options;
  options.starter_count = 50;
  EXPECT_EQ(rank_class({jumping}, options).placed_count, 8u);
  options.placed_count = 5;
  EXPECT_EQ(rank_class({jumping}, options).placed_count, 5u);
  jumping.table.knock_out = false;
  options.placed_count.reset();
  EXPECT_EQ(rank_class({jumping}, options).placed_count, 15u);
}

TEST(RankClass, FailedInputGivesItsText) {
  try {
    rank_class({RankingInput::Failed{"no scoring table"}}, {});
    // Reached only if nothing was thrown, which must not pass unnoticed.
    FAIL();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "no scoring table");
  }
}

// --- Dressage

scoring::DressageProgramme programme(const char* max_points) {
  scoring::DressageProgramme result;
  result.max_points = d(max_points);
  // The movements weigh the same, so marks of 8, 8 and 8 add up to 24, which is 80 percent of a
  // maximum of 30.
  for (const char* number : {"1", "2", "3"}) result.movements.push_back({number, d("1"), {}});
  return result;
}

// A sheet with only a total and no marks for the movements.
scoring::DressageSheet written(const char* total) {
  scoring::DressageSheet sheet;
  sheet.total = d(total);
  return sheet;
}

// A sheet with marks only, so the ranking has to add up the total itself.
scoring::DressageSheet marked(const char* a, const char* b, const char* c) {
  scoring::DressageSheet sheet;
  sheet.marks = {{"1", d(a)}, {"2", d(b)}, {"3", d(c)}};
  return sheet;
}

// One judge "j", maximum 100: each written total is the percentage.
RankingInput::Dressage one_judge_class(std::vector<std::pair<std::string, const char*>> totals) {
  RankingInput::Dressage input;
  input.judges = {{"j", "C"}};
  input.programme = programme("100");
  for (const auto& [id, total] : totals) {
    // Names follow the ids, so rows with equal percentages come out in id order.
    scoring::DressageCompetitor row{id, "Name " + id, {}, false};
    // A null total means no sheet for this competitor. The check is needed because d cannot take a
    // null pointer.
    if (total != nullptr) row.sheets["j"] = written(total);
    input.rows.push_back(std::move(row));
  }
  return input;
}

TEST(RankClass, DressageRowsCarryTheTotals) {
  RankingInput::Dressage input;
  input.judges = {{"j1", "E"}, {"j2", "C"}};
  input.programme = programme("30");
  // Competitor 1 has 24 and 21 of 30 each, which is 45 of 60 or 75 percent; competitor 3 gets the
  // same with the judges swapped. Competitor 2 has 80 percent. The last member takes competitor 4
  // out of the ranking, so it stands last without a rank despite its marks of 9.
  input.rows = {{"1", "Bea", {{"j1", marked("8", "8", "8")}, {"j2", marked("7", "7", "7")}}, false},
                {"2", "Cem", {{"j1", marked("8", "8", "8")}, {"j2", marked("8", "8", "8")}}, false},
                {"3", "Ann", {{"j1", marked("7", "7", "7")}, {"j2", marked("8", "8", "8")}}, false},
                {"4", "Out", {{"j1", marked("9", "9", "9")}}, true}};
  RankOptions options;
  options.starter_count = 4;
  const RankedClass ranked = rank_class({input}, options);
  // Four starters give two places, but both rows sharing rank 2 are placed, which makes three.
  EXPECT_EQ(ranked.placed_count, 2u);
  // Equal percentages share 2nd, ordered by name.
  EXPECT_EQ(lines(ranked), (Lines{"2 1 p", "3 2 p", "1 2 p", "4 -"}));
  const RankedRow& row = ranked.rows[2];
  EXPECT_EQ(text(row.percentage), "75.00");
  EXPECT_EQ(row.judges, (std::map<std::string, Decimal>{{"j1", d("24")}, {"j2", d("21")}}));
  EXPECT_EQ(row.judge_percentages,
            (std::map<std::string, Decimal>{{"j1", d("80")}, {"j2", d("70")}}));
  EXPECT_FALSE(row.part_a.has_value());
  EXPECT_FALSE(row.faults.has_value());
}

TEST(RankClass, YouthFinalDrawsAmongTheFirstThree) {
  RankOptions options;
  options.youth_final = true;
  options.starter_count = 10;
  // The tie is on rank 3, so both rows need a draw and both are placed.
  const auto third = one_judge_class({{"a", "80"}, {"b", "75"}, {"c", "70"}, {"d", "70"}});
  EXPECT_EQ(lines(rank_class({third}, options)), (Lines{"a 1 p", "b 2 p", "c 3 p d", "d 3 p d"}));
  // The same tie one rank lower is beyond the first three: no draw flag and, with three places for
  // ten starters, no placing.
  const auto fourth =
      one_judge_class({{"a", "80"}, {"b", "75"}, {"c", "72"}, {"d", "70"}, {"e", "70"}});
  EXPECT_EQ(lines(rank_class({fourth}, options)), (Lines{"a 1 p", "b 2 p", "c 3 p", "d 4", "e 4"}));
  // Without the option an equal rank 3 is simply shared.
  options.youth_final = false;
  EXPECT_EQ(lines(rank_class({third}, options)), (Lines{"a 1 p", "b 2 p", "c 3 p", "d 3 p"}));
}

// Default options count no starters, so the placed count is 0 and even the winner is not placed.
TEST(RankClass, NoStartersNoPlacedRows) {
  EXPECT_EQ(lines(rank_class({one_judge_class({{"a", "80"}})}, {})), (Lines{"a 1"}));
}

TEST(RankClass, DressageTotalsErrorNamesTheCompetitor) {
  RankingInput::Dressage input = one_judge_class({{"a", "80"}});
  input.rows.push_back({"5", "Five", {{"j", {}}}, false});
  // The programme has only movements 1 to 3, so a mark for 9 cannot be added up.
  input.rows.back().sheets["j"].marks["9"] = d("7");
  try {
    rank_class({input}, {});
    FAIL();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), R"(entry 5: UnknownMovement { judge: "j", movement: "9" })");
  }
  // Without judges the first row already fails, so the message names a and not 5.
  input.judges.clear();
  try {
    rank_class({input}, {});
    FAIL();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "entry a: NoJudges");
  }
  // As the show names its starters: by start number and name, or by name
  // before the list is numbered; never by the entry's id.
  input.row_starters = {{"a", "rider Anna Muster"}, {"5", "start number 12 Beat Muster"}};
  try {
    rank_class({input}, {});
    FAIL();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(), "rider Anna Muster: NoJudges");
  }
  // With the judge back, the first row passes and the error moves on to the row with the unknown
  // movement, now under its starter text.
  input.judges = one_judge_class({{"a", "80"}}).judges;
  try {
    rank_class({input}, {});
    FAIL();
  } catch (const base::Failure& failure) {
    EXPECT_EQ(failure.message(),
              R"(start number 12 Beat Muster: UnknownMovement { judge: "j", movement: "9" })");
  }
}

TEST(RankClass, HandRanks) {
  const auto input = one_judge_class({{"A", "90"}, {"B", "80"}, {"C", "80"}, {"D", "70"}});
  RankOptions options;
  options.starter_count = 10;  // 3 placed
  // D moves from 4 to 1 and everyone else slides down by one, with the tie of B and C kept at 3.
  // Placing follows the final rank, so D is placed and both rows on rank 3 are too.
  options.hand_ranks = {{"D", 1}};
  EXPECT_EQ(lines(rank_class({input}, options)),
            (Lines{"D 1 c4 m p", "A 2 c1 p", "B 3 c2 p", "C 3 c2 p"}));
  // A hand rank for an id that is not in the class changes nothing.
  options.hand_ranks = {{"Z", 1}};
  EXPECT_EQ(lines(rank_class({input}, options)), (Lines{"A 1 p", "B 2 p", "C 2 p", "D 4"}));
}

// Rows of one id, short (an entry id) or long: each competitor of the
// ranking takes the first row of its id, the one with its first values.
TEST(RankClass, RepeatedIdsTakeTheFirstRowOfTheirId) {
  const std::string long_id = "team:Equipe des Alpes";
  struct Case {
    std::vector<std::pair<std::string, std::uint32_t>> hand_ranks;
    Lines expected;
  };
  // The row with 75 is ranked fourth but shows A's first row, hence "A 4 c1 90.0"; the long id
  // behaves the same with 85 and 70. In the last case the hand-ranked id loses its second row, so
  // C moves up from computed rank 6 to 5.
  const Case cases[] = {
      {{},
       {"A 1 p 90.0", long_id + " 2 p 85.00", "B 3 p 80.0", "A 4 c1 90.0", long_id + " 5 c2 85.00",
        "C 6 60.0"}},
      {{{"B", 1}},
       {"B 1 c3 m p 80.0", "A 2 c1 p 90.0", long_id + " 3 c2 p 85.00", "A 4 c1 90.0",
        long_id + " 5 c2 85.00", "C 6 60.0"}},
      // A hand-ranked competitor is ranked once, at its hand rank.
      {{{long_id, 1}},
       {long_id + " 1 c2 m p 85.00", "A 2 c1 p 90.0", "B 3 p 80.0", "A 4 c1 90.0", "C 5 c6 60.0"}},
  };
  const auto input = one_judge_class(
      {{"A", "90"}, {long_id, "85"}, {"B", "80"}, {"A", "75"}, {long_id, "70"}, {"C", "60"}});
  for (const Case& c : cases) {
    RankOptions options;
    options.starter_count = 10;
    // The starter count of 10 gives three places, which the repeated rows on ranks 4 and 5 do not
    // reach.
    for (const auto& [id, rank] : c.hand_ranks) options.hand_ranks.emplace(id, rank);
    Lines got;
    for (const RankedRow& row : rank_class({input}, options).rows) {
      got.push_back(line(row) + " " + text(row.percentage));
    }
    EXPECT_EQ(got, c.expected) << (c.hand_ranks.empty() ? "" : c.hand_ranks.front().first);
  }
}

// --- Dressage teams

TEST(RankClass, DressageTeamsWithOneJudgePerMember) {
  RankingInput::DressageTeams input;
  // The order of the judges matters here, since members are matched to judges by position.
  input.judges = {{"jE", "E"}, {"jH", "H"}, {"jC", "C"}, {"jM", "M"}};
  input.programme = programme("30");
  const auto sheets = [](const char* e, const char* h, const char* c, const char* m) {
    return std::map<std::string, scoring::DressageSheet>{
        {"jE", written(e)}, {"jH", written(h)}, {"jC", written(c)}, {"jM", written(m)}};
  };
  input.rows = {{"T1", "One", sheets("20", "21", "22", "23"), false},
                {"T2", "Two", sheets("24", "24", "24", "24"), false}};
  // T3 has members but no row in the class, so neither it nor member 31 shows up in the result.
  input.teams = {{"T1", {"11", "12", "13", "14"}}, {"T2", {"21"}}, {"T3", {"31"}}};
  input.one_judge_per_member = true;
  RankOptions options;
  options.starter_count = 2;
  const RankedClass ranked = rank_class({input}, options);
  // Two starters give one place. Members take rank and placing from their team, so 21 is placed
  // along with T2.
  EXPECT_EQ(lines(ranked), (Lines{"T2 1 t p", "T1 2 t", "11 2", "12 2", "13 2", "14 2", "21 1 p"}));
  const auto judges_of = [&](std::size_t i) { return ranked.rows[i].judges; };
  using Map = std::map<std::string, Decimal>;
  // The first member gets jH, the second jC and the third jM. The judge at E belongs to no member,
  // which leaves the fourth member without marks.
  EXPECT_EQ(judges_of(2), (Map{{"jH", d("21")}}));
  EXPECT_EQ(judges_of(3), (Map{{"jC", d("22")}}));
  EXPECT_EQ(judges_of(4), (Map{{"jM", d("23")}}));
  EXPECT_TRUE(judges_of(5).empty());
  EXPECT_EQ(judges_of(6), (Map{{"jH", d("24")}}));
  // The member's percentage is taken from the one judge's total: 21 of 30 is 70. The row gets no
  // overall percentage of its own.
  EXPECT_EQ(ranked.rows[2].judge_percentages, (Map{{"jH", d("70")}}));
  EXPECT_FALSE(ranked.rows[2].percentage.has_value());

  // With the option off the member rows are still there, but they carry no judge's marks.
  input.one_judge_per_member = false;
  const RankedClass plain = rank_class({input}, options);
  EXPECT_TRUE(plain.rows[2].judges.empty());
  EXPECT_TRUE(plain.rows[2].judge_percentages.empty());
}

// --- Jumping

scoring::JumpingBlock round_block(const std::string& suffix, bool ideal = false) {
  // The block refers to values by field name, so a suffix such as initial_1 must match the keys
  // given to starter. A mismatch would leave the starter without a result for that round.
  const std::string penalties = "strafpunkte_" + suffix;
  const std::string time = "zeit_" + suffix;
  scoring::JumpingBlock block;
  block.definierte_felder = {penalties, time};
  block.zeit = {time};
  block.strafpunkte = {penalties};
  block.idealzeit = ideal;
  return block;
}

scoring::JumpingEntry starter(std::string id,
                              std::vector<std::pair<std::string, const char*>> values) {
  // The name equals the id. A field that is not listed stays absent, which is different from a
  // value of zero.
  scoring::JumpingEntry entry;
  entry.id = id;
  entry.name = id;
  for (const auto& [field, value] : values) entry.values[field] = d(value);
  return entry;
}

TEST(RankClass, JumpingRowsAndTheIdealTimeGap) {
  // The ideal time is set in both runs, but a gap appears only when the block itself is scored
  // against it. The gap has no sign: 58.5 is 1.5 under 60 and 61 is 1 over.
  for (const bool ideal_block : {false, true}) {
    RankingInput::Jumping input;
    input.table.blocks = {round_block("initial_1", ideal_block)};
    input.rows = {starter("a", {{"strafpunkte_initial_1", "4"}, {"zeit_initial_1", "58.5"}}),
                  starter("b", {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "61"}})};
    RankOptions options;
    options.starter_count = 2;
    options.ideal_time = d("60");
    const RankedClass ranked = rank_class({input}, options);
    ASSERT_EQ(lines(ranked), (Lines{"b 1 p", "a 2"})) << ideal_block;
    EXPECT_EQ(text(ranked.rows[1].faults), "4");
    EXPECT_EQ(text(ranked.rows[1].time), "58.5");
    EXPECT_EQ(text(ranked.rows[1].ideal_time_gap), ideal_block ? "1.5" : "-");
    EXPECT_EQ(text(ranked.rows[0].ideal_time_gap), ideal_block ? "1" : "-");
  }
}

TEST(RankClass, NotPlaceableIsNeverPlaced) {
  RankingInput::Jumping input;
  // Starter a has no values for the second round and is therefore not placeable. It ranks behind b
  // in spite of b's 8 faults, and stays unplaced although ten places are open.
  input.table.blocks = {round_block("initial_2"), round_block("initial_1")};
  input.table.two_rounds = true;
  input.rows = {starter("a", {{"strafpunkte_initial_1", "0"}, {"zeit_initial_1", "60"}}),
                starter("b", {{"strafpunkte_initial_1", "0"},
                              {"zeit_initial_1", "60"},
                              {"strafpunkte_initial_2", "8"},
                              {"zeit_initial_2", "70"}})};
  RankOptions options;
  options.placed_count = 10;
  const RankedClass ranked = rank_class({input}, options);
  EXPECT_EQ(lines(ranked), (Lines{"b 1 p", "a 2 x"}));
}

TEST(RankClass, JumpingTeamsWithMemberRowsInMemberOrder) {
  RankingInput::JumpingTeams input;
  input.table.blocks = {round_block("initial_1")};
  const auto member = [](std::string id, const char* penalties) {
    return starter(std::move(id), {{"strafpunkte_initial_1", penalties}, {"zeit_initial_1", "60"}});
  };
  // Alpha's members are listed as 5 and then 3, but the result gives the member rows by id and not
  // team by team.
  input.teams = {{"TA", "Alpha", {member("5", "4"), member("3", "0")}},
                 {"TB", "Bravo", {member("4", "0"), member("6", "0")}}};
  // Entry 9 belongs to a team that is not in the class, so it gets no row.
  input.member_teams = {{"5", "TA"}, {"3", "TA"}, {"4", "TB"}, {"6", "TB"}, {"9", "TX"}};
  RankOptions options;
  options.starter_count = 2;
  const RankedClass ranked = rank_class({input}, options);
  EXPECT_EQ(lines(ranked), (Lines{"TB 1 t p", "TA 2 t", "3 2", "4 1 p", "5 2", "6 1 p"}));
  EXPECT_EQ(text(ranked.rows[1].faults), "4");
  // The team's time is the sum of its members' times, 60 + 60.
  EXPECT_EQ(text(ranked.rows[1].time), "120");
  // A member's row carries the team's rank and no result values.
  EXPECT_FALSE(ranked.rows[2].faults.has_value());
  EXPECT_FALSE(ranked.rows[2].time.has_value());
}

// --- Driving and phases

TEST(RankClass, CrossRowsCarryPenaltiesGapAndTime) {
  RankingInput::Cross input;
  // Both ranked rows are 10 away from the reference. With ideal_time_penalties off, that is only
  // reported as a gap and adds no faults: a keeps its 20. The last member of a row takes it out of
  // the ranking, so c has no rank even with 0 penalties.
  input.reference = d("300");
  input.ideal_time_penalties = false;
  input.rows = {{"a", "A", d("20"), d("290"), false},
                {"b", "B", d("0"), d("310"), false},
                {"c", "C", d("0"), std::nullopt, true}};
  const RankedClass ranked = rank_class({input}, {});
  EXPECT_EQ(lines(ranked), (Lines{"b 1", "a 2", "c -"}));
  EXPECT_EQ(text(ranked.rows[1].faults), "20");
  EXPECT_EQ(text(ranked.rows[1].ideal_time_gap), "10");
  EXPECT_EQ(text(ranked.rows[1].time), "290");
}

TEST(RankClass, PhaseClassRowsCarryTheirTotal) {
  RankingInput::PhaseClasses input;
  const auto result = [](const char* value) {
    return scoring::PhaseResult{1, d("0"), d(value), false};
  };
  // The total is the sum of the phases, 30.5 + 4 = 34.5 against 28 + 0, and the lower one wins.
  input.rows = {{"a", "A", {result("30.5"), result("4")}, std::nullopt, false},
                {"b", "B", {result("28"), result("0")}, std::nullopt, false}};
  const RankedClass ranked = rank_class({input}, {});
  EXPECT_EQ(lines(ranked), (Lines{"b 1", "a 2"}));
  EXPECT_EQ(text(ranked.rows[1].faults), "34.5");
}

TEST(RankClass, ConesTeamsGetRankPoints) {
  RankingInput::ConesTeams input;
  // A team without a result has its last flag set as well, so it ends up unranked.
  const auto team = [](const char* id, const char* penalties, bool has_result = true) {
    return scoring::TeamRow{id, id, {{d(penalties), d("100")}}, has_result, !has_result};
  };
  input.rows = {team("A", "0"), team("B", "4"), team("C", "4"), team("D", "8"),
                team("E", "0", false)};
  input.members = {{"11", "B"}, {"12", "E"}, {"13", "Z"}};
  const RankedClass ranked = rank_class({input}, {});
  // Points go by rank: 12 for the first, 10 for each team sharing second, and 8 for fourth, as the
  // 9 of third place is skipped. A team without a result still gets 1. Members take the team's
  // rank but no points, and entry 13 of the absent team Z has no row.
  EXPECT_EQ(lines(ranked), (Lines{"A 1 t pts12", "B 2 t pts10", "C 2 t pts10", "D 4 t pts8",
                                  "E - t pts1", "11 2", "12 -"}));
  EXPECT_EQ(text(ranked.rows[1].time), "100");
}

TEST(RankClass, ConesRankPointsRunDownToOne) {
  RankingInput::ConesTeams input;
  // Ids from T101 to T112 have equal length, so their text order is also their number order.
  for (int i = 1; i <= 12; ++i) {
    input.rows.push_back(
        {"T" + std::to_string(100 + i), "N", {{Decimal(i), d("100")}}, true, false});
  }
  std::vector<std::uint32_t> points;
  // Reading the points without a check works because no members are given, and so there are only
  // team rows.
  for (const auto& row : rank_class({input}, {}).rows) points.push_back(*row.rank_points);
  // After the step from 12 to 10 the points fall by one per rank and stop at 1, so ranks 11 and 12
  // get the same.
  EXPECT_EQ(points, (std::vector<std::uint32_t>{12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1}));
}

TEST(RankClass, DrivingPhaseRowsCarryValueTimeGapAndJudges) {
  RankingInput::DrivingPhase input;
  // This turns the order round: 80 beats 75, although the value is reported in the faults member.
  input.higher_is_better = true;
  input.rows = {{"a", "A", {}, d("75"), d("301"), d("1"), {{"j1", d("70")}}, false},
                {"b", "B", {}, d("80"), std::nullopt, std::nullopt, {}, false},
                {"c", "C", {}, std::nullopt, std::nullopt, std::nullopt, {}, false}};
  RankOptions options;
  options.starter_count = 3;
  const RankedClass ranked = rank_class({input}, options);
  // Row c has no value and is left out of the result altogether, not listed without a rank. Three
  // starters give one place, since 0.9 is rounded up.
  EXPECT_EQ(lines(ranked), (Lines{"b 1 p", "a 2"}));
  EXPECT_EQ(text(ranked.rows[1].faults), "75");
  EXPECT_EQ(text(ranked.rows[1].time), "301");
  EXPECT_EQ(text(ranked.rows[1].ideal_time_gap), "1");
  EXPECT_EQ(ranked.rows[1].judges, (std::map<std::string, Decimal>{{"j1", d("70")}}));
}

}  // namespace
}  // namespace corvano::show
