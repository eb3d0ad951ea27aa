#pragma once
// One ranking over several classes as its screen shows it and its print
// prints it: the ranking's definition as a row, a line per competitor with a
// cell per class, and whether it was sent to the federation and changed
// since. The ranking itself is computed by the show (`combined_ranking`).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/combined.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/show_view.hpp"

namespace corvano::views {

// A competitor's result in one class of the ranking.
struct CombinedCell {
  bool missing = false;  // no result in the class: every other field none
  std::optional<std::uint32_t> rank;
  std::optional<base::Decimal> faults;
  std::optional<base::Decimal> time;
  std::optional<base::Decimal> percentage;
  std::optional<std::string> out;  // the reason's name when not ranked there
};

struct CombinedLineView {
  std::optional<std::uint32_t> rank;
  std::string rider;  // a team's line: the team's name
  std::string club;
  std::string horse;  // a team's line: its riders' names
  std::vector<CombinedCell> cells;
  std::optional<base::Decimal> total;
  std::optional<base::Decimal> tie_break;
  bool placed = false;
};

struct CombinedView {
  CombinedRow ranking;
  std::vector<CombinedLineView> lines;
  // How each class's values are written, in the ranking's class order
  // (`class_value_scales`).
  std::vector<show::ValueScales> scales;
  std::optional<std::uint64_t> sent;  // millis of the last sending
  bool changed = false;               // a class changed after that sending
};

// Throws "unknown ranking {}" (the id) or the ranking's own failure.
CombinedView build_combined_view(const show::ShowState& state, std::string_view id);

// One computed line; a ranking by percentages shows its total to 3 places,
// halves to the even neighbour.
CombinedLineView combined_line_view(const show::CombinedRankingLine& line,
                                    const show::ShowState& state,
                                    const show::CombinedRanking& ranking);

// The rider names of the show's entries of the team, in entry id order;
// none without a team id.
std::vector<std::string> team_rider_names(const show::ShowState& state,
                                          const std::optional<std::string>& team);

// Rounds to `places` decimal places, a midpoint to the even neighbour; a
// value with no more places comes back unchanged.
base::Decimal round_half_even(const base::Decimal& value, std::uint32_t places);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::CombinedCell);
CORVANO_JSON_TYPE(corvano::views::CombinedLineView);
CORVANO_JSON_TYPE(corvano::views::CombinedView);
