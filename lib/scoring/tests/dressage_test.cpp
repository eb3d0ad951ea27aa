/*
 * Checks the dressage arithmetic from a single percentage up to the final order of the starters.
 * Builders make sheets with either a written total or single marks, and the tests pass them with a
 * programme to the totals functions; ranked_row skips that stage and hands finished rows to the
 * ranking. Results are compared as text where the number of decimal places matters, because
 * Decimal equality ignores trailing zeros. The tests share no state.
 */
#include "corvano/scoring/dressage.hpp"

#include <gtest/gtest.h>

#include "decimals.hpp"

namespace corvano::scoring {
namespace {

using namespace decimals;

DressageSheet written(const char* total, std::vector<SheetPenalty> penalties = {}) {
  return {std::move(penalties), {}, d(total)};
}

// The total stays unset, which makes sheet_total add up mark times coefficient. A number that is
// not in the programme makes sheet_points throw.
DressageSheet marked(std::vector<std::pair<const char*, const char*>> marks,
                     std::vector<SheetPenalty> penalties = {}) {
  DressageSheet sheet;
  sheet.penalties = std::move(penalties);
  for (const auto& [number, mark] : marks) sheet.marks[number] = d(mark);
  return sheet;
}

// The movement maxima add up to only 3 * 10 = 30, while max_points is 200 by default. Percentages
// are taken of max_points, so a written 140 gives 70 %.
DressageProgramme standard_programme(const char* max_points = "200") {
  DressageProgramme programme;
  programme.max_points = d(max_points);
  for (const char* number : {"1", "2", "3"}) programme.movements.push_back({number, d("1"), {}});
  return programme;
}

// Movements 1 (coefficient 1) and 2 (2) in part A, 3 (1) and 4 (4) in part B.
DressageProgramme parts_programme(DressageKind kind, const char* max_points) {
  DressageProgramme programme;
  programme.kind = kind;
  programme.max_points = d(max_points);
  // The maxima are 10 + 20 = 30 for part A and 10 + 40 = 50 for part B. A freestyle halves them to
  // 15 and 25, which is why FreestyleParts passes 40 and the children's test 80.
  programme.movements = {{"1", d("1"), MovementPart::A},
                         {"2", d("2"), MovementPart::A},
                         {"3", d("1"), MovementPart::B},
                         {"4", d("4"), MovementPart::B}};
  return programme;
}

DressageCompetitor competitor(std::map<std::string, DressageSheet> sheets, bool out = false) {
  return {"12", "Name", std::move(sheets), out};
}

TEST(DressageArithmetic, PercentagesAndMaxima) {
  EXPECT_EQ(movement_maximum({"1", d("1.5"), {}}).to_string(), "15.0");
  // The result is rounded to two places but not padded: 140 of 200 gives 70.0, 2 of 3 gives 66.67.
  // A maximum of zero gives no value instead of a division by zero.
  EXPECT_EQ(text(percent_of(d("140"), d("200"))), "70.0");
  EXPECT_EQ(text(percent_of(d("435"), d("600"))), "72.50");
  EXPECT_EQ(text(percent_of(d("1"), d("0"))), "none");
  EXPECT_EQ(text(percent_of(d("2"), d("3"))), "66.67");
  // The ranking form rounds to four places, with the half going up in 62.12345, then drops
  // trailing zeros but keeps at least two places: 62 reads 62.00 and 62.100 reads 62.10.
  const std::pair<const char*, const char*> ranking[] = {
      {"62.5", "62.50"}, {"62.12345", "62.1235"}, {"62", "62.00"}, {"62.100", "62.10"}};
  for (const auto& [percent, form] : ranking) {
    EXPECT_EQ(text(ranking_percent_of(d(percent), d("100"))), form) << percent;
  }
  EXPECT_EQ(text(ranking_percent_of(d("1"), d("0"))), "none");
  EXPECT_EQ(judge_percent(d("145"), d("200")).to_string(), "72.50");
  const std::map<std::string, Decimal> totals{{"E", d("150")}};
  EXPECT_EQ(team_judge_percent(totals, d("200"), "E"), d("75"));
  // In a team, a judge without a total counts as 0, and so does a zero maximum, where percent_of
  // gives none.
  EXPECT_EQ(team_judge_percent(totals, d("200"), "H"), d("0"));
  EXPECT_EQ(team_judge_percent(totals, d("0"), "E"), d("0"));
}

TEST(SheetTotal, PenaltiesAndFreestyleHalving) {
  const auto standard = standard_programme();
  const auto penalties = std::vector<SheetPenalty>{{PenaltyKind::percent, d("2")},
                                                   {PenaltyKind::points, d("1.5")},
                                                   {PenaltyKind::points, d("0.5")}};
  // 2 % of 200 is 4 and the two point penalties add up to 2, which leaves 194.
  EXPECT_EQ(sheet_total(standard, "E", written("200", penalties)), d("194"));
  EXPECT_EQ(sheet_total(standard, "E", marked({{"1", "7.5"}, {"3", "8"}})), d("15.5"));
  // The percent penalty is rounded to one place: 3 % of 15.5 is 0.465.
  EXPECT_EQ(sheet_total(standard, "E",
                        marked({{"1", "7.5"}, {"3", "8"}}, {{PenaltyKind::percent, d("3")}}))
                .to_string(),
            "15.0");

  auto freestyle = parts_programme(DressageKind::freestyle, "100");
  freestyle.movements = {{"1", d("1"), MovementPart::A}, {"2", d("2"), MovementPart::B}};
  // 67.35 + 34 * 2 = 135.35, halved.
  EXPECT_EQ(sheet_total(freestyle, "E", marked({{"1", "67.35"}, {"2", "34"}})).to_string(),
            "67.675");
  EXPECT_EQ(sheet_total(freestyle, "E", written("70")).to_string(), "70");
}

TEST(SheetPoints, UnknownMovementFailsAndTheLaterDuplicateCounts) {
  auto programme = standard_programme();
  // Movement 2 now stands twice in the list. The later entry sets both the coefficient and the
  // part: 5 * 3 = 15, all in part B, where the first entry would give 5.
  programme.movements.push_back({"2", d("3"), MovementPart::B});
  const SheetPoints points = sheet_points(programme.movements, "E", marked({{"2", "5"}}));
  EXPECT_EQ(points.total, d("15"));
  EXPECT_EQ(points.points_b, d("15"));
  try {
    // The valid mark for movement 1 does not help: one unknown number fails the whole sheet. The
    // error carries the judge passed in, so a caller can tell whose sheet it was.
    sheet_points(programme.movements, "E", marked({{"1", "5"}, {"9", "5"}}));
    FAIL() << "no failure";
  } catch (const DressageError& error) {
    EXPECT_EQ(error.kind(), DressageError::Kind::UnknownMovement);
    EXPECT_EQ(error.message(), "UnknownMovement { judge: \"E\", movement: \"9\" }");
  }
}

TEST(DressageSheetTotals, StandardTestOfThreeJudges) {
  const auto totals = dressage_sheet_totals(
      standard_programme(), 3,
      competitor({{"C", written("150")}, {"E", written("140")}, {"H", written("145")}}));
  // The maximum grows with the judge count, 3 * 200. The three totals add up to 435, and 435 / 600
  // is 72.5 %.
  EXPECT_EQ(totals.total_max_points, d("600"));
  EXPECT_EQ(text(totals.percentage), "72.50");
  EXPECT_EQ(text(totals.ranking_percentage), "72.50");
  EXPECT_EQ(totals.judge_percentages.at("E").to_string(), "70.0");
  EXPECT_EQ(totals.judge_percentages.at("C"), d("75"));
  EXPECT_EQ(totals.judge_percentages.at("H"), d("72.5"));
  EXPECT_FALSE(totals.tie_value);
  EXPECT_FALSE(totals.part_a);
  EXPECT_TRUE(totals.judge_details.empty());
  EXPECT_EQ(totals.id, "12");
  EXPECT_EQ(totals.name, "Name");
}

TEST(DressageSheetTotals, NoJudgesFailsEvenWithSheets) {
  try {
    dressage_sheet_totals(standard_programme(), 0, competitor({{"E", written("140")}}));
    FAIL() << "no failure";
  } catch (const DressageError& error) {
    EXPECT_EQ(error.kind(), DressageError::Kind::NoJudges);
    EXPECT_EQ(error.message(), "NoJudges");
  }
}

TEST(DressageSheetTotals, OutCompetitorKeepsItsJudgesButGetsNoPercentage) {
  const auto totals =
      dressage_sheet_totals(standard_programme(), 1, competitor({{"E", written("140")}}, true));
  EXPECT_TRUE(totals.out);
  EXPECT_EQ(totals.judges.at("E"), d("140"));
  EXPECT_EQ(totals.judge_percentages.at("E"), d("70"));
  // Only the overall percentages are withheld. dressage_ranking_pipeline lists such a row after
  // the placed ones, without a place.
  EXPECT_FALSE(totals.percentage);
  EXPECT_FALSE(totals.ranking_percentage);
}

TEST(DressageSheetTotals, FreestyleParts) {
  const auto programme = parts_programme(DressageKind::freestyle, "40");
  // Part A 7.5 + 16 = 23.5, part B 6 + 29.2 = 35.2; the sheet is 58.7 / 2.
  const auto sheet = marked({{"1", "7.5"}, {"2", "8"}, {"3", "6"}, {"4", "7.3"}});
  const auto totals = dressage_sheet_totals(programme, 1, competitor({{"E", sheet}}));
  // The exact sum 58.7 is halved. Adding the rounded parts below, 11.8 and 17.6, would give 29.4
  // instead.
  EXPECT_EQ(totals.judges.at("E").to_string(), "29.35");
  const JudgeParts& parts = totals.judge_details.at("E");
  // The part percentages start from these rounded points: 11.8 / 15 gives 78.67, where 11.75 / 15
  // would give 78.33.
  EXPECT_EQ(parts.points_a.to_string(), "11.8");  // 11.75 to one place
  EXPECT_EQ(parts.points_b.to_string(), "17.6");
  EXPECT_EQ(text(parts.part_a), "78.67");  // of 15
  EXPECT_EQ(text(parts.part_b), "70.40");  // of 25
  // 29.35 of 40 is 73.375. The ranking percentage keeps the third place, so starters with equal
  // shown percentages can still be placed apart.
  EXPECT_EQ(text(totals.percentage), "73.38");
  EXPECT_EQ(text(totals.ranking_percentage), "73.375");
  EXPECT_EQ(text(totals.part_a), "78.67");
  EXPECT_EQ(text(totals.part_b), "70.40");
  EXPECT_EQ(text(totals.tie_value), "70.40");

  // A written total is not halved, has no parts, and leaves the competitor's
  // parts absent.
  const auto mixed =
      dressage_sheet_totals(programme, 2, competitor({{"E", sheet}, {"H", written("30")}}));
  EXPECT_EQ(mixed.judges.at("H"), d("30"));
  EXPECT_FALSE(mixed.judge_details.contains("H"));
  EXPECT_EQ(text(mixed.percentage), "74.19");  // 59.35 of 80
  EXPECT_FALSE(mixed.part_a);
  EXPECT_FALSE(mixed.part_b);
  EXPECT_FALSE(mixed.tie_value);
}

TEST(DressageSheetTotals, ChildrensTestCountsTheFirstSheetForAll) {
  const auto programme = parts_programme(DressageKind::children, "80");
  // The sheets are in a map ordered by judge id, so C1 comes first although E1 is written first
  // here. The two marks of E1 are not used: both judges get 58.7, and the maximum stays 80 instead
  // of 160.
  const auto totals = dressage_sheet_totals(
      programme, 2,
      competitor({{"E1", marked({{"1", "5"}, {"3", "5"}})},
                  {"C1", marked({{"1", "7.5"}, {"2", "8"}, {"3", "6"}, {"4", "7.3"}})}}));
  EXPECT_EQ(totals.total_max_points, d("80"));
  EXPECT_EQ(totals.judges.at("C1"), d("58.7"));
  EXPECT_EQ(totals.judges.at("E1"), d("58.7"));
  EXPECT_EQ(text(totals.percentage), "73.38");  // 58.7 of 80
  EXPECT_EQ(text(totals.ranking_percentage), "73.375");
  // The points are not halved as in a freestyle, so they are measured against the full 30 and 50.
  EXPECT_EQ(totals.judge_details.at("E1").points_a, d("23.5"));
  EXPECT_EQ(text(totals.part_a), "78.33");  // 23.5 of 30
  EXPECT_EQ(text(totals.part_b), "70.40");  // 35.2 of 50
  EXPECT_FALSE(totals.tie_value);
  EXPECT_EQ(totals.judge_percentages.at("E1"), d("73.38"));
}

TEST(DressageSheetTotals, TieBreakMarksSumTheJudgesMarks) {
  auto programme = standard_programme();
  programme.judge_ids = {"H", "E", "C"};
  programme.tie_break_movements = std::vector<std::string>{"2", "3", "1"};
  // The sums follow the order of tie_break_movements, not that of the programme. Judge C has no
  // sheet and adds nothing.
  const auto totals = dressage_sheet_totals(
      programme, 3,
      competitor({{"E", marked({{"2", "7.50"}, {"3", "6"}})}, {"H", marked({{"2", "8.0"}})}}));
  ASSERT_EQ(totals.tie_break_marks.size(), 3u);
  EXPECT_EQ(totals.tie_break_marks[0].to_string(), "15.5");
  EXPECT_EQ(totals.tie_break_marks[1].to_string(), "6");
  // No judge marked movement 1, yet it gets an entry of 0. This keeps the positions aligned when
  // the ranking compares the lists of two starters.
  EXPECT_EQ(totals.tie_break_marks[2].to_string(), "0");
}

TEST(DressageEventingSheetTotals, MeanOfTheJudgesPercentagesOverAllJudges) {
  // The third judge has no sheet but still counts in the divisor. The mean of the two given sheets
  // alone would be 72.5.
  const auto totals = dressage_eventing_sheet_totals(
      standard_programme(), 3, competitor({{"C", written("150")}, {"E", written("140")}}));
  EXPECT_EQ(text(totals.percentage), "48.33");  // (70 + 75) / 3
  EXPECT_EQ(text(totals.ranking_percentage), "48.3333");
}

TEST(DressageTeamSheetTotals, ModesOfTheTwoJudgeGroups) {
  const auto programme = standard_programme("30");  // movement maxima sum to 30
  // Each pair is a judge id and a position. The id finds the sheet, the position decides the
  // group: H and C form one, E and B the other.
  const std::vector<JudgePosition> judges{{"j1", "H"}, {"j2", "C"}, {"j3", "E"}, {"j4", "B"}};
  const auto team = competitor({{"j1", marked({{"1", "6"}, {"2", "6"}, {"3", "6"}})},
                                {"j2", marked({{"1", "9"}, {"2", "9"}, {"3", "9"}})},
                                {"j3", marked({{"1", "7"}, {"2", "7"}, {"3", "7"}})}});
  // Judges' percentages: 60, 90, 70 and 0 for j4 without a sheet.
  const auto plain = dressage_team_sheet_totals(programme, team, judges, TeamMode::none);
  EXPECT_EQ(plain.percentage, d("55"));  // 66 of 120
  EXPECT_FALSE(plain.tie_value);

  // Only two H/C/M judges: still divided by 6.
  const auto three_two = dressage_team_sheet_totals(programme, team, judges, TeamMode::three_two);
  EXPECT_EQ(three_two.percentage, d("42.5"));  // 150 / 6 + 70 / 4
  EXPECT_EQ(three_two.ranking_percentage, d("42.5"));
  EXPECT_GE(three_two.ranking_percentage->scale(), 2u);
  EXPECT_EQ(three_two.tie_value, d("70"));
  // Judge j4 counts as 0 in the sums but gets no entry here.
  EXPECT_EQ(three_two.judge_percentages.size(), 3u);
  EXPECT_EQ(three_two.judge_percentages.at("j2"), d("90"));

  // The divisor is now the number of judges in the group, j4 included, so the groups give 75 and
  // 35.
  const auto means = dressage_team_sheet_totals(programme, team, judges, TeamMode::group_means);
  EXPECT_EQ(means.percentage, d("55"));  // (150 / 2 + 70 / 2) / 2

  const std::vector<JudgePosition> only_h{{"j1", "H"}};
  // The group without judges is divided by 1 instead of 0 and keeps half of the weight, so 20 %
  // becomes 10.
  const auto one_group = dressage_team_sheet_totals(
      programme, competitor({{"j1", marked({{"1", "6"}})}}), only_h, TeamMode::group_means);
  EXPECT_EQ(one_group.percentage, d("10"));  // (20 / 1 + 0 / 1) / 2
}

// Empty text leaves a value absent. The same text fills both percentages, so 70.1234 reaches the
// ranking with its four places.
DressageTotals ranked_row(const char* id, const char* name, const char* percentage,
                          std::vector<const char*> tie_marks = {}, const char* tie_value = "") {
  DressageTotals row;
  row.id = id;
  row.name = name;
  row.percentage = od(percentage);
  row.ranking_percentage = od(percentage);
  row.tie_value = od(tie_value);
  for (const char* mark : tie_marks) row.tie_break_marks.push_back(d(mark));
  return row;
}

std::vector<RankedId> expected(std::vector<std::pair<const char*, OptionalPlace>> rows) {
  std::vector<RankedId> out;
  for (const auto& [id, place] : rows) out.push_back({id, place});
  return out;
}

TEST(DressageRankingPipeline, PlacesTieMarksAndNames) {
  struct Case {
    const char* what;
    std::vector<DressageTotals> rows;
    std::vector<RankedId> expected;
  };
  DressageTotals out_row = ranked_row("o", "Out", "");
  out_row.out = true;
  DressageTotals no_sheet = ranked_row("n", "None", "");
  // Tied rows share a place and the following place is skipped, as in 1, 1, 3. Tie marks are
  // compared from the front and the higher one wins; when one list ends with equal marks so far,
  // the longer list goes first. At fourth place the marks are ignored, so Anna with 8 comes before
  // Bert with 9 by name, both in place 4.
  const Case cases[] = {
      {"shared first place, ordered by name",
       {ranked_row("a", "Zora", "72.5"), ranked_row("b", "Anna", "72.50"),
        ranked_row("c", "Carl", "70")},
       expected({{"b", 1}, {"a", 1}, {"c", 3}})},
      {"tie marks decide among the first three",
       {ranked_row("a", "Anna", "72.5", {"80", "75"}),
        ranked_row("b", "Bert", "72.5", {"80", "76"}), ranked_row("c", "Carl", "70")},
       expected({{"b", 1}, {"a", 2}, {"c", 3}})},
      {"a longer list of equal marks first; equal lists stay tied",
       {ranked_row("z", "Zack", "75"), ranked_row("a", "Anna", "72.5", {"80"}),
        ranked_row("b", "Bert", "72.5", {"80", "1"}), ranked_row("c", "Carl", "72.5", {"80"})},
       expected({{"z", 1}, {"b", 2}, {"a", 3}, {"c", 3}})},
      {"ties at fourth place are not broken",
       {ranked_row("w", "W", "80"), ranked_row("x", "X", "79"), ranked_row("y", "Y", "78"),
        ranked_row("b", "Bert", "70", {"9"}), ranked_row("a", "Anna", "70", {"8"})},
       expected({{"w", 1}, {"x", 2}, {"y", 3}, {"a", 4}, {"b", 4}})},
      {"the tie value decides, a present one first",
       {ranked_row("a", "Anna", "70", {}, ""), ranked_row("b", "Bert", "70", {}, "65"),
        ranked_row("c", "Carl", "70", {}, "66")},
       expected({{"c", 1}, {"b", 2}, {"a", 3}})},
      {"ranking form with four places",
       {ranked_row("a", "Anna", "70.12"), ranked_row("b", "Bert", "70.1234")},
       expected({{"b", 1}, {"a", 2}})},
      {"out rows follow without a place, rows without a percentage are left out",
       {out_row, no_sheet, ranked_row("a", "Anna", "60")},
       expected({{"a", 1}, {"o", std::nullopt}})},
      {"no candidates", {out_row}, expected({{"o", std::nullopt}})},
  };
  for (const auto& c : cases) EXPECT_EQ(dressage_ranking_pipeline(c.rows), c.expected) << c.what;
}

}  // namespace
}  // namespace corvano::scoring
