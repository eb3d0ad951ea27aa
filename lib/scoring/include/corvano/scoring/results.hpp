#pragma once
// Time penalties of jumping and cross, and the values of a cross row
// against the ideal time.

#include <optional>
#include <string>

#include "corvano/base/decimal.hpp"
#include "corvano/scoring/ranking.hpp"

namespace corvano::scoring {

using base::Decimal;

// 0 when `time` is at most `limit`; otherwise 0.4 for every started second
// over the limit (one decimal place: an excess of 10 gives 4.0).
Decimal time_penalty(const Decimal& time, const Decimal& limit);

// One competitor of a cross: entered faults and time.
struct CrossRow {
  std::string id;
  std::string name;
  Decimal faults;
  std::optional<Decimal> time;
  bool out = false;
};

// The values of a cross row; all four are absent when the row has no time.
struct CrossRowValues {
  std::string id;
  OptionalPlace place;
  std::optional<Decimal> penalties;       // faults + time penalties, 2 places
  std::optional<Decimal> time_penalties;  // 0 unless ideal-time penalties apply
  std::optional<Decimal> gap;             // |time - reference|, never negative
  std::optional<Decimal> time;
  const CrossRow* row = nullptr;  // the row the values were made from
};

// `ideal_time_penalties` charges `time_penalty` against `reference` (the
// class's ideal time); the gap is measured either way.
CrossRowValues cross_row_values(const CrossRow& row, bool ideal_time_penalties,
                                const Decimal& reference);

}  // namespace corvano::scoring
