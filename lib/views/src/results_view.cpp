// The result table of a field-scored class (jumping, cross, the driving
// phases): the fields its scoring table shows, and a line per stored start
// with the stored values, the state of the competitor, the value carried
// from the qualifier and its place in the class ranking, or the first-round
// fields it lacks for one. A class that cannot be ranked still lists its
// starts, with the ranking's error.

#include <algorithm>

#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/judging_views.hpp"
#include "corvano/views/start_list_view.hpp"
#include "judging_parts.hpp"

namespace corvano::views {

namespace {

using show::ShowState;

// The class's starts by order, then start number with the unnumbered last;
// equal keys keep their stored order.
std::vector<show::Start> ordered_starts(const ShowState& state, const std::string& class_id) {
  const auto list = state.start_lists.find(class_id);
  if (list == state.start_lists.end()) return {};
  std::vector<show::Start> starts = list->second;
  std::ranges::stable_sort(starts, {}, [](const show::Start& start) {
    return std::make_tuple(start.order, !start.start_number.has_value(),
                           start.start_number.value_or(0));
  });
  return starts;
}

std::optional<std::string> qualifier_number(const ShowState& state, const show::Class& cls) {
  if (!cls.options.qualifier) return std::nullopt;
  const auto found = state.classes.find(*cls.options.qualifier);
  if (found == state.classes.end()) return std::nullopt;
  return found->second.number;
}

}  // namespace

ResultsView build_results_view(const ShowState& state, std::string_view class_id) {
  const show::Class& cls = detail::judged_class(state, class_id);
  ResultsView view;
  view.class_row = build_class_row(state, cls);
  view.fields = show::visible_result_fields(state, cls);
  view.two_phase = show::table_is_two_phase(state, cls);
  view.scales = show::class_value_scales(state, cls);
  view.uncounted = show::uncounted_result_fields(cls);
  view.points = view.scales.counts == "points";
  view.reasons = class_reason_views(state, cls);
  view.qualifier = qualifier_number(state, cls);
  const detail::ClassRanking ranking = detail::rank_for_view(state, cls.id);
  view.ranking_error = ranking.error;
  view.faults_in_seconds = cls.phase && cls.phase->kind == show::PhaseKind::Cones &&
                           show::class_cones_kind(state, cls) == show::ConesKind::b;
  view.timekeeper_file = show::results_by_scoring_table(cls);
  const std::map<std::uint64_t, CarriedValue> carried = collect_class_start_rows(state, cls.id);
  const std::vector<std::string> first_round = show::first_round_fields(state, cls);

  std::uint32_t position = 0;
  for (const show::Start& start : ordered_starts(state, cls.id)) {
    ++position;
    const auto entry = state.entries.find(start.entry);
    if (entry == state.entries.end()) continue;
    ResultLine line;
    line.entry = start.entry;
    line.position = position;
    line.start_number = start.start_number;
    line.rider = rider_display(state, entry->second).name;
    line.horse = horse_name(state, entry->second);
    line.not_starting = entry->second.status == show::EntryStatus::NotStarting;
    line.hors_concours = entry->second.hors_concours;
    const auto result = state.results.find(show::ResultKey{cls.id, start.entry});
    if (result != state.results.end()) {
      line.has_result = true;
      line.values = result->second.values;
      line.out = result->second.out;
      const auto out = show::entry_out_reason(state, cls, entry->second, &result->second, line.out);
      line.over_maximum = out && out->by_values;
    }
    if (const show::RankedRow* row = ranking.entry_row(start.entry)) {
      line.rank = row->rank;
      line.manual_rank = row->manual;
      line.placed = row->placed;
      line.faults = row->faults;
      line.time = row->time;
    } else if (line.has_result && !line.out && ranking.ranked) {
      // Not ranked though ridden: an empty field of the first round counts as not entered.
      for (const std::string& field : first_round) {
        if (!line.values.contains(field)) line.missing.push_back(field);
      }
    }
    if (const auto from = carried.find(start.entry); from != carried.end()) {
      line.carried = from->second.carried;
    }
    view.lines.push_back(std::move(line));
  }
  view.placed_count = show::placed_line_count(view.lines);
  return view;
}

}  // namespace corvano::views
