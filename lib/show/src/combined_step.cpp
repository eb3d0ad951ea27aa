/*
 * Turns the class results of a combined ranking into lines with a total, a rank and a placed mark.
 * The context comes first, as it fixes the method, the lookups and the position of the tie class;
 * each line is then built from it alone, and the ordering step at the end needs all the lines
 * together. Lookups, cells and the ranking's classes share one order, so position i means the same
 * class in each. A line that gets no total is never ranked and sorts behind those that have one.
 * The total and tie key stored while building are what the ordering step later compares.
 */
#include "corvano/show/combined_step.hpp"

#include <algorithm>
#include <compare>

namespace corvano::show {

namespace {

using Key = std::vector<std::optional<Decimal>>;

// Joins several lambdas into one callable, so that std::visit picks the one that fits the
// alternative held.
template <typename... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

bool is_percentages(const CombinedMethod& method) {
  return std::holds_alternative<CombinedMethod::Percentages>(method.value);
}

// The cell of the tie class, when the ranking has one.
const CombinedClassCell* tie_cell(const CombinedLine& line, const CombinedContext& context) {
  if (!context.tie_position || *context.tie_position >= line.cells.size()) return nullptr;
  return &line.cells[*context.tie_position];
}

std::optional<Decimal> rank_value(const CombinedClassCell& cell) {
  if (!cell.rank) return std::nullopt;
  return Decimal(static_cast<std::int64_t>(*cell.rank));
}

std::optional<Decimal> negated(const std::optional<Decimal>& value) {
  if (!value) return std::nullopt;
  return -*value;
}

// The tie cell's value first (absent without a tie class), then every other
// cell's value in class order.
template <typename ValueOf>
Key tie_class_first_key(const CombinedLine& line, const CombinedContext& context,
                        ValueOf&& value_of, bool lead_when_absent) {
  // With ranks 4, 2, 7 and the tie class at position 1, the key is 2, 4, 7. Without a tie class it
  // is 4, 2, 7, with an absent value in front if the caller asks for one.
  Key key;
  const CombinedClassCell* tie = tie_cell(line, context);
  if (tie != nullptr) {
    key.push_back(value_of(*tie));
  } else if (lead_when_absent) {
    // Holds the place of the tie class, so that the front of the key is never mistaken for it: the
    // ranks method shows the front as the tie break.
    key.emplace_back();
  }
  for (std::size_t i = 0; i < line.cells.size(); ++i) {
    if (tie != nullptr && i == *context.tie_position) continue;
    key.push_back(value_of(line.cells[i]));
  }
  return key;
}

Key collect_rank_tie_key(const CombinedLine& line, const CombinedContext& context) {
  return tie_class_first_key(line, context, rank_value, true);
}

Key collect_percentage_tie_key(const CombinedLine& line, const CombinedContext& context) {
  return tie_class_first_key(
      line, context, [](const CombinedClassCell& cell) { return negated(cell.percentage); }, false);
}

// Adds a cell for every lookup, even when the lookup is absent or lacks the competitor. Skipping
// one would shift the later cells away from their classes.
std::vector<CombinedClassCell> collect_combined_cells(const CombinedCompetitor& competitor,
                                                      const CombinedContext& context) {
  std::vector<CombinedClassCell> cells;
  cells.reserve(context.lookups.size());
  for (const auto& lookup : context.lookups) {
    const CombinedClassCell* found = nullptr;
    if (lookup) {
      if (const auto it = lookup->find(competitor); it != lookup->end()) found = &it->second;
    }
    if (found != nullptr) {
      cells.push_back(*found);
    } else {
      cells.emplace_back().missing = true;
    }
  }
  return cells;
}

// Every cell is present and ranked.
bool collect_present_cells(const std::vector<CombinedClassCell>& cells) {
  return std::ranges::all_of(cells, [](const auto& cell) { return !cell.missing && cell.rank; });
}

bool has_missing_cell(const CombinedLine& line) {
  return std::ranges::any_of(line.cells, &CombinedClassCell::missing);
}

// Present values ascending, a present value before an absent one, two absent
// ones equal; a shorter key first.
std::weak_ordering compare_tie_keys(const Key& a, const Key& b) {
  // For example, (3, 5) comes before (3, absent), and (3) before (3, 5).
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] && b[i]) {
      if (const auto c = *a[i] <=> *b[i]; c != 0) return c;
    } else if (a[i].has_value() != b[i].has_value()) {
      return a[i] ? std::weak_ordering::less : std::weak_ordering::greater;
    }
  }
  return a.size() <=> b.size();
}

int line_group(const CombinedLine& line) {
  // Lines with a total come first, then those with a cell in every class but no total, such as an
  // unranked result, and last those missing a class.
  if (line.total) return 0;
  return has_missing_cell(line) ? 2 : 1;
}

}  // namespace

std::optional<std::string> combined_tie_class(const CombinedMethod& method) {
  return std::visit(
      Overloaded{
          [](const CombinedMethod::Penalties& penalties) -> std::optional<std::string> {
            return std::visit(
                Overloaded{[](const PenaltiesTie::None&) -> std::optional<std::string> {
                             return std::nullopt;
                           },
                           [](const auto& by_class) -> std::optional<std::string> {
                             // Serves both tie rules that name a class; the None overload above is
                             // the closer match for its own type.
                             return by_class.class_id;
                           }},
                penalties.tie.value);
          },
          [](const CombinedMethod::Ranks& ranks) -> std::optional<std::string> {
            return ranks.tie_break;
          },
          [](const CombinedMethod::Percentages& percentages) { return percentages.tie_break; }},
      method.value);
}

CombinedContext combined_context(const CombinedRanking& ranking,
                                 std::vector<std::optional<CombinedClassLookup>> lookups) {
  CombinedContext context{ranking.method, std::move(lookups), std::nullopt,
                          Decimal(static_cast<std::int64_t>(ranking.classes.size()))};
  if (const auto tie_class = combined_tie_class(ranking.method)) {
    const auto found = std::ranges::find(ranking.classes, *tie_class);
    // A tie class that is not among the ranking's classes leaves the position empty, so the
    // ranking is treated as having no tie class.
    if (found != ranking.classes.end()) {
      context.tie_position = static_cast<std::size_t>(found - ranking.classes.begin());
    }
  }
  return context;
}

CombinedLine build_combined_line(const CombinedCompetitor& competitor,
                                 const CombinedContext& context) {
  CombinedLine line;
  line.competitor = competitor;
  line.cells = collect_combined_cells(competitor, context);
  // A competitor missing or unranked in even one class keeps its cells but gets no total, tie key
  // or rank.
  if (!collect_present_cells(line.cells)) return line;

  std::visit(
      Overloaded{[&](const CombinedMethod::Penalties& penalties) {
                   if (!std::ranges::all_of(line.cells,
                                            [](const auto& c) { return c.faults.has_value(); }))
                     return;
                   Decimal total;
                   for (const auto& cell : line.cells) total += *cell.faults;
                   line.total = total;
                   const CombinedClassCell* tie = tie_cell(line, context);
                   std::visit(Overloaded{[](const PenaltiesTie::None&) {},
                                         [&](const PenaltiesTie::Faults&) {
                                           // The value is added even when absent, so the key has
                                           // the same length on every line with a total.
                                           line.tie_key.push_back(tie ? tie->faults : std::nullopt);
                                         },
                                         [&](const PenaltiesTie::Result&) {
                                           line.tie_key.push_back(tie ? tie->faults : std::nullopt);
                                           // Time counts only between equal faults, because it
                                           // stands second: 4 faults in 62.1 come before 4 faults
                                           // in 63.0.
                                           line.tie_key.push_back(tie ? tie->time : std::nullopt);
                                         }},
                              penalties.tie.value);
                   // Without a tie rule the key is empty, and reading its front would be
                   // undefined.
                   if (!line.tie_key.empty()) line.tie_break = line.tie_key.front();
                 },
                 [&](const CombinedMethod::Ranks&) {
                   Decimal total;
                   for (const auto& cell : line.cells) total += Decimal(std::int64_t{*cell.rank});
                   line.total = total;
                   line.tie_key = collect_rank_tie_key(line, context);
                   line.tie_break = line.tie_key.front();
                 },
                 [&](const CombinedMethod::Percentages&) {
                   if (!std::ranges::all_of(
                           line.cells, [](const auto& c) { return c.percentage.has_value(); })) {
                     return;
                   }
                   Decimal sum;
                   for (const auto& cell : line.cells) sum += *cell.percentage;
                   // The total is the mean over the ranking's classes: 70, 68 and 72 give 210 / 3
                   // = 70. A zero sum skips the division, which also covers a ranking with no
                   // classes, where the divisor would be 0.
                   line.total = sum.is_zero() ? Decimal() : sum / context.class_count;
                   line.tie_key = collect_percentage_tie_key(line, context);
                 }},
      context.method.value);
  return line;
}

// The lines must come with their totals and tie keys filled in, and the method must be the one
// they were built with, as it sets the direction of the sort.
void order_combined_lines(std::vector<CombinedLine>& lines, const CombinedMethod& method) {
  const bool descending = is_percentages(method);
  std::ranges::stable_sort(lines, [&](const CombinedLine& a, const CombinedLine& b) {
    if (const int ga = line_group(a), gb = line_group(b); ga != gb) return ga < gb;
    // Both lines are in the same group here, so neither has a total. They count as equal and keep
    // their incoming order.
    if (!a.total) return false;
    if (const auto c = *a.total <=> *b.total; c != 0) return descending ? c > 0 : c < 0;
    return compare_tie_keys(a.tie_key, b.tie_key) < 0;
  });

  // Counts the lines with a result in every class, including those that got no total.
  std::uint64_t complete = 0;
  for (const CombinedLine& line : lines) {
    if (!has_missing_cell(line)) ++complete;
  }
  // Three tenths, rounded up: 10 complete lines place 3, 11 place (33 + 9) / 10 = 4, a single one
  // places 1, and none places 0.
  const std::uint64_t placed_count = (3 * complete + 9) / 10;

  // Lines without a total were sorted to the end, so the loop can stop at the first of them.
  for (std::size_t i = 0; i < lines.size() && lines[i].total; ++i) {
    CombinedLine& line = lines[i];
    // Equal total and tie key share a rank, and the next rank skips: 1, 1, 3. Since placing goes
    // by rank, ranks 1, 2, 3, 3 with three places put all four lines among the placed.
    const bool shares = i > 0 && *line.total == *lines[i - 1].total &&
                        compare_tie_keys(line.tie_key, lines[i - 1].tie_key) == 0;
    line.rank = shares ? lines[i - 1].rank : static_cast<std::uint32_t>(i + 1);
    line.placed = *line.rank <= placed_count;
  }
}

}  // namespace corvano::show
