/*
 * Weights the marks of a multitest sheet and takes three penalties off. multitest_coefficients
 * gives the weights in item order, and sheet_multitest_total pairs each with the mark stored under
 * its number, counted from 1, before multitest_total sums them. complete_sheet_multitest_total
 * does the same but first requires a mark for every item.
 */
#include "corvano/scoring/multitest.hpp"

#include <string>

namespace corvano::scoring {

using base::round_half_away;

std::vector<Decimal> multitest_coefficients(std::string_view programme) {
  // Items 1 to 11 count once, item 12 twice, items 13 and 14 once; the rest
  // differ by programme.
  std::vector<Decimal> coefficients(11, Decimal(1));
  coefficients.insert(coefficients.end(), {Decimal(2), Decimal(1), Decimal(1)});
  // B1 ends up with 17 items and any other programme with 18; the length of this list decides
  // which item numbers the sheet functions read.
  if (programme == "B1") {
    coefficients.insert(coefficients.end(), {Decimal(3), Decimal(3), Decimal(3)});
  } else {
    coefficients.insert(coefficients.end(), {Decimal(1), Decimal(2), Decimal(2), Decimal(2)});
  }
  return coefficients;
}

Decimal multitest_total(const std::vector<MarkWithCoefficient>& marks, const Decimal& penalty_a,
                        const Decimal& penalty_b, const Decimal& penalty_c) {
  Decimal weighted;
  for (const auto& [mark, coefficient] : marks) weighted += mark * coefficient;
  // Only the weighted sum is rounded; the penalties come off as they are.
  return round_half_away(weighted, 2) - (penalty_a + penalty_b + penalty_c);
}

Decimal sheet_multitest_total(const Marks& marks, const std::vector<Decimal>& coefficients,
                              const Decimal& default_mark) {
  // The default stands in for a missing penalty as well as for a missing mark.
  auto mark_or_default = [&](const std::string& key) {
    const auto found = marks.find(key);
    return found == marks.end() ? default_mark : found->second;
  };
  std::vector<MarkWithCoefficient> pairs;
  pairs.reserve(coefficients.size());
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    pairs.emplace_back(mark_or_default(std::to_string(i + 1)), coefficients[i]);
  }
  return multitest_total(pairs, mark_or_default("strafpunkte_a"), mark_or_default("strafpunkte_b"),
                         mark_or_default("strafpunkte_c"));
}

std::optional<Decimal> complete_sheet_multitest_total(const Marks& marks,
                                                      const std::vector<Decimal>& coefficients) {
  // Penalties are not required here: a missing one counts as zero through the default passed
  // below.
  for (std::size_t i = 0; i < coefficients.size(); ++i) {
    if (!marks.contains(std::to_string(i + 1))) return std::nullopt;
  }
  return sheet_multitest_total(marks, coefficients, Decimal());
}

}  // namespace corvano::scoring
