/*
 * Checks how a competitor's phase summaries become the row that a class ranking takes, above all
 * which tie-break keys it carries and in what order. The class context chooses the list, and the
 * competitor only fills it in, with a very large key wherever a value is missing. The same step
 * rewrites missing results of final phases so that the competitor counts as out. The remaining
 * tests cover small helpers that flatten penalties, sum chosen movements and pair members with
 * their teams.
 */
#include "corvano/scoring/tiebreak.hpp"

#include <gtest/gtest.h>

#include "decimals.hpp"

namespace corvano::scoring {
namespace {

using namespace decimals;

using Keys = std::vector<std::pair<std::string, std::string>>;

// An absent list and an empty one both come out as no keys, so the tests check separately whether
// a list is there.
Keys keys_of(const std::optional<std::vector<TieBreak>>& list) {
  Keys keys;
  for (const auto& tie_break : list.value_or(std::vector<TieBreak>{})) {
    keys.emplace_back(tie_break.label, tie_break.key.to_string());
  }
  return keys;
}

// The struct takes the gap before the penalties, unlike the parameters here.
PhaseSummary summary(const char* penalties, const char* gap = "", const char* time = "") {
  return {od(gap), d(penalties), od(time)};
}

// The key given to a missing value. Smaller keys go first, so it puts the competitor behind those
// who have one.
const std::string kMissing = "79228162514264337593543950335";

TEST(PhaseClassRankRow, DrivingListsByCombination) {
  PhaseClassCompetitor competitor;
  competitor.id = "17";
  competitor.horse = "Bijou";
  competitor.summaries.dressage = summary("45.5");
  competitor.summaries.derby = summary("12");
  competitor.driven_dressage_value = d("61.5");
  competitor.phase_results = {{1, d("1"), d("2"), false}};
  competitor.marked = true;

  struct Case {
    DrivingCombination combination;
    bool has_list;
    Keys keys;
  };
  // The competitor has no marathon summary, yet the first list still holds that key, filled as
  // missing. In the third list the driven dressage value is negated, so that the higher 61.5
  // becomes the smaller key and goes first. With no combination there is no list at all.
  const Case cases[] = {
      {DrivingCombination::dressage_marathon_cones,
       true,
       {{"marathon penalties", kMissing}, {"dressage penalties", "45.5"}}},
      {DrivingCombination::dressage_derby,
       true,
       {{"derby penalties", "12"}, {"dressage penalties", "45.5"}}},
      {DrivingCombination::other,
       true,
       {{"dressage penalties", "45.5"}, {"driven dressage movements, the most first", "-61.5"}}},
      {DrivingCombination::none, false, {}},
  };
  for (const auto& c : cases) {
    PhaseClassContext context;
    context.driving_combination = c.combination;
    const PhaseClassRow row = phase_class_rank_row(competitor, context);
    EXPECT_EQ(row.id, "17");
    EXPECT_EQ(row.name, "Bijou");
    EXPECT_TRUE(row.mark);
    ASSERT_EQ(row.phase_results.size(), 1u);
    EXPECT_EQ(row.tie_breaks.has_value(), c.has_list);
    EXPECT_EQ(keys_of(row.tie_breaks), c.keys);
  }

  competitor.driven_dressage_value.reset();
  PhaseClassContext context;
  context.driving_combination = DrivingCombination::other;
  // A missing driven dressage value takes the large key as it is; negated, it would go first
  // instead of last.
  EXPECT_EQ(phase_class_rank_row(competitor, context).tie_breaks->at(1).key.to_string(), kMissing);
}

TEST(PhaseClassRankRow, EventingListsByPhasesPresent) {
  PhaseClassCompetitor competitor;
  competitor.summaries.dressage = summary("30.5");
  competitor.summaries.cross = summary("4", "6.5", "300");
  competitor.summaries.jumping = summary("8", "", "0.00");

  struct Case {
    bool d, j, x;
    Keys keys;
  };
  // The competitor has all three summaries throughout, so the lists differ only by the phases the
  // class has. The gap and the jumping time are used only when all three are present. Dressage
  // alone gives a list that is there but empty.
  const Case cases[] = {
      {false, true, true, {{"cross penalties", "4"}}},
      {true, false, true, {{"cross penalties", "4"}, {"dressage penalties", "30.5"}}},
      {true, true, false, {{"dressage penalties", "30.5"}}},
      {true,
       true,
       true,
       {{"cross penalties", "4"},
        {"cross gap to the ideal time", "6.5"},
        {"dressage penalties", "30.5"},
        {"jumping time", kMissing}}},  // a jumping time of zero counts as missing
      {true, false, false, {}},
  };
  for (const auto& c : cases) {
    PhaseClassContext context;
    context.eventing = true;
    context.driving_combination = DrivingCombination::dressage_derby;  // eventing replaces it
    context.has_dressage = c.d;
    context.has_jumping = c.j;
    context.has_cross = c.x;
    const auto row = phase_class_rank_row(competitor, context);
    ASSERT_TRUE(row.tie_breaks.has_value());
    EXPECT_EQ(keys_of(row.tie_breaks), c.keys);
  }

  competitor.summaries.jumping = summary("8", "", "71.2");
  // The class still has a cross phase, so both of its keys stay in the list and count as missing.
  competitor.summaries.cross.reset();
  PhaseClassContext context;
  context.eventing = true;
  context.has_dressage = context.has_jumping = context.has_cross = true;
  EXPECT_EQ(keys_of(phase_class_rank_row(competitor, context).tie_breaks),
            (Keys{{"cross penalties", kMissing},
                  {"cross gap to the ideal time", kMissing},
                  {"dressage penalties", "30.5"},
                  {"jumping time", "71.2"}}));
}

TEST(PhaseClassRankRow, MissingResultsOfFinalPhaseClassesCountAsOut) {
  PhaseClassCompetitor competitor;
  competitor.phase_results = {{2, d("5"), d("7"), false},
                              {2, d("5"), d("7"), false},
                              {1, d("1"), d("2"), false},
                              {2, d("5"), d("7"), false}};
  PhaseClassContext context;
  context.eventing = true;
  // Results and mask are matched by position. The fourth result lies beyond the mask and is
  // treated as not final, so its state stays 2.
  context.finals_mask = {false, true, true};  // shorter than the results
  const auto row = phase_class_rank_row(competitor, context);
  const auto& r = row.phase_results;
  EXPECT_EQ(r[0].state, 2);
  // A result in state 2 in a final phase turns into state 0 with its second figure set to 0, and
  // is flagged as out and not started; the first figure is kept. The result at index 2 is also
  // final but in state 1, so it is left alone.
  EXPECT_EQ(r[1].state, 0);
  EXPECT_EQ(r[1].first, d("5"));
  EXPECT_EQ(r[1].second.to_string(), "0");
  EXPECT_TRUE(r[1].out);
  EXPECT_TRUE(r[1].not_started);
  EXPECT_EQ(r[2].state, 1);
  EXPECT_FALSE(r[2].out);
  EXPECT_FALSE(r[2].not_started);
  EXPECT_EQ(r[3].state, 2);

  // A driving class's final phases count alike.
  context.eventing = false;
  context.driving_combination = DrivingCombination::dressage_marathon_cones;
  const auto driving = phase_class_rank_row(competitor, context).phase_results;
  EXPECT_EQ(driving[1].state, 0);
  EXPECT_TRUE(driving[1].out);
  EXPECT_TRUE(driving[1].not_started);
  EXPECT_EQ(driving[0].state, 2);
}

TEST(SheetPenaltyList, PointsThenPercent) {
  // Both groups keep their input order.
  EXPECT_EQ(sheet_penalty_list({d("1"), d("2.5")}, {d("3")}),
            (std::vector<SheetPenalty>{{PenaltyKind::points, d("1")},
                                       {PenaltyKind::points, d("2.5")},
                                       {PenaltyKind::percent, d("3")}}));
  EXPECT_TRUE(sheet_penalty_list({}, {}).empty());
}

TEST(DrivenMovementsTotals, SumsTheListedMovementsOfEachSheetWithMarks) {
  const Marks first{{"1", d("7")}, {"2", d("8.5")}, {"9", d("10")}};
  const Marks empty;
  const Marks second{{"2", d("6")}};
  // The first sheet gives 7 + 8.5 = 15.5, as movement 9 is not asked for; the last gives 6, its
  // missing movements adding nothing. A null or empty sheet gets no entry rather than a 0, so
  // positions in the result do not match those of the sheets.
  EXPECT_EQ(driven_movements_totals({&first, nullptr, &empty, &second}, {"1", "2", "3"}),
            (std::vector<Decimal>{d("15.5"), d("6")}));
}

TEST(MemberTeamPairs, EveryMemberOfEveryRowInOrder) {
  // The member number becomes text and comes first in the pair. Members keep the order of their
  // row, here 5 before 3, and a team without members adds no pair.
  EXPECT_EQ(
      member_team_pairs({{"t2", {5, 3}}, {"t1", {}}, {"t3", {12}}}),
      (std::vector<std::pair<std::string, std::string>>{{"5", "t2"}, {"3", "t2"}, {"12", "t3"}}));
}

}  // namespace
}  // namespace corvano::scoring
