/*
 * Checks the driving results: team sums with a struck result, cones time penalties, the derby sum
 * and the penalty points of driven dressage. Most tests walk a table of cases with the expected
 * text, which fixes the rounding and the decimal places too. The dressage tests go from the plain
 * formula to dressage_judge_value, which applies it to a sheet.
 */
#include "corvano/scoring/driving.hpp"

#include <gtest/gtest.h>

#include "decimals.hpp"

namespace corvano::scoring {
namespace {

using namespace decimals;

std::vector<MemberResult> members(std::vector<std::pair<const char*, const char*>> pairs) {
  std::vector<MemberResult> results;
  for (const auto& [penalties, time] : pairs) results.push_back({d(penalties), d(time)});
  return results;
}

TEST(TeamDrivingTotals, StrikesTheWorstResult) {
  struct Case {
    std::vector<MemberResult> results;
    bool struck;
    std::size_t index;
    const char* penalties;
    const char* time;
  };
  // The struck result is the one with the most penalties, then the longest time, then the last in
  // the list. Of 8 / 59 and 8 / 61.25 the second goes, leaving 4 + 8 + 0 = 12 and 60.5 + 59 + 70 =
  // 189.5. A single result is kept, and the index 0 then has no meaning.
  const Case cases[] = {
      {members({{"4", "61.234"}}), false, 0, "4", "61.23"},
      {{}, false, 0, "0", "0"},
      {members({{"4", "60.5"}, {"8", "59"}, {"8", "61.25"}, {"0", "70"}}), true, 2, "12", "189.5"},
      {members({{"4", "60"}, {"4", "60"}}), true, 1, "4", "60"},
      {members({{"0", "30.005"}, {"0", "30"}, {"4", "90"}}), true, 2, "0", "60.01"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(struck_result_index(c.results), std::make_pair(c.struck, c.index));
    const TeamDrivingTotals totals = team_driving_totals("T", c.results);
    EXPECT_EQ(totals.id, "T");
    EXPECT_EQ(totals.total_penalties.to_string(), c.penalties);
    EXPECT_EQ(totals.total_time.to_string(), c.time);
    EXPECT_EQ(totals.struck.has_value(), c.struck);
    if (c.struck) {
      EXPECT_EQ(*totals.struck, c.results[c.index]);
    }
  }
}

TEST(ConesRoundValues, TimePenaltiesByKind) {
  struct Case {
    ConesKind kind;
    bool international;
    const char* time;
    const char* allowed;
    const char* time_penalties;
    const char* total;
    const char* gap;
  };
  // Kind a charges 0.5 for a second over the allowed time. National rounds count started seconds,
  // so 7.2 over gives 8 * 0.5 = 4; international ones take the exact time, 3.60. Kind b counts the
  // driven time itself. In junior_cup the gap is the distance from the allowed time on either
  // side, and 5 is free: a gap of 7.4 leaves 2.4, charged as 3 * 0.5 = 1.5.
  const Case cases[] = {
      {ConesKind::a, false, "67.2", "60", "4", "7", "0"},
      {ConesKind::a, true, "67.20", "60", "3.60", "6.60", "0"},
      {ConesKind::a, false, "63.333", "60", "2", "5", "0"},
      {ConesKind::a, true, "63.333", "60", "1.67", "4.67", "0"},
      {ConesKind::a, false, "60.2", "60", "0.5", "3.5", "0"},
      {ConesKind::a, true, "60.2", "60", "0.1", "3.1", "0"},
      {ConesKind::a, false, "60", "60", "0", "3", "0"},
      {ConesKind::a, true, "", "60", "0", "3", "0"},
      {ConesKind::b, false, "58.25", "60", "58.25", "61.25", "0"},
      {ConesKind::junior_cup, false, "65", "60", "0", "3", "5"},
      {ConesKind::junior_cup, false, "55", "60", "0", "3", "5"},
      {ConesKind::junior_cup, false, "52.6", "60", "1.5", "4.5", "7.4"},
  };
  for (const auto& c : cases) {
    // The fixed penalties 1 + 2 explain the 3 that each total has above its time penalties.
    const ConesRound round{od(c.time), d("1"), d("2")};
    const auto values = cones_round_values(c.kind, round, d(c.allowed), c.international);
    EXPECT_EQ(values.time_penalties.to_string(), c.time_penalties) << c.time;
    EXPECT_EQ(values.total, d(c.total)) << c.time;
    EXPECT_EQ(values.gap, d(c.gap)) << c.time;
  }
}

TEST(ConesSubstituteValue, OneAndAQuarterOfTheLargest) {
  EXPECT_EQ(cones_substitute_value(d("12.3")).to_string(), "15.38");
  EXPECT_EQ(cones_substitute_value(d("0")).to_string(), "0");
}

TEST(DerbyResult, EachProductIsRoundedBeforeTheSum) {
  // 61.3 * 0.25 rounds to 15.33 and 4.1 * 0.25 to 1.03. Rounding only the sum would give 16.35.
  EXPECT_EQ(compute_entered_result_values(d("61.3"), d("4.1"), d("0"), d("0.25")).to_string(),
            "16.36");
  EXPECT_EQ(compute_entered_result_values(d("80"), d("2"), d("1"), d("0.5")), d("41.5"));
}

TEST(DrivenDressage, PenaltyPointsOnTheScaleOf160) {
  struct Case {
    const char* marks_sum;
    std::uint64_t movements;
    const char* penalty_points;
    const char* expected;
  };
  // The mean mark times 16 is taken from 160: 150 / 20 * 16 = 120 leaves 40, and 2 penalty points
  // scaled by 16 / 20 add 1.6. Without movements there is no mean, so the result is none.
  const Case cases[] = {
      {"150", 20, "2", "41.6"}, {"151", 30, "0", "79.47"}, {"200", 20, "0", "0"},
      {"0", 20, "0", "160"},    {"150", 0, "2", "none"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text(dressage_penalty_points(d(c.marks_sum), c.movements, d(c.penalty_points))),
              c.expected)
        << c.marks_sum;
  }
  EXPECT_EQ(dressage_points_scaled(d("2"), 20).to_string(), "1.6");
  EXPECT_EQ(dressage_points_scaled(d("2.5"), 0).to_string(), "2.5");
}

TEST(DrivenDressage, JudgeValueOfASheet) {
  DressageSheet written{
      {{PenaltyKind::points, d("2")}, {PenaltyKind::percent, d("5")}}, {}, d("45.5")};
  // The 2 points are scaled to 1.6 and added to 45.5. The percent penalty adds nothing here.
  EXPECT_EQ(text(dressage_judge_value(written, 20)), "47.1");
  written.penalties.clear();
  written.total = d("45.555");
  EXPECT_EQ(text(dressage_judge_value(written, 20)), "45.56");
  DressageSheet marked{{{PenaltyKind::points, d("2")}}, {{"1", d("70")}, {"2", d("80")}}, {}};
  EXPECT_EQ(text(dressage_judge_value(marked, 20)), "41.6");
  EXPECT_EQ(text(dressage_judge_value(marked, 0)), "none");
}

}  // namespace
}  // namespace corvano::scoring
