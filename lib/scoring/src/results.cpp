/*
 * Gives a cross round its time penalties, total penalties and gap to the reference time, the
 * values rank_cross then sorts by.
 */
#include "corvano/scoring/results.hpp"

#include "literal.hpp"

namespace corvano::scoring {

using base::ceil_whole;
using base::round_half_away;

Decimal time_penalty(const Decimal& time, const Decimal& limit) {
  if (time <= limit) return Decimal();
  static const Decimal per_second = decimal_literal("0.4");
  // A started unit counts in full: 301.2 against a limit of 300 is charged as 2, which makes 0.8.
  return ceil_whole(time - limit) * per_second;
}

CrossRowValues cross_row_values(const CrossRow& row, bool ideal_time_penalties,
                                const Decimal& reference) {
  CrossRowValues values;
  values.id = row.id;
  values.row = &row;
  // Without a time only the id and the row pointer are filled in.
  if (!row.time) return values;
  const Decimal time_penalties =
      ideal_time_penalties ? time_penalty(*row.time, reference) : Decimal();
  values.time_penalties = time_penalties;
  values.penalties = round_half_away(row.faults + time_penalties, 2);
  // Five under and five over the reference give the same gap.
  values.gap = (*row.time - reference).abs();
  values.time = row.time;
  return values;
}

}  // namespace corvano::scoring
