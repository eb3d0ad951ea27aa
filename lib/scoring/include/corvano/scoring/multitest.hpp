#pragma once
// Multitest scoring: the coefficients of the items and the total of a sheet.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/scoring/sheet.hpp"

namespace corvano::scoring {

using base::Decimal;

// The item coefficients of a programme: 17 items for "B1" exactly, 18 for
// every other name.
std::vector<Decimal> multitest_coefficients(std::string_view programme);

// (mark, coefficient) of one item.
using MarkWithCoefficient = std::pair<Decimal, Decimal>;

// The weighted sum of the marks, rounded to 2 places, less the three
// penalties; may be negative.
Decimal multitest_total(const std::vector<MarkWithCoefficient>& marks, const Decimal& penalty_a,
                        const Decimal& penalty_b, const Decimal& penalty_c);

// The multitest total of one sheet's marks: item i (from 1) is the mark under
// the key "i", the penalties those under "strafpunkte_a", "strafpunkte_b" and
// "strafpunkte_c"; a missing one takes `default_mark`.
Decimal sheet_multitest_total(const Marks& marks, const std::vector<Decimal>& coefficients,
                              const Decimal& default_mark);

// The total of a complete sheet: one holding a mark for every item (its
// penalties 0 where it holds none). A sheet lacking an item's mark has no
// total, and so counts in no ranking, print or upload: its empty item is
// not a 0.
std::optional<Decimal> complete_sheet_multitest_total(const Marks& marks,
                                                      const std::vector<Decimal>& coefficients);

}  // namespace corvano::scoring
