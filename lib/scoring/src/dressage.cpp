/*
 * Turns judges' marks into a percentage per competitor, and those percentages into places. Marks
 * are weighted per sheet, reduced by the sheet's penalties and summed over the judges; the
 * eventing and team variants run that same computation first and may then replace its percentage
 * with a mean of judge percentages. A result carries a percentage rounded to two places and a
 * separate ranking percentage, and the ranking orders by the latter. The ranking works on finished
 * totals, so these have to be computed before it is called.
 */
#include "corvano/scoring/dressage.hpp"

#include <algorithm>
#include <ranges>
#include <utility>

#include "percent.hpp"

namespace corvano::scoring {

using base::round_half_away;
using base::trim_trailing_zeros;

namespace {

// Puts a backslash before quotes and backslashes and copies other bytes, line breaks included,
// unchanged.
std::string debug_quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const Decimal& hundred() {
  static const Decimal value(100);
  return value;
}

// A sheet's weighted marks and, for tests with parts, the judge's parts.
struct SheetResult {
  Decimal total;
  // Absent for standard tests and for sheets with a written total, since neither gives points per
  // part.
  std::optional<JudgeParts> parts;
};

// The total has the sheet's penalties taken off, while the parts come from the weighted marks
// alone, so the two part points need not add up to the total.
SheetResult sheet_result(const DressageProgramme& programme, const std::string& judge,
                         const DressageSheet& sheet, const Decimal& max_a, const Decimal& max_b) {
  SheetResult result{sheet_total(programme, judge, sheet), std::nullopt};
  if (programme.kind == DressageKind::standard || sheet.total) return result;
  const SheetPoints points = sheet_points(programme.movements, judge, sheet);
  JudgeParts parts;
  if (programme.kind == DressageKind::freestyle) {
    // Freestyle points are halved before rounding; the caller passes part maxima that are halved
    // too, which keeps the percentages on the full scale.
    parts.points_a = round_half_away(points.points_a / Decimal(2), 1);
    parts.points_b = round_half_away(points.points_b / Decimal(2), 1);
  } else {
    parts.points_a = round_half_away(points.points_a, 1);
    parts.points_b = round_half_away(points.points_b, 1);
  }
  parts.part_a = percent_of(parts.points_a, max_a);
  parts.part_b = percent_of(parts.points_b, max_b);
  result.parts = parts;
  return result;
}

// Gives 0 when no movement belongs to the part; `percent_of` then leaves that part's percentage
// absent.
Decimal part_maximum(const std::vector<DressageMovement>& movements, MovementPart part) {
  Decimal maximum;
  for (const auto& movement : movements) {
    if (movement.part == part) maximum += movement_maximum(movement);
  }
  return maximum;
}

// Per tie-break movement, the sum of the judges' marks for it.
std::vector<Decimal> collect_tie_break_marks(const DressageProgramme& programme,
                                             const DressageCompetitor& competitor) {
  // One entry per listed movement, 0 when no judge marked it, so the same position means the same
  // movement for all competitors of a programme. Only judges named in the programme are read.
  // Marks of 7.5 and 8 for one movement give 15.5, without its coefficient.
  std::vector<Decimal> marks;
  if (!programme.tie_break_movements) return marks;
  for (const auto& number : *programme.tie_break_movements) {
    Decimal sum;
    for (const auto& judge : programme.judge_ids) {
      const auto sheet = competitor.sheets.find(judge);
      if (sheet == competitor.sheets.end()) continue;
      const auto mark = sheet->second.marks.find(number);
      if (mark != sheet->second.marks.end()) sum += mark->second;
    }
    marks.push_back(trim_trailing_zeros(sum));
  }
  return marks;
}

std::map<std::string, Decimal> collect_judge_percentages(
    const std::map<std::string, Decimal>& judges, const Decimal& max_points) {
  std::map<std::string, Decimal> percentages;
  for (const auto& [judge, total] : judges) {
    // With a maximum of zero there is no percentage and the judge gets no entry.
    if (auto percentage = percent_of(total, max_points)) percentages.emplace(judge, *percentage);
  }
  return percentages;
}

bool letter_in(const std::string& letter, std::initializer_list<const char*> letters) {
  return std::any_of(letters.begin(), letters.end(),
                     [&](const char* candidate) { return letter == candidate; });
}

// Higher ranking percentage first, then higher tie value; an absent value
// after every present one.
bool compare_dressage_rows(const DressageTotals& a, const DressageTotals& b) {
  // Descending, an absent value after every present one.
  if (const auto order = compare_optional(a.ranking_percentage, b.ranking_percentage); order != 0) {
    // `compare_optional` puts an absent value below present ones, so turning the order round gives
    // both the descending order and the absent values last.
    return order > 0;
  }
  return compare_optional(a.tie_value, b.tie_value) > 0;
}

// Higher tie-break marks first; the longer list first when one is a prefix
// of the other.
bool compare_tie_marks(const DressageTotals& a, const DressageTotals& b) {
  return compare_decimal_lists(a.tie_break_marks, b.tie_break_marks) > 0;
}

}  // namespace

// The base class is initialised before the members, so the message is built from `judge` and
// `movement` while they still hold their text; the moves come afterwards.
DressageError::DressageError(Kind kind, std::string judge, std::string movement)
    : base::Failure(kind == Kind::NoJudges ? std::string("NoJudges")
                                           : "UnknownMovement { judge: " + debug_quoted(judge) +
                                                 ", movement: " + debug_quoted(movement) + " }"),
      kind_(kind),
      judge_(std::move(judge)),
      movement_(std::move(movement)) {}

DressageError DressageError::unknown_movement(std::string judge, std::string movement) {
  return DressageError(Kind::UnknownMovement, std::move(judge), std::move(movement));
}

DressageError DressageError::no_judges() {
  return DressageError(Kind::NoJudges, {}, {});
}

// Ten is the highest mark, so a movement with coefficient 2 can bring 20 points.
Decimal movement_maximum(const DressageMovement& movement) {
  return Decimal(10) * movement.coefficient;
}

// A written total replaces the marks entirely: they are not looked up, so an unknown movement
// number does not throw, and both parts stay 0. Otherwise a mark of 7.5 with coefficient 2 adds 15
// to the total, and to part A or B when the movement belongs to one.
SheetPoints sheet_points(const std::vector<DressageMovement>& movements, const std::string& judge,
                         const DressageSheet& sheet) {
  if (sheet.total) return {*sheet.total, Decimal(), Decimal()};
  SheetPoints points;
  for (const auto& [number, mark] : sheet.marks) {
    // When two movements share a number, the later one counts.
    const auto movement =
        std::find_if(movements.rbegin(), movements.rend(),
                     [&](const DressageMovement& m) { return m.number == number; });
    if (movement == movements.rend()) throw DressageError::unknown_movement(judge, number);
    const Decimal weighted = mark * movement->coefficient;
    points.total += weighted;
    if (movement->part == MovementPart::A) points.points_a += weighted;
    if (movement->part == MovementPart::B) points.points_b += weighted;
  }
  return points;
}

// The order of steps affects the result: the percent penalty is taken from the full total, then
// the points are deducted, then freestyle is halved. A freestyle sheet with 200 weighted points, 2
// percent and 1 point of penalties gives 200 - 4 = 196, then 195, then 97.5.
Decimal sheet_total(const DressageProgramme& programme, const std::string& judge,
                    const DressageSheet& sheet) {
  Decimal total = sheet_points(programme.movements, judge, sheet).total;
  const Decimal percent = sheet_penalty_sum(sheet, PenaltyKind::percent);
  const Decimal points = sheet_penalty_sum(sheet, PenaltyKind::points);
  if (!percent.is_zero()) total = total - round_half_away(total * percent / hundred(), 1);
  Decimal result = round_half_away(total - points, 2);
  // Halving follows the rounding, so the result can have a third decimal: 195.25 becomes 97.625. A
  // written total is not halved.
  if (programme.kind == DressageKind::freestyle && !sheet.total) result = result / Decimal(2);
  return result;
}

std::optional<Decimal> percent_of(const Decimal& x, const Decimal& y) {
  if (y.is_zero()) return std::nullopt;
  return round_half_away(x / y * hundred(), 2);
}

// Hands the quotient to `ranking_form` without first rounding it to two places as `percent_of`
// does.
std::optional<Decimal> ranking_percent_of(const Decimal& x, const Decimal& y) {
  if (y.is_zero()) return std::nullopt;
  return ranking_form(x / y * hundred());
}

// Divides without a zero check, so `max_points` must not be zero; the eventing totals return early
// in that case.
Decimal judge_percent(const Decimal& total, const Decimal& max_points) {
  return round_half_away(total / max_points * hundred(), 2);
}

// A judge without a total counts as 0 percent, as does a maximum of zero.
Decimal team_judge_percent(const std::map<std::string, Decimal>& totals, const Decimal& maximum,
                           const std::string& judge) {
  if (maximum.is_zero()) return Decimal();
  const auto found = totals.find(judge);
  const Decimal total = found == totals.end() ? Decimal() : found->second;
  return round_half_away(total / maximum * hundred(), 2);
}

DressageTotals dressage_sheet_totals(const DressageProgramme& programme, std::uint32_t judge_count,
                                     const DressageCompetitor& competitor) {
  // Also protects the division by `judge_count` in the eventing totals, which call this function
  // first.
  if (judge_count == 0) throw DressageError::no_judges();
  const Decimal judges(judge_count);
  const DressageKind kind = programme.kind;

  DressageTotals totals;
  totals.id = competitor.id;
  totals.name = competitor.name;
  totals.out = competitor.out;
  // For the children kind one sheet stands for all judges, so the maximum is not multiplied by
  // their number.
  totals.total_max_points =
      kind == DressageKind::children ? programme.max_points : programme.max_points * judges;

  Decimal max_a = part_maximum(programme.movements, MovementPart::A);
  Decimal max_b = part_maximum(programme.movements, MovementPart::B);
  if (kind == DressageKind::freestyle) {
    max_a = max_a / Decimal(2);
    max_b = max_b / Decimal(2);
  }

  for (const auto& [judge, sheet] : competitor.sheets) {
    SheetResult result = sheet_result(programme, judge, sheet, max_a, max_b);
    totals.judges[judge] = result.total;
    if (result.parts) totals.judge_details[judge] = *result.parts;
  }

  // An out competitor, or one without sheets, keeps its percentages absent; the ranking uses that
  // to leave out rows without a result.
  if (!totals.judges.empty() && !competitor.out) {
    if (kind == DressageKind::children) {
      // The first sheet in judge order counts for every judge.
      const auto& [first_judge, first_total] = *totals.judges.begin();
      const Decimal total = first_total;
      const auto first_parts = totals.judge_details.find(first_judge);
      std::optional<JudgeParts> parts;
      if (first_parts != totals.judge_details.end()) parts = first_parts->second;
      for (auto& [judge, value] : totals.judges) value = total;
      // A first sheet with a written total has no parts to copy: the parts of
      // the other sheets stay as they are.
      if (parts) {
        for (auto& [judge, value] : totals.judge_details) value = *parts;
      }
      totals.percentage = percent_of(total, totals.total_max_points);
      totals.ranking_percentage = ranking_percent_of(total, totals.total_max_points);
      if (parts) {
        totals.part_a = parts->part_a;
        totals.part_b = parts->part_b;
      }
    } else {
      Decimal sum;
      for (const auto& [judge, total] : totals.judges) sum += total;
      totals.percentage = percent_of(sum, totals.total_max_points);
      totals.ranking_percentage = ranking_percent_of(sum, totals.total_max_points);
      // Sheets with a written total have no parts. Unless each sheet has them, the sums would miss
      // points, so the parts and the tie value stay absent.
      if (kind == DressageKind::freestyle && totals.judge_details.size() == totals.judges.size()) {
        Decimal points_a;
        Decimal points_b;
        for (const auto& [judge, parts] : totals.judge_details) {
          points_a += parts.points_a;
          points_b += parts.points_b;
        }
        // The maximum covers all judges of the class, so a sheet not entered lowers the part
        // percentage.
        totals.part_a = percent_of(points_a, max_a * judges);
        totals.part_b = percent_of(points_b, max_b * judges);
        totals.tie_value = totals.part_b;
      }
    }
  }

  // Comes after the children branch has overwritten the judges' totals, so there each judge shows
  // the first sheet's percentage.
  totals.judge_percentages = collect_judge_percentages(totals.judges, programme.max_points);
  totals.tie_break_marks = collect_tie_break_marks(programme, competitor);
  return totals;
}

DressageTotals dressage_eventing_sheet_totals(const DressageProgramme& programme,
                                              std::uint32_t judge_count,
                                              const DressageCompetitor& competitor) {
  DressageTotals totals = dressage_sheet_totals(programme, judge_count, competitor);
  if (programme.kind != DressageKind::standard || !totals.percentage ||
      programme.max_points.is_zero()) {
    return totals;
  }
  // Each judge's percentage is rounded before the mean is taken, which can differ from the
  // percentage of the sum. With a maximum of 300, totals of 200 and 201 give 66.67 and 67.00, mean
  // 66.835, so 66.84; the sum 401 of 600 would give 66.83.
  Decimal sum;
  for (const auto& [judge, total] : totals.judges)
    sum += judge_percent(total, programme.max_points);
  // The mean over the judges of the class, also when fewer sheets were entered.
  const Decimal mean = sum / Decimal(judge_count);
  totals.percentage = round_half_away(mean, 2);
  totals.ranking_percentage = ranking_form(mean);
  return totals;
}

DressageTotals dressage_team_sheet_totals(const DressageProgramme& programme,
                                          const DressageCompetitor& team,
                                          const std::vector<JudgePosition>& judges, TeamMode mode) {
  DressageTotals totals =
      dressage_sheet_totals(programme, static_cast<std::uint32_t>(judges.size()), team);
  // Without a percentage the team is out, has no sheets or has a maximum of zero, and the plain
  // totals stand.
  if (mode == TeamMode::none || !totals.percentage) return totals;

  Decimal maximum;
  if (programme.kind == DressageKind::freestyle) {
    maximum = programme.max_points;
  } else {
    for (const auto& movement : programme.movements) maximum += movement_maximum(movement);
  }

  Decimal sum_one;  // judges at H, C and M
  Decimal sum_two;  // judges at E and B
  std::int64_t count_one = 0;
  std::int64_t count_two = 0;
  std::map<std::string, Decimal> percentages;
  for (const auto& judge : judges) {
    const Decimal percentage = team_judge_percent(totals.judges, maximum, judge.id);
    if (letter_in(judge.letter, {"H", "C", "M"})) {
      sum_one += percentage;
      ++count_one;
    } else if (letter_in(judge.letter, {"E", "B"})) {
      sum_two += percentage;
      ++count_two;
    }
    // A judge without a sheet still counts as 0 in its group above, but gets no entry among the
    // percentages shown. Judges at other letters get an entry and enter neither group.
    if (totals.judges.contains(judge.id)) percentages[judge.id] = percentage;
  }

  Decimal mean;
  if (mode == TeamMode::three_two) {
    // Fixed divisors, whatever the number of judges in each group.
    mean = sum_one / Decimal(6) + sum_two / Decimal(4);
  } else {
    // Each group weighs half, however many judges it has. The lower bound of 1 avoids dividing by
    // zero for an empty group, which then adds 0.
    mean = (sum_one / Decimal(std::max<std::int64_t>(count_one, 1)) +
            sum_two / Decimal(std::max<std::int64_t>(count_two, 1))) /
           Decimal(2);
  }
  totals.percentage = round_half_away(mean, 2);
  totals.ranking_percentage = ranking_form(mean);
  totals.judge_percentages = std::move(percentages);
  // Replaces a freestyle part B tie value, so teams level on the ranking percentage are separated
  // by the judges at E and B.
  totals.tie_value = sum_two;
  return totals;
}

// Places come from ranking percentage and tie value, then tie-break marks may split a shared
// place, and names order what is still shared. The rows are referred to by pointer, so `rows` must
// not change meanwhile.
std::vector<RankedId> dressage_ranking_pipeline(const std::vector<DressageTotals>& rows) {
  struct Ranked {
    const DressageTotals* row;
    Place place;
  };

  std::vector<const DressageTotals*> candidates;
  for (const auto& row : rows) {
    if (!row.out && row.percentage) candidates.push_back(&row);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const DressageTotals* a, const DressageTotals* b) {
                     return compare_dressage_rows(*a, *b);
                   });
  const std::vector<Place> places =
      assign_shared_ranks(candidates, [](const DressageTotals* a, const DressageTotals* b) {
        // Tests the same two keys as the sort; only neighbours are compared, so equal rows have to
        // stand side by side.
        return compare_optional(a->ranking_percentage, b->ranking_percentage) == 0 &&
               compare_optional(a->tie_value, b->tie_value) == 0;
      });
  std::vector<Ranked> ranked;
  ranked.reserve(candidates.size());
  for (std::size_t i = 0; i < candidates.size(); ++i) ranked.push_back({candidates[i], places[i]});

  // Ties among the first three places: the tie-break marks decide within the
  // run, when any row of it has them.
  for (auto first = ranked.begin(); first != ranked.end();) {
    // The end of the run is found before its places are rewritten, and the loop goes on from
    // there, so newly split places are not taken for runs of their own.
    auto last =
        std::find_if(first, ranked.end(), [&](const Ranked& r) { return r.place != first->place; });
    const bool has_marks =
        std::any_of(first, last, [](const Ranked& r) { return !r.row->tie_break_marks.empty(); });
    if (last - first > 1 && first->place <= 3 && has_marks) {
      std::stable_sort(first, last, [](const Ranked& a, const Ranked& b) {
        return compare_tie_marks(*a.row, *b.row);
      });
      const Place base = first->place - 1;
      const std::vector<Place> sub_places = assign_shared_ranks(
          std::ranges::subrange(first, last), [](const Ranked& a, const Ranked& b) {
            return compare_decimal_lists(a.row->tie_break_marks, b.row->tie_break_marks) == 0;
          });
      // Places within the run are shifted to where it starts. Three rows sharing place 2, the last
      // two with equal marks, get sub-places 1, 2, 2 and end as 2, 3, 3. The next run started at 5
      // and keeps its place.
      for (std::size_t i = 0; i < sub_places.size(); ++i) first[i].place = base + sub_places[i];
    }
    first = last;
  }

  // Has to follow the tie-break step, because it reorders only rows whose final places are equal.
  sort_ties_by_name(
      ranked.begin(), ranked.end(), [](const Ranked& r) { return r.place; },
      [](const Ranked& r) -> const std::string& { return r.row->name; });

  std::vector<RankedId> result;
  result.reserve(rows.size());
  for (const auto& r : ranked) result.push_back({r.row->id, r.place});
  // Out rows follow in input order. Rows that are neither out nor have a percentage are dropped,
  // so the result can be shorter than `rows`.
  for (const auto& row : rows) {
    if (row.out) result.push_back({row.id, std::nullopt});
  }
  return result;
}

}  // namespace corvano::scoring
