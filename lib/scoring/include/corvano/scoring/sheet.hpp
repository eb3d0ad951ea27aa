#pragma once
// A judge's sheet as scoring reads it: marks by movement number, the
// penalties written on it and a total written in place of marks.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corvano/base/decimal.hpp"

namespace corvano::scoring {

using base::Decimal;

// Marks by movement number (byte order of the number text).
using Marks = std::map<std::string, Decimal>;

enum class PenaltyKind { points, percent };

struct SheetPenalty {
  PenaltyKind kind = PenaltyKind::points;
  Decimal amount;

  friend bool operator==(const SheetPenalty&, const SheetPenalty&) = default;
};

struct DressageSheet {
  std::vector<SheetPenalty> penalties;
  Marks marks;
  std::optional<Decimal> total;
};

// The penalties of a stored sheet as one list: every penalty-points amount,
// then every penalty-percent amount, each group in its stored order.
std::vector<SheetPenalty> sheet_penalty_list(const std::vector<Decimal>& penalty_points,
                                             const std::vector<Decimal>& penalty_percent);

// The sum of a sheet's penalties of one kind (0 when it has none).
Decimal sheet_penalty_sum(const DressageSheet& sheet, PenaltyKind kind);

}  // namespace corvano::scoring
