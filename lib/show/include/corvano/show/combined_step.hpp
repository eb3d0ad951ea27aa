#pragma once
// One step of a ranking over several classes: a competitor's results in the
// ranking's classes become one line with its total under the ranking's
// method, the value shown as its tie-break and the key that orders lines of
// equal total; and the rules by which the lines are then ordered, ranked and
// marked placed.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/model_judging.hpp"

namespace corvano::show {

using base::Decimal;

// A competitor of a combined ranking: a rider with a horse (of its entry), or
// a team (by its id).
struct CombinedRiderHorse {
  std::uint64_t rider = 0;
  std::optional<std::uint64_t> horse;
  friend auto operator<=>(const CombinedRiderHorse&, const CombinedRiderHorse&) = default;
};
using CombinedCompetitor = std::variant<CombinedRiderHorse, std::string>;

// A competitor's result in one class.
struct CombinedClassCell {
  // The class holds no line for the competitor; the other fields are empty.
  bool missing = false;
  std::optional<std::string> text;
  std::optional<std::uint32_t> rank;
  std::uint64_t entry = 0;
  std::optional<Decimal> faults;
  std::optional<Decimal> time;
  std::optional<Decimal> percentage;
};

// A class's cells by competitor.
using CombinedClassLookup = std::map<CombinedCompetitor, CombinedClassCell>;

// What is fixed for all lines of one ranking.
struct CombinedContext {
  CombinedMethod method;
  // One per class of the ranking, in its order; a class may have none.
  std::vector<std::optional<CombinedClassLookup>> lookups;
  // The place in the class list of the method's tie class.
  std::optional<std::size_t> tie_position;
  // The number of classes, as a whole number.
  Decimal class_count;
};

struct CombinedLine {
  std::vector<CombinedClassCell> cells;  // one per class, in class order
  CombinedCompetitor competitor;
  std::optional<std::uint32_t> rank;
  std::optional<Decimal> total;
  std::optional<Decimal> tie_break;
  bool placed = false;
  std::vector<std::optional<Decimal>> tie_key;  // empty without a total
};

// The class the method breaks ties by, if it names one.
std::optional<std::string> combined_tie_class(const CombinedMethod& method);

// The context of a ranking: the tie class's first place in the class list
// (none when the method names none or the list does not hold it) and the
// class count.
CombinedContext combined_context(const CombinedRanking& ranking,
                                 std::vector<std::optional<CombinedClassLookup>> lookups);

// The line of one competitor. Only a competitor with a cell, a rank and the
// method's value in every class gets a total.
CombinedLine build_combined_line(const CombinedCompetitor& competitor,
                                 const CombinedContext& context);

// Orders the lines (stably: with a total, then complete lines without one,
// then lines with a missing cell; totals ascending, percentages descending;
// equal totals by tie key), gives ranks (1, 2, 2, 4) to the lines with a
// total and marks placed the ranked lines within 30 % (rounded up) of the
// complete lines.
void order_combined_lines(std::vector<CombinedLine>& lines, const CombinedMethod& method);

}  // namespace corvano::show
