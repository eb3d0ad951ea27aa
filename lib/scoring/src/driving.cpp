/*
 * Scores driving competitions in decimal arithmetic: team totals without the worst result,
 * penalties of cones rounds, and dressage sheets turned into penalty points. A team total first
 * finds the index to strike, then skips it while summing. A dressage sheet goes through its
 * entered total or its marks, and both paths use the same scale of 160.
 */
#include "corvano/scoring/driving.hpp"

#include "literal.hpp"

namespace corvano::scoring {

using base::ceil_whole;
using base::round_half_away;

namespace {

// a is strictly worse than b: more penalties, or as many and a longer time.
bool worse(const MemberResult& a, const MemberResult& b) {
  if (a.penalties != b.penalties) return a.penalties > b.penalties;
  return a.time > b.time;
}

Decimal movements_scale(std::uint64_t movements) {
  // Widened before multiplying, so that the product cannot wrap at 64 bits.
  return Decimal::from_parts(false, base::uint128{movements} * 10, 0);
}

const Decimal& full_scale() {
  static const Decimal scale(160);
  return scale;
}

}  // namespace

// The kept index moves on unless the kept result is strictly worse, so the last of fully equal
// results is struck: penalties of 40, 55 and 55 with equal times give index 2. A single result is
// never struck.
std::pair<bool, std::size_t> struck_result_index(const std::vector<MemberResult>& results) {
  if (results.size() < 2) return {false, 0};
  std::size_t kept = 0;
  for (std::size_t i = 1; i < results.size(); ++i) {
    if (!worse(results[kept], results[i])) kept = i;
  }
  return {true, kept};
}

TeamDrivingTotals team_driving_totals(const std::string& id,
                                      const std::vector<MemberResult>& results) {
  const auto [has_struck, struck] = struck_result_index(results);
  TeamDrivingTotals totals;
  totals.id = id;
  Decimal penalties;
  Decimal time;
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (has_struck && i == struck) continue;
    penalties += results[i].penalties;
    time += results[i].time;
  }
  totals.total_penalties = round_half_away(penalties, 2);
  totals.total_time = round_half_away(time, 2);
  if (has_struck) totals.struck = results[struck];
  return totals;
}

ConesRoundValues cones_round_values(ConesKind kind, const ConesRound& round,
                                    const Decimal& allowed_time, bool international) {
  static const Decimal tolerance(5);
  static const Decimal divisor(2);
  const Decimal time = round.time.value_or(Decimal());
  ConesRoundValues values;
  switch (kind) {
    case ConesKind::b:
      values.time_penalties = time;
      break;
    case ConesKind::junior_cup: {
      // Too fast counts like too slow: a gap of 7.2 leaves 2.2 beyond the tolerance, raised to 3
      // and halved to 1.5.
      const Decimal gap = (time - allowed_time).abs();
      if (gap > tolerance) values.time_penalties = ceil_whole(gap - tolerance) / divisor;
      values.gap = gap;
      break;
    }
    case ConesKind::a: {
      const Decimal excess = time - allowed_time;
      if (excess > Decimal()) {
        // An excess of 3.25 gives 1.63 internationally (1.625 rounded) and 2 otherwise, since it
        // is first raised to 4.
        values.time_penalties = international
                                    ? round_half_away(round_half_away(excess, 2) / divisor, 2)
                                    : ceil_whole(excess) / divisor;
      }
      break;
    }
  }
  values.total = values.time_penalties + round.obstacle_penalties + round.other_penalties;
  return values;
}

Decimal cones_substitute_value(const Decimal& largest) {
  static const Decimal factor = decimal_literal("1.25");
  return round_half_away(largest * factor, 2);
}

Decimal compute_entered_result_values(const Decimal& time, const Decimal& knock_downs,
                                      const Decimal& other_faults, const Decimal& factor) {
  // Rounding each product before the sum can change the result: three products of 0.005 give 0.03,
  // not 0.02.
  return round_half_away(round_half_away(time * factor, 2) +
                             round_half_away(knock_downs * factor, 2) +
                             round_half_away(other_faults * factor, 2),
                         2);
}

Decimal dressage_points_scaled(const Decimal& points, std::uint64_t movements) {
  if (movements == 0) return points;
  return points * full_scale() / movements_scale(movements);
}

std::optional<Decimal> dressage_penalty_points(const Decimal& marks_sum, std::uint64_t movements,
                                               const Decimal& penalty_points) {
  if (movements == 0) return std::nullopt;
  // With 20 movements, marks of 140 and 5 penalty points, 135 * 160 / 200 is 108, which leaves 52.
  return round_half_away(
      full_scale() - (marks_sum - penalty_points) * full_scale() / movements_scale(movements), 2);
}

std::optional<Decimal> dressage_judge_value(const DressageSheet& sheet, std::uint64_t movements) {
  Decimal marks_sum;
  for (const auto& [number, mark] : sheet.marks) marks_sum += mark;
  const Decimal penalty_points = sheet_penalty_sum(sheet, PenaltyKind::points);
  // An entered total takes precedence over the marks; only the penalty points are scaled and
  // added: 48 with 5 points over 20 movements gives 52.
  if (sheet.total) {
    return round_half_away(*sheet.total + dressage_points_scaled(penalty_points, movements), 2);
  }
  return dressage_penalty_points(marks_sum, movements, penalty_points);
}

}  // namespace corvano::scoring
