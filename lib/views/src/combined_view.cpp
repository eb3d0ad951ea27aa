// The view of one combined ranking: its row, its computed lines with the
// names of each competitor and a cell per class, and its sending state.

#include "corvano/views/combined_view.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/ranking_view.hpp"

namespace corvano::views {

using base::Decimal;
using show::ShowState;

namespace {

// The power is built by repeated multiplication in 128-bit integers. An exponent of 0 leaves 1,
// and 10^38 is the largest power that an unsigned 128-bit integer holds, so the exponent must stay
// at or below 38.
base::uint128 power_of_ten(std::uint32_t exponent) {
  base::uint128 power = 1;
  for (std::uint32_t i = 0; i < exponent; ++i) power *= 10;
  return power;
}

// The name of the reason a competitor is not ranked in a class: an entry's by
// the class's rules, a team's as stored with its result.
std::optional<std::string> out_name(const ShowState& state, const std::string& class_id,
                                    const show::CombinedClassResult& result) {
  // An entry's reason is worked out from the class's rules at the time of the call. No reason, or
  // a reason without a name, leaves the cell without a text.
  if (!result.team) {
    const auto out = show::entry_out_reason(state, class_id, result.entry);
    if (!out || !out->name) return std::nullopt;
    return std::string(*out->name);
  }
  // A team's result is stored under the class and the team together. When that record is gone the
  // cell stays unranked and simply names no reason.
  const auto found = state.team_results.find(show::TeamResultKey{class_id, *result.team});
  if (found == state.team_results.end()) return std::nullopt;
  return reason_name(state, found->second.out);
}

CombinedCell combined_cell(const ShowState& state, const std::string& class_id,
                           const std::optional<show::CombinedClassResult>& result) {
  // A cell tells two cases apart: `missing` means the competitor has no result in the class at
  // all, while a result without a rank keeps its figures and may carry the reason in `out`.
  CombinedCell cell;
  if (!result) {
    cell.missing = true;
    return cell;
  }
  cell.rank = result->rank;
  cell.faults = result->faults;
  cell.time = result->time;
  cell.percentage = result->percentage;
  // The reason is looked up only for a result without a rank, so a ranked cell has `out` unset.
  if (!result->rank) cell.out = out_name(state, class_id, *result);
  return cell;
}

bool by_percentages(const show::CombinedRanking& ranking) {
  return std::holds_alternative<show::CombinedMethod::Percentages>(ranking.method.value);
}

// A class of the ranking changed after the sending (equal millis do not
// count).
bool changed_since(const ShowState& state, const show::CombinedRanking& ranking,
                   std::uint64_t sent) {
  // A class without a recorded change counts as unchanged. With a sending at 5000, a change at
  // 5000 gives false and one at 5001 gives true; a single such class is enough.
  return std::ranges::any_of(ranking.classes, [&](const std::string& class_id) {
    const auto changed = state.class_changed_at.find(class_id);
    return changed != state.class_changed_at.end() && changed->second > sent;
  });
}

}  // namespace

// Rounds on the coefficient alone and passes the sign on, so negative values round like positive
// ones. With 3 places, 71.2345 has the coefficient 712345 and the divisor 10: kept is 71234, rest
// is 5, exactly half, and the even 71234 stays, giving 71.234. For 71.2355 the odd 71235 goes up,
// giving 71.236.
Decimal round_half_even(const Decimal& value, std::uint32_t places) {
  // A value with few enough places is returned as it is, without added zeros. This also keeps the
  // subtraction below from wrapping, and it makes the divisor at least 10, so that half of it is
  // exact.
  if (value.scale() <= places) return value;
  const base::uint128 divisor = power_of_ten(value.scale() - places);
  base::uint128 kept = value.coefficient() / divisor;
  const base::uint128 rest = value.coefficient() % divisor;
  const base::uint128 half = divisor / 2;
  if (rest > half || (rest == half && kept % 2 == 1)) ++kept;
  return Decimal::from_parts(value.is_negative(), kept, places);
}

// Walks all entries of the show for each call and lists the riders in the order of that walk. A
// rider with two entries in the team is named twice, and no team gives an empty list.
std::vector<std::string> team_rider_names(const ShowState& state,
                                          const std::optional<std::string>& team) {
  std::vector<std::string> names;
  if (!team) return names;
  for (const auto& [id, entry] : state.entries) {
    if (entry.team == *team) names.push_back(rider_display(state, entry).name);
  }
  return names;
}

// Fills the same columns for both sorts of competitor: for a team, `rider` holds its label and
// `horse` the names of its riders; for a single competitor they hold the rider and the horse, with
// the club beside them.
CombinedLineView combined_line_view(const show::CombinedRankingLine& line, const ShowState& state,
                                    const show::CombinedRanking& ranking) {
  CombinedLineView view;
  if (const auto* team = std::get_if<show::CombinedTeam>(&line.competitor)) {
    view.rider = team->label;
    // The label does not say which entries belong to the team, so the team's key is taken from the
    // first cell that has one. Without such a cell `horse` stays empty.
    const auto first = std::ranges::find_if(
        line.cells, [](const auto& cell) { return cell.has_value() && cell->team.has_value(); });
    if (first != line.cells.end())
      view.horse = fmt::format("{}", fmt::join(team_rider_names(state, (*first)->team), ", "));
  } else {
    // The names of the first result whose entry the show holds.
    for (const auto& cell : line.cells) {
      if (!cell) continue;
      const auto entry = state.entries.find(cell->entry);
      // An entry no longer held is passed over and the next cell tried. If none is held, the names
      // stay empty but the line keeps its cells and its rank.
      if (entry == state.entries.end()) continue;
      RiderDisplay rider = rider_display(state, entry->second);
      view.rider = std::move(rider.name);
      view.club = std::move(rider.club);
      view.horse = horse_name(state, entry->second);
      break;
    }
  }
  // Cells and classes belong together by index. The shorter length bounds the loop, so neither
  // list is read past its end.
  const std::size_t cells = std::min(line.cells.size(), ranking.classes.size());
  for (std::size_t i = 0; i < cells; ++i) {
    view.cells.push_back(combined_cell(state, ranking.classes[i], line.cells[i]));
  }
  view.rank = line.rank;
  view.total = line.total;
  // Only the shown total is rounded. Rank and tie break were settled before, when the lines were
  // computed, so two totals can look equal here and still have different ranks.
  if (view.total && by_percentages(ranking)) view.total = round_half_even(*view.total, 3);
  view.tie_break = line.tie_break;
  view.placed = line.placed;
  return view;
}

// Puts the whole view together from the current state: the lines are ranked anew at each call and
// not read from a stored list. An unknown id ends in a failure and gives no empty view.
CombinedView build_combined_view(const ShowState& state, std::string_view id) {
  const std::string ranking_id(id);
  const auto found = state.combined.find(ranking_id);
  if (found == state.combined.end()) base::fail("unknown ranking {}", id);
  const show::CombinedRanking& ranking = found->second;
  const std::vector<show::CombinedRankingLine> lines = show::combined_ranking(state, ranking_id);

  CombinedView view;
  view.ranking = build_combined_row(state, ranking);
  for (const std::string& class_id : ranking.classes) {
    const auto cls = state.classes.find(class_id);
    // One entry is pushed for each class, default scales for a class the state does not hold, so
    // that the index in `scales` matches the index of the cells in every line.
    view.scales.push_back(cls == state.classes.end() ? show::ValueScales{}
                                                     : show::class_value_scales(state, cls->second));
  }
  for (const show::CombinedRankingLine& line : lines) {
    view.lines.push_back(combined_line_view(line, state, ranking));
  }
  // Uploads are keyed by what was sent, here the combined ranking with this id. When it was not
  // sent, `sent` and `changed` keep their defaults.
  const auto sent = state.uploads.find(show::Upload{show::Upload::Combined{ranking_id}});
  if (sent != state.uploads.end()) {
    view.sent = sent->second.millis;
    view.changed = changed_since(state, ranking, sent->second.millis);
  }
  return view;
}

}  // namespace corvano::views

using namespace corvano::views;
using namespace corvano::base::json;

// The strings are the keys of the JSON and are independent of the member names, so renaming a key
// changes what readers of the view get. The record is built on the first call and reused.
CORVANO_JSON_DEFINE(corvano::views::CombinedCell) {
  static const Record<CombinedCell> form(
      "struct CombinedCell",
      {field("missing", &CombinedCell::missing), field("rank", &CombinedCell::rank),
       field("faults", &CombinedCell::faults), field("time", &CombinedCell::time),
       field("percentage", &CombinedCell::percentage), field("out", &CombinedCell::out)});
  return form;
}

CORVANO_JSON_DEFINE(corvano::views::CombinedLineView) {
  static const Record<CombinedLineView> form(
      "struct CombinedLineView",
      {field("rank", &CombinedLineView::rank), field("rider", &CombinedLineView::rider),
       field("club", &CombinedLineView::club), field("horse", &CombinedLineView::horse),
       field("cells", &CombinedLineView::cells), field("total", &CombinedLineView::total),
       field("tie_break", &CombinedLineView::tie_break),
       field("placed", &CombinedLineView::placed)});
  return form;
}

// The cells, lines and scales are written through the JSON forms of their own types, so a member
// added to one of those has to be added to its own record.
CORVANO_JSON_DEFINE(corvano::views::CombinedView) {
  static const Record<CombinedView> form(
      "struct CombinedView",
      {field("ranking", &CombinedView::ranking), field("lines", &CombinedView::lines),
       field("sent", &CombinedView::sent), field("changed", &CombinedView::changed),
       field("scales", &CombinedView::scales)});
  return form;
}
