// The overall view of a class made of phases. The parent class's ranking
// gives the lines and totals; each phase class is ranked on its own for the
// cells, so a cell shows what the phase adds to the total (a dressage
// percentage as its penalties, 100 less the percentage), the phase's rank
// and its result as the phase shows it.

#include "corvano/views/overall_view.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/ranking.hpp"
#include "corvano/show/result_fields.hpp"
#include "corvano/show/view_orders.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/ranking_view.hpp"
#include "corvano/views/small_views.hpp"

namespace corvano::views {

using base::Decimal;
using show::ShowState;

namespace {

// One phase class with its ranking's entry rows by entry id.
struct RankedPhase {
  const show::Class* cls = nullptr;  // none when the show no longer holds it
  show::RankedClass ranked;
  std::map<std::uint64_t, const show::RankedRow*> rows;
  // What an out competitor counts in the total (full driving event).
  std::optional<Decimal> substitute;
  std::optional<std::string> error;  // why the phase cannot be ranked
  show::ValueScales scales;          // how the phase writes its values
};

std::optional<std::uint64_t> entry_of_row(const show::RankedRow& row) {
  if (row.team) return std::nullopt;
  return show::entry_id_of_text(row.id);
}

// The phase's own result as its ranking and print write it: a dressage's
// percentage, else its time (a marathon's and a cross's in minutes and
// seconds).
std::string phase_text(const RankedPhase& phase, const show::RankedRow& row) {
  if (phase.cls->phase && phase.cls->phase->kind == show::PhaseKind::Dressage) {
    return row.percentage ? show::two_decimals_text(row.percentage) + " %" : "";
  }
  return show::time_text(row.time, phase.scales);
}

OverallCell ranked_cell(const ShowState& state, const RankedPhase& phase, bool by_rank,
                        const std::optional<Decimal>& substitute, const show::RankedRow& row,
                        std::uint64_t entry) {
  OverallCell cell;
  const auto jury = state.jury_penalties.find(show::ResultKey{phase.cls->id, entry});
  if (jury != state.jury_penalties.end()) cell.jury = jury->second;
  const auto with_jury = [&cell](const Decimal& value) {
    return cell.jury ? value + *cell.jury : value;
  };
  if (!row.rank) {
    cell.out = true;
    const auto out = show::phase_out_reason(state, *phase.cls, entry, true);
    if (out && out->name) cell.reason = std::string(*out->name);
    cell.value = substitute;
    return cell;
  }
  const std::optional<show::PhaseKind> kind =
      phase.cls->phase ? std::optional(phase.cls->phase->kind) : std::nullopt;
  cell.rank = row.rank;
  if (by_rank || show::class_phase_kinds(state, *phase.cls)) {
    cell.value = Decimal(static_cast<std::int64_t>(*row.rank));
  } else if (kind == show::PhaseKind::Dressage && row.percentage) {
    cell.value = with_jury(base::round_half_away(Decimal(100) - *row.percentage, 2));
  } else if (row.faults) {
    cell.value = with_jury(*row.faults);
  }
  cell.text = phase_text(phase, row);
  return cell;
}

// `by_rank`: the parent adds its phases by their ranks, so a phase counts
// its rank whatever its own setting.
OverallCell phase_cell(const ShowState& state, const RankedPhase& phase, bool by_rank,
                       std::uint64_t entry) {
  const auto row = phase.rows.find(entry);
  if (row == phase.rows.end()) {
    // A final phase without a value of the competitor puts it out of the
    // class, as the class's ranking counts it: not started there.
    OverallCell cell;
    if (const auto out = show::phase_out_reason(state, *phase.cls, entry, false)) {
      cell.out = true;
      if (out->name) cell.reason = std::string(*out->name);
    }
    return cell;
  }
  return ranked_cell(state, phase, by_rank, phase.substitute, *row->second, entry);
}

// The line of a team: its name and start number, its members' names, and in
// each phase that ranks it by teams the team's rank, penalties and time.
OverallLine team_line(const ShowState& state, const std::vector<RankedPhase>& phases,
                      const show::RankedRow& row) {
  OverallLine line;
  line.team = true;
  line.rank = row.rank;
  line.placed = row.placed;
  line.total = row.faults;
  line.out = !row.rank;
  line.rider = row.id;
  if (const auto team = state.teams.find(row.id); team != state.teams.end()) {
    line.rider = team->second.name;
    line.start_number = team->second.start_number;
  }
  for (const RankedPhase& phase : phases) {
    OverallCell cell;
    if (phase.cls != nullptr) {
      const auto found = std::ranges::find_if(
          phase.ranked.rows, [&](const show::RankedRow& r) { return r.team && r.id == row.id; });
      if (found != phase.ranked.rows.end()) {
        cell.rank = found->rank;
        cell.out = !found->rank;
        if (found->rank) cell.value = found->faults;
        cell.text = phase_text(phase, *found);
      }
      if (line.horse.empty()) {
        for (const show::TeamMembers& members : show::collect_team_rows(state, phase.cls->id)) {
          if (members.team != row.id) continue;
          for (const show::Entry* member : members.members) {
            if (!line.horse.empty()) line.horse += " · ";
            line.horse += rider_display(state, *member).name;
          }
        }
      }
    }
    line.cells.push_back(std::move(cell));
  }
  return line;
}

// The start number of each entry in the phases' start lists, in phase and
// start order; a number met later wins.
std::map<std::uint64_t, std::uint32_t> phase_start_numbers(const ShowState& state,
                                                           const std::vector<RankedPhase>& phases) {
  std::map<std::uint64_t, std::uint32_t> numbers;
  for (const RankedPhase& phase : phases) {
    if (phase.cls == nullptr) continue;
    const auto list = state.start_lists.find(phase.cls->id);
    if (list == state.start_lists.end()) continue;
    std::vector<show::Start> starts = list->second;
    std::ranges::stable_sort(starts, show::compare_starts_by_order);
    for (const show::Start& start : starts) {
      if (start.start_number) numbers.insert_or_assign(start.entry, *start.start_number);
    }
  }
  return numbers;
}

RankedPhase rank_phase(const ShowState& state, const show::Class& parent, const std::string& id) {
  RankedPhase phase;
  const auto found = state.classes.find(id);
  if (found == state.classes.end()) return phase;
  phase.cls = &found->second;
  phase.scales = show::class_value_scales(state, found->second);
  try {
    phase.ranked = show::rank_class_results(state, id);
  } catch (const base::Failure& failure) {
    phase.error = failure.what();
    return phase;
  }
  for (const show::RankedRow& row : phase.ranked.rows) {
    if (const auto entry = entry_of_row(row)) phase.rows.emplace(*entry, &row);
  }
  phase.substitute = show::phase_substitute_value(state, parent, id, phase.ranked);
  return phase;
}

// Without an overall ranking: one row without rank or total per competitor
// of the phases that can be ranked, in entry order.
show::RankedClass unranked_rows(const std::vector<RankedPhase>& phases) {
  std::set<std::uint64_t> entries;
  for (const RankedPhase& phase : phases) {
    for (const auto& [entry, row] : phase.rows) entries.insert(entry);
  }
  show::RankedClass ranked;
  for (const std::uint64_t entry : entries) {
    show::RankedRow row;
    row.id = std::to_string(entry);
    ranked.rows.push_back(std::move(row));
  }
  return ranked;
}

OverallPhase phase_head(const ShowState& state, const show::Class& parent, const std::string& id,
                        const RankedPhase& phase) {
  OverallPhase head;
  head.id = id;
  if (phase.cls == nullptr) return head;
  head.scales = show::overall_cell_scales(state, parent, *phase.cls);
  if (phase.cls->phase) head.kind = show::phase_kind_name(phase.cls->phase->kind);
  head.date = phase.cls->date;
  head.results = build_class_row(state, *phase.cls).results;
  head.error = phase.error;
  return head;
}

}  // namespace

OverallView build_overall_view(const ShowState& state, std::string_view class_id) {
  const std::string id(class_id);
  const auto found = state.classes.find(id);
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::Class& cls = found->second;
  if (cls.phases.empty()) base::fail("class {} has no phases", cls.number);

  OverallView view;
  view.class_row = build_class_row(state, cls);
  std::vector<RankedPhase> phases;
  phases.reserve(cls.phases.size());
  for (const std::string& phase_id : cls.phases) {
    phases.push_back(rank_phase(state, cls, phase_id));
    view.phases.push_back(phase_head(state, cls, phase_id, phases.back()));
  }
  // A class that cannot be ranked keeps its phases and what they rank, and
  // says why.
  show::RankedClass ranked;
  try {
    ranked = show::rank_class_results(state, id);
  } catch (const base::Failure& failure) {
    view.ranking_error = failure.what();
    ranked = unranked_rows(phases);
  }
  const std::map<std::uint64_t, std::uint32_t> numbers = phase_start_numbers(state, phases);
  view.rank_points = show::class_phase_kinds(state, cls);
  view.scales = show::class_value_scales(state, cls);

  // A team driving class is ranked by its teams; their members are named in
  // their team's line.
  const bool by_teams = show::team_ranking_phase(state, cls).has_value();
  for (const show::RankedRow& row : ranked.rows) {
    if (row.team) {
      view.lines.push_back(team_line(state, phases, row));
      continue;
    }
    if (by_teams) continue;
    const std::optional<std::uint64_t> entry_id = entry_of_row(row);
    if (!entry_id) continue;
    const auto entry = state.entries.find(*entry_id);
    if (entry == state.entries.end()) continue;
    OverallLine line;
    line.entry = *entry_id;
    line.rank = row.rank;
    line.out = !row.rank && !view.ranking_error;
    line.placed = row.placed;
    line.total = row.faults;
    if (const auto number = numbers.find(*entry_id); number != numbers.end()) {
      line.start_number = number->second;
    }
    RiderDisplay rider = rider_display(state, entry->second);
    line.rider = std::move(rider.name);
    line.club = std::move(rider.club);
    line.horse = horse_name(state, entry->second);
    for (const RankedPhase& phase : phases) {
      line.cells.push_back(phase.cls == nullptr
                               ? OverallCell{}
                               : phase_cell(state, phase, view.rank_points, *entry_id));
    }
    if (line.out) {
      const auto reasoned = std::ranges::find_if(
          line.cells, [](const OverallCell& cell) { return cell.reason.has_value(); });
      if (reasoned != line.cells.end()) line.reason = reasoned->reason;
    }
    view.lines.push_back(std::move(line));
  }
  // The count above the lines is of the lines placed: a class whose starters
  // have no result yet has none placed, and two lines tied at the last
  // placed rank are both counted.
  view.placed_count = show::placed_line_count(view.lines);
  return view;
}

}  // namespace corvano::views

using namespace corvano::views;
using namespace corvano::base::json;

CORVANO_JSON_DEFINE(corvano::views::OverallPhase) {
  static const Record<OverallPhase> form(
      "struct OverallPhase",
      {field("id", &OverallPhase::id), field("kind", &OverallPhase::kind),
       field("date", &OverallPhase::date), field("results", &OverallPhase::results),
       field("error", &OverallPhase::error), field("scales", &OverallPhase::scales)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::OverallCell) {
  static const Record<OverallCell> form(
      "struct OverallCell", {field("value", &OverallCell::value), field("rank", &OverallCell::rank),
                             field("out", &OverallCell::out), field("reason", &OverallCell::reason),
                             field("text", &OverallCell::text), field("jury", &OverallCell::jury)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::OverallLine) {
  static const Record<OverallLine> form(
      "struct OverallLine",
      {field("entry", &OverallLine::entry), field("team", &OverallLine::team),
       field("rank", &OverallLine::rank), field("placed", &OverallLine::placed),
       field("start_number", &OverallLine::start_number), field("rider", &OverallLine::rider),
       field("horse", &OverallLine::horse), field("club", &OverallLine::club),
       field("cells", &OverallLine::cells), field("total", &OverallLine::total),
       field("out", &OverallLine::out), field("reason", &OverallLine::reason)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::OverallView) {
  static const Record<OverallView> form(
      "struct OverallView",
      {field("class", &OverallView::class_row), field("phases", &OverallView::phases),
       field("lines", &OverallView::lines), field("rank_points", &OverallView::rank_points),
       field("placed_count", &OverallView::placed_count), field("scales", &OverallView::scales),
       field("ranking_error", &OverallView::ranking_error)});
  return form;
}
