#pragma once
// The ranking of a class made of phases (eventing, combined driving) over
// all of them, as the class page shows it and the ranking print prints it:
// the parent's class row, its phases, and a line per ranked entry with a
// cell per phase and the overall total. Read from the state only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/show/state.hpp"
#include "corvano/views/class_row.hpp"

namespace corvano::views {

struct OverallPhase {
  std::string id;
  std::string kind;  // the phase kind's written name
  std::string date;
  std::uint64_t results = 0;  // as the phase's class row counts them
  // Why the phase cannot be ranked yet: it adds nothing to the totals until
  // what its message names is set.
  std::optional<std::string> error;
  // How its cells write what it counts (`show::overall_cell_scales`): as the
  // phase's own ranking writes its values, a rank whole.
  show::ValueScales scales;
};

// What one phase gives one competitor.
struct OverallCell {
  // What the phase adds to the total; for a competitor out of a phase of a
  // full driving event, the substitute value that the total counts.
  std::optional<base::Decimal> value;
  std::optional<std::uint32_t> rank;
  bool out = false;
  std::optional<std::string> reason;
  std::string text;  // the phase's own result as its ranking and print write it
  std::optional<base::Decimal> jury;
};

struct OverallLine {
  std::uint64_t entry = 0;  // 0 on a team's line
  // A team driving class is ranked by teams: a line per team, its name as
  // the rider and its members' names under it as the horse.
  bool team = false;
  std::optional<std::uint32_t> rank;
  bool placed = false;
  std::optional<std::uint32_t> start_number;
  std::string rider;
  std::string horse;
  std::string club;
  std::vector<OverallCell> cells;  // one per phase
  std::optional<base::Decimal> total;
  bool out = false;
  std::optional<std::string> reason;
};

struct OverallView {
  ClassRow class_row;  // "class"
  std::vector<OverallPhase> phases;
  std::vector<OverallLine> lines;
  bool rank_points = false;
  // How the totals are written (`class_value_scales` of the class):
  // penalties with two decimals, rank points whole. Each phase's cells take
  // the phase's `scales`.
  show::ValueScales scales;
  // The lines placed, all of those tied at the last place counted.
  std::uint64_t placed_count = 0;
  // Why the class itself has no overall ranking; its lines then hold the
  // competitors of the phases that can be ranked, without rank or total.
  std::optional<std::string> ranking_error;
};

// Throws "unknown class {}" (the id) or "class {} has no phases" (its
// number). A phase that is missing or cannot be ranked leaves its cells
// empty (its `error` says why it cannot); when the class itself cannot be
// ranked, `ranking_error` says why.
OverallView build_overall_view(const show::ShowState& state, std::string_view class_id);

}  // namespace corvano::views

CORVANO_JSON_TYPE(corvano::views::OverallPhase);
CORVANO_JSON_TYPE(corvano::views::OverallCell);
CORVANO_JSON_TYPE(corvano::views::OverallLine);
CORVANO_JSON_TYPE(corvano::views::OverallView);
