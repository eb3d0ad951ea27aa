#pragma once
// Driving scoring: the totals of a cones team, the rounds of a cones phase,
// the derby result and the 160-point scale of driven dressage.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/scoring/sheet.hpp"

namespace corvano::scoring {

using base::Decimal;

// --- Cones teams ---------------------------------------------------------------

// One member's result in a cones team.
struct MemberResult {
  Decimal penalties;
  Decimal time;

  friend bool operator==(const MemberResult&, const MemberResult&) = default;
};

struct TeamDrivingTotals {
  std::string id;
  Decimal total_penalties;
  Decimal total_time;
  std::optional<MemberResult> struck;  // the worst result, left out of the totals
};

// With two or more results the worst one (most penalties, then the longest
// time; the last of equally bad ones) is struck: (true, its index). Otherwise
// (false, 0).
std::pair<bool, std::size_t> struck_result_index(const std::vector<MemberResult>& results);

// The sums of the penalties and of the times of all results but the struck
// one, each rounded to 2 places.
TeamDrivingTotals team_driving_totals(const std::string& id,
                                      const std::vector<MemberResult>& results);

// --- Cones rounds ----------------------------------------------------------------

// The cones rules of a class.
enum class ConesKind { a, b, junior_cup };

// One round of a cones phase as entered.
struct ConesRound {
  std::optional<Decimal> time;
  Decimal obstacle_penalties;
  Decimal other_penalties;
};

struct ConesRoundValues {
  Decimal time_penalties;
  Decimal total;
  Decimal gap;
};

// The time penalties and the total of a round against its allowed time:
// kind `a` charges 0.5 per started second over the allowed time (per second
// to the hundredth when `international`), kind `b` counts the time itself,
// kind `junior_cup` charges 0.5 per started second of the distance to the
// allowed time beyond 5 seconds. A round without a time counts time 0.
ConesRoundValues cones_round_values(ConesKind kind, const ConesRound& round,
                                    const Decimal& allowed_time, bool international);

// The value given to a round without a valid value of its own: 1.25 times
// the largest valid value, rounded to 2 places.
Decimal cones_substitute_value(const Decimal& largest);

// --- Derby -------------------------------------------------------------------------

// time × factor + knock-downs × factor + other faults × factor, each product
// rounded to 2 places before the sum.
Decimal compute_entered_result_values(const Decimal& time, const Decimal& knock_downs,
                                      const Decimal& other_faults, const Decimal& factor);

// --- Driven dressage ------------------------------------------------------------

// `points` brought to the 160 scale of a programme of `movements` movements of
// 10 marks each, not rounded; unchanged when the programme has no movements.
Decimal dressage_points_scaled(const Decimal& points, std::uint64_t movements);

// The penalty points of a marks sum: 160 less the marks sum net of the
// penalty points on the 160 scale, rounded to 2 places; none without movements.
std::optional<Decimal> dressage_penalty_points(const Decimal& marks_sum, std::uint64_t movements,
                                               const Decimal& penalty_points);

// A judge's value of a driven dressage sheet: a written total is taken as on
// the 160 scale and gets the sheet's penalty points added (scaled); otherwise
// the penalty points of its marks.
std::optional<Decimal> dressage_judge_value(const DressageSheet& sheet, std::uint64_t movements);

}  // namespace corvano::scoring
