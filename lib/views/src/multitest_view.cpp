// The marks of a multitest phase: the programme's items with their
// coefficients, and per starter each judge's marks, the judge's total when
// the sheet has a mark for every item, and the competitor's place in the
// class ranking. A class that cannot be ranked never fails the view.

#include "corvano/base/decimal.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/scoring/multitest.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/views/judging_views.hpp"
#include "judging_parts.hpp"

namespace corvano::views {

namespace {

using base::Decimal;
using show::ShowState;

}  // namespace

std::optional<std::vector<std::pair<Decimal, Decimal>>> build_multitest_line(
    const show::JudgeSheet& sheet, const std::vector<Decimal>& coefficients) {
  std::vector<std::pair<Decimal, Decimal>> pairs;
  for (std::size_t item = 0; item < coefficients.size(); ++item) {
    const auto mark = sheet.marks.find(std::to_string(item + 1));
    if (mark == sheet.marks.end()) return std::nullopt;
    pairs.emplace_back(mark->second, coefficients[item]);
  }
  return pairs;
}

MultitestView build_multitest_view(const ShowState& state, std::string_view class_id) {
  const show::Class& cls = detail::judged_class(state, class_id);
  if (!cls.phase || cls.phase->kind != show::PhaseKind::Multitest) {
    base::fail("class {} is not a multitest", cls.number);
  }
  MultitestView view;
  view.class_row = build_class_row(state, cls);
  view.programme = show::class_multitest_programme(cls);
  const std::vector<Decimal> coefficients = scoring::multitest_coefficients(view.programme);
  for (std::size_t item = 0; item < coefficients.size(); ++item) {
    view.items.push_back(MultitestItem{std::to_string(item + 1), coefficients[item]});
  }
  view.judges = detail::class_judge_views(state, cls.id);
  view.reasons = class_reason_views(state, cls);
  view.scales = show::class_value_scales(state, cls);
  const detail::ClassRanking ranking = detail::rank_for_view(state, cls.id);

  for (const StartLineStarter& starter : detail::class_starters(state, cls.id)) {
    MultitestLine line;
    line.entry = starter.entry;
    line.position = starter.position;
    line.start_number = starter.start_number;
    line.rider = starter.rider;
    line.horse = starter.horse;
    line.not_starting = starter.not_starting;
    line.out = show::entry_is_done_in_class(state, cls.id, starter.entry);
    for (const JudgeView& judge : view.judges) {
      const auto sheet = state.sheets.find(show::SheetKey{cls.id, starter.entry, judge.assignment});
      if (sheet == state.sheets.end()) continue;
      line.marks.emplace(judge.assignment, sheet->second.marks);
      // Totals are written without trailing zeros, so that equal points
      // read alike whatever scale the marks gave them (155.0 and 155).
      if (const auto total =
              scoring::complete_sheet_multitest_total(sheet->second.marks, coefficients)) {
        line.totals.emplace(judge.assignment, base::trim_trailing_zeros(*total));
      }
    }
    line.has_result =
        !line.marks.empty() || state.results.contains(show::ResultKey{cls.id, starter.entry});
    if (const show::RankedRow* row = ranking.entry_row(starter.entry)) {
      if (row->faults) line.total = base::trim_trailing_zeros(*row->faults);
      line.rank = row->rank;
      line.placed = row->placed;
    }
    view.lines.push_back(std::move(line));
  }
  return view;
}

}  // namespace corvano::views
