#pragma once
// What the sheet builders share beyond their public face: the penalty rows of
// a programme and the checks that a sheet's judge and team belong to the
// class.

#include <optional>
#include <string>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

// One row of a programme's penalty tables: points, a percent, or neither (an
// exclusion). A zero value counts as none.
struct PenaltyRow {
  std::optional<base::Decimal> points;
  std::optional<base::Decimal> percent;
};

// The rows of every table with the layout "strafpunkte" of the programme's
// definition, in the definition's order; empty when the definition is not
// JSON or has no "tabellen" array.
std::vector<PenaltyRow> programme_penalty_rows(const show::ProgrammeDef& programme);

// "class {number} has no judge {judge}" unless the judge is the id of one of
// the class's judges' assignments.
void require_class_judge(const show::ShowState& state, const show::Class& cls,
                         const std::string& class_id, const std::string& judge);

// "class {number}: no team {team}" unless an entry of the class's start list
// belongs to the team.
void require_class_team(const show::ShowState& state, const show::Class& cls,
                        const std::string& class_id, const std::string& team);

}  // namespace corvano::edits
