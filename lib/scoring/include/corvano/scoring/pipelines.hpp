#pragma once
// The ranking pipelines of cones teams, driving phases, cross phases and
// classes made of phase classes. Each ranks the rows with a result by its
// key, gives shared places, and lists the out rows after them without a
// place (by the bytes of their names); rows neither ranked nor out are left
// out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/scoring/driving.hpp"
#include "corvano/scoring/ranking.hpp"
#include "corvano/scoring/results.hpp"

namespace corvano::scoring {

using base::Decimal;

// --- Cones teams ---------------------------------------------------------------

struct TeamRow {
  std::string id;
  std::string name;
  std::vector<MemberResult> members;
  bool has_result = false;
  bool out = false;
};

struct RankedTeam {
  OptionalPlace place;
  TeamDrivingTotals totals;
};

// Teams by total penalties; teams on the best total share the first place,
// the others are separated by the struck result's penalties, then the total
// time; then by name bytes.
std::vector<RankedTeam> rank_cones_teams(const std::vector<TeamRow>& rows);

// --- Driving phases --------------------------------------------------------------

struct DrivingPhaseRow {
  std::string id;
  std::string name;
  std::vector<TieBreak> tie_breaks;
  std::optional<Decimal> value;
  bool out = false;
};

// By value (ascending, or descending when `higher_is_better`), then by the
// tie-break keys.
std::vector<RankedId> rank_driving_phase(const std::vector<DrivingPhaseRow>& rows,
                                         bool higher_is_better);

// --- Cross -------------------------------------------------------------------------

// By penalties, gap to the ideal time and time, each from `cross_row_values`.
std::vector<CrossRowValues> rank_cross(const std::vector<CrossRow>& rows, const Decimal& reference,
                                       bool ideal_time_penalties);

// --- Classes made of phase classes ---------------------------------------------

// A competitor's result in one phase class. State 0: `second` counts and
// `first` does not; state 1: both count; state 2: no value.
struct PhaseResult {
  std::uint8_t state = 2;
  Decimal first;
  Decimal second;
  bool out = false;
  // Out because its phase is final and holds no value of the competitor
  // (`count_missing_final_values_out`): not started there.
  bool not_started = false;
};

inline constexpr std::uint8_t kPhaseWithoutValue = 2;

struct PhaseClassRow {
  std::string id;
  std::string name;  // the horse's name
  std::vector<PhaseResult> phase_results;
  std::optional<std::vector<TieBreak>> tie_breaks;
  bool mark = false;  // ranks after every unmarked row
};

struct RankedPhaseTotal {
  std::string id;
  OptionalPlace place;
  Decimal total;  // the counting phases' second amounts, 2 places
};

// Unmarked rows first, then by total, then by the tie-break keys (or, for a
// row without a tie-break list, each phase's second and first amount).
std::vector<RankedPhaseTotal> rank_phase_classes(const std::vector<PhaseClassRow>& rows);

}  // namespace corvano::scoring
