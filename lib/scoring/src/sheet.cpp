/*
 * Joins point and percent penalties into one list tagged by kind, and sums the amounts of a single
 * kind from a sheet's list.
 */
#include "corvano/scoring/sheet.hpp"

namespace corvano::scoring {

std::vector<SheetPenalty> sheet_penalty_list(const std::vector<Decimal>& penalty_points,
                                             const std::vector<Decimal>& penalty_percent) {
  // Points come first, then percent, each in the order given.
  std::vector<SheetPenalty> list;
  list.reserve(penalty_points.size() + penalty_percent.size());
  for (const auto& amount : penalty_points) list.push_back({PenaltyKind::points, amount});
  for (const auto& amount : penalty_percent) list.push_back({PenaltyKind::percent, amount});
  return list;
}

Decimal sheet_penalty_sum(const DressageSheet& sheet, PenaltyKind kind) {
  // Stays zero when the sheet has no penalty of this kind.
  Decimal sum;
  for (const auto& penalty : sheet.penalties) {
    if (penalty.kind == kind) sum += penalty.amount;
  }
  return sum;
}

}  // namespace corvano::scoring
