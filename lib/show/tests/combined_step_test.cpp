/*
 * Checks the arithmetic of a combined ranking on class results written by hand, without a show or
 * its classes. Small cells become one lookup per class, keyed by competitor; a context joins the
 * lookups with the ranking, and from it one line is built per competitor. The lines are then
 * ordered, ranked and marked as placed in place. Most tests compare the finished lines as short
 * texts, so that rank, total, tie break and placing are checked together.
 */
#include "corvano/show/combined_step.hpp"

#include <gtest/gtest.h>

namespace corvano::show {
namespace {

// A text that does not parse fails the test but yields zero, so the remaining checks still run.
Decimal d(std::string_view text) {
  const auto value = base::parse_decimal_plain(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(Decimal());
}

std::optional<Decimal> od(const char* text) {
  if (text == nullptr) return std::nullopt;
  return d(text);
}

std::string text(const std::optional<Decimal>& value) {
  return value ? value->to_string() : "-";
}

// The horse follows from the id, so that a cell and a line made from the same number meet under
// the same key.
CombinedCompetitor rider(std::uint64_t id) {
  return CombinedRiderHorse{id, 100 + id};
}

// One competitor's result in one class; no rank when `rank` is 0.
struct Cell {
  std::uint64_t competitor;
  std::uint32_t rank;
  // Null leaves the value out of the class cell, which is not the same as "0": zero faults still
  // add up to a total, absent faults give none.
  const char* faults = nullptr;
  const char* time = nullptr;
  const char* percentage = nullptr;
};

CombinedClassLookup lookup(const std::vector<Cell>& cells) {
  CombinedClassLookup out;
  for (const Cell& c : cells) {
    CombinedClassCell cell;
    // Rank 0 still puts a cell into the lookup, only without a rank. The competitor then has
    // ridden the class and the line is complete, unlike one who is absent from the lookup.
    if (c.rank != 0) cell.rank = c.rank;
    cell.entry = c.competitor;
    cell.faults = od(c.faults);
    cell.time = od(c.time);
    cell.percentage = od(c.percentage);
    out[rider(c.competitor)] = cell;
  }
  return out;
}

CombinedRanking ranking(CombinedMethod method, std::vector<std::string> classes = {"A", "B"}) {
  CombinedRanking result;
  result.id = "r";
  result.classes = std::move(classes);
  result.method = std::move(method);
  return result;
}

// Builds the lines of competitors 1..n, orders and ranks them; gives
// "competitor rank total tie_break" per line, "p" when placed.
std::vector<std::string> ranked(const CombinedRanking& ranking,
                                std::vector<std::optional<CombinedClassLookup>> lookups,
                                std::uint64_t n) {
  // Lookups are matched to the ranking's classes by position, so they must be given in the order
  // of its class list.
  const CombinedContext context = combined_context(ranking, std::move(lookups));
  std::vector<CombinedLine> lines;
  for (std::uint64_t i = 1; i <= n; ++i) lines.push_back(build_combined_line(rider(i), context));
  order_combined_lines(lines, ranking.method);
  std::vector<std::string> out;
  for (const auto& line : lines) {
    // Throws for any other kind of competitor, which is enough here as every line is built from
    // rider().
    const auto& who = std::get<CombinedRiderHorse>(line.competitor);
    std::string row = std::to_string(who.rider) + " " +
                      (line.rank ? std::to_string(*line.rank) : "-") + " " + text(line.total) +
                      " " + text(line.tie_break);
    if (line.placed) row += " p";
    out.push_back(row);
  }
  return out;
}

using Lines = std::vector<std::string>;

CombinedMethod penalties(PenaltiesTie tie = {PenaltiesTie::None{}}) {
  return {CombinedMethod::Penalties{std::move(tie)}};
}

TEST(CombinedStep, PenaltyTotalsAreExactSums) {
  // The scale of the faults survives the sum: 4.00 + 1 prints as 5.00, while 4 + 0 prints as 4.
  const auto lines = ranked(ranking(penalties()),
                            {lookup({{1, 2, "4"}, {2, 1, "4.25"}, {3, 3, "4"}, {4, 4, "4.00"}}),
                             lookup({{1, 1, "0"}, {2, 2, "0"}, {3, 3, "0.5"}, {4, 4, "1"}})},
                            4);
  EXPECT_EQ(lines, (Lines{"1 1 4 - p", "2 2 4.25 - p", "3 3 4.5 -", "4 4 5.00 -"}));
}

TEST(CombinedStep, IncompleteLinesHaveNoTotalAndGoLast) {
  // Both ranked lines are placed because the limit counts 3 and 4 as well: 30 percent of 4
  // complete lines is 1.2, rounded up to 2. Counting only the two lines with a total would give
  // 0.6 and so one place.
  const auto lines = ranked(ranking(penalties()),
                            {lookup({{1, 1, "8"}, {2, 2, "0"}, {3, 0, "0"}, {4, 3, nullptr}}),
                             lookup({{2, 1, "0"}, {3, 1, "0"}, {4, 2, "0"}, {1, 4, "0"}})},
                            5);
  // 2 and 1 are ranked; 3 (not ranked in A) and 4 (no faults in A) are
  // complete but without a total; 5 has no cell at all.
  EXPECT_EQ(lines, (Lines{"2 1 0 - p", "1 2 8 - p", "3 - - -", "4 - - -", "5 - - -"}));
}

TEST(CombinedStep, ClassWithoutLookupGivesMissingCells) {
  const CombinedRanking r = ranking(penalties());
  const CombinedContext context = combined_context(r, {lookup({{1, 1, "0"}}), std::nullopt});
  const CombinedLine line = build_combined_line(rider(1), context);
  ASSERT_EQ(line.cells.size(), 2u);
  EXPECT_FALSE(line.cells[0].missing);
  EXPECT_TRUE(line.cells[1].missing);
  EXPECT_FALSE(line.total.has_value());
  EXPECT_TRUE(line.tie_key.empty());
}

TEST(CombinedStep, PenaltiesTieOnResultInTheTieClass) {
  // Five lines total 4, so class B decides. Faults of 0 put 2 ahead, then the time puts 3 (60)
  // before 1 (61); 4 and 5 have no time, follow the timed ones and share rank 5. The printed tie
  // break is the faults alone, which is why four different lines end in 4.
  const auto lines = ranked(
      ranking(penalties({PenaltiesTie::Result{"B"}})),
      {lookup({{1, 1, "0"}, {2, 1, "4"}, {3, 1, "0"}, {4, 1, "0"}, {5, 1, "0"}, {6, 1, "0"}}),
       lookup({{1, 1, "4", "61"},
               {2, 1, "0", "70"},
               {3, 1, "4", "60"},
               {4, 1, "4"},
               {5, 1, "4"},
               {6, 1, "3", nullptr}})},
      6);
  EXPECT_EQ(lines, (Lines{"6 1 3 3 p", "2 2 4 0 p", "3 3 4 4", "1 4 4 4", "4 5 4 4", "5 5 4 4"}));
}

TEST(CombinedStep, PenaltiesTieOnFaultsAndWithoutTie) {
  const std::vector<std::optional<CombinedClassLookup>> lookups{lookup({{1, 1, "4"}, {2, 1, "0"}}),
                                                                lookup({{1, 1, "0"}, {2, 1, "4"}})};
  EXPECT_EQ(ranked(ranking(penalties({PenaltiesTie::Faults{"A"}})), lookups, 2),
            (Lines{"2 1 4 0 p", "1 2 4 4"}));
  // Without a tie class both lines share rank 1 and both are placed, though 30 percent of two
  // lines allows only one.
  EXPECT_EQ(ranked(ranking(penalties()), lookups, 2), (Lines{"1 1 4 - p", "2 1 4 - p"}));
  // A tie class outside the list: absent keys, the totals share.
  EXPECT_EQ(ranked(ranking(penalties({PenaltiesTie::Faults{"Z"}})), lookups, 2),
            (Lines{"1 1 4 - p", "2 1 4 - p"}));
}

TEST(CombinedStep, RanksTieBrokenByTheTieClassThenTheOthers) {
  const std::vector<std::optional<CombinedClassLookup>> lookups{
      lookup({{1, 1}, {2, 2}}), lookup({{1, 3}, {2, 1}}), lookup({{1, 2}, {2, 3}})};
  // Both rank sums are 6 (1 + 3 + 2 and 2 + 1 + 3), and rank 1 in B beats rank 3.
  EXPECT_EQ(ranked(ranking({CombinedMethod::Ranks{"B"}}, {"A", "B", "C"}), lookups, 2),
            (Lines{"2 1 6 1 p", "1 2 6 3"}));
  // Outside the list: the ranks in A, then B, then C decide.
  EXPECT_EQ(ranked(ranking({CombinedMethod::Ranks{"X"}}, {"A", "B", "C"}), lookups, 2),
            (Lines{"1 1 6 - p", "2 2 6 -"}));
}

TEST(CombinedStep, PercentagesAverageExactlyAndRankHigherFirst) {
  // 200 / 3 has no finite decimal form, so the expected text also pins where the average is
  // rounded.
  const auto three =
      ranked(ranking({CombinedMethod::Percentages{}}, {"A", "B", "C"}),
             {lookup({{1, 1, nullptr, nullptr, "70"}}), lookup({{1, 1, nullptr, nullptr, "65"}}),
              lookup({{1, 1, nullptr, nullptr, "65"}})},
             1);
  EXPECT_EQ(three, (Lines{"1 1 66.666666666666666666666666667 - p"}));
  // Averages are 67.5, 70 and 0. Competitor 2 wins although ranked behind 1 in both classes, since
  // only the percentages count, and 0 percent is a value that still earns a rank.
  const auto two = ranked(ranking({CombinedMethod::Percentages{}}),
                          {lookup({{1, 1, nullptr, nullptr, "70"},
                                   {2, 2, nullptr, nullptr, "60"},
                                   {3, 1, nullptr, nullptr, "0"}}),
                           lookup({{1, 1, nullptr, nullptr, "65"},
                                   {2, 2, nullptr, nullptr, "80"},
                                   {3, 1, nullptr, nullptr, "0"}})},
                          3);
  EXPECT_EQ(two, (Lines{"2 1 70 - p", "1 2 67.5 -", "3 3 0 -"}));
}

TEST(CombinedStep, PercentagesTieByTheTieClassOrByTheFirstClass) {
  const std::vector<std::optional<CombinedClassLookup>> lookups{
      lookup({{1, 2, nullptr, nullptr, "60"}, {2, 1, nullptr, nullptr, "70"}}),
      lookup({{1, 1, nullptr, nullptr, "70"}, {2, 2, nullptr, nullptr, "60"}})};
  // Both average 65. With no tie class named, the first one, A, decides for 2; naming B turns the
  // order round. The lines show no tie break in either case.
  EXPECT_EQ(ranked(ranking({CombinedMethod::Percentages{}}), lookups, 2),
            (Lines{"2 1 65 - p", "1 2 65 -"}));
  EXPECT_EQ(ranked(ranking({CombinedMethod::Percentages{"B"}}), lookups, 2),
            (Lines{"1 1 65 - p", "2 2 65 -"}));
}

TEST(CombinedStep, PlacedCountIsThirtyPercentOfCompleteLinesAndSharedRanksAtTheLimit) {
  static const char* kFaults[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  for (const bool share : {false, true}) {
    // Ten complete lines, faults equal to the competitor number (with
    // `share`, 4 has the faults of 3); competitor 11 has no cell.
    std::vector<Cell> cells;
    for (std::uint32_t i = 0; i < 10; ++i) {
      cells.push_back({i + 1, i + 1, (share && i == 3) ? "3" : kFaults[i]});
    }
    // Competitor 11 must stay out of the count: 30 percent of 10 is exactly 3, while 11 lines
    // would give 3.3 and a fourth place.
    const auto lines = ranked(ranking(penalties(), {"A"}), {lookup(cells)}, 11);
    const Lines top(lines.begin(), lines.begin() + 5);
    // With the shared faults, 3 and 4 both hold rank 3 at the limit, so four lines are placed and
    // the next rank is 5.
    EXPECT_EQ(top, share ? (Lines{"1 1 1 - p", "2 2 2 - p", "3 3 3 - p", "4 3 3 - p", "5 5 5 -"})
                         : (Lines{"1 1 1 - p", "2 2 2 - p", "3 3 3 - p", "4 4 4 -", "5 5 5 -"}));
    EXPECT_EQ(lines.back(), "11 - - -");
  }
}

}  // namespace
}  // namespace corvano::show
