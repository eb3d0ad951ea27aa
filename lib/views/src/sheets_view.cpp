// The judges' sheets of a dressage or driving class: a line per starter of
// the start list (or per team of a dressage team class) with each judge's
// sheet, its penalty rows, whether it is complete, its points and percent as
// the ranking counts them; and the sheets set aside in the class's slots.
// A programme that does not read, a class that cannot be ranked or a missing
// result never fails the view: what depends on them is null, empty or false.

#include <algorithm>
#include <limits>
#include <set>

#include "corvano/show/class_rows.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/master_programme.hpp"
#include "corvano/views/entry_rows.hpp"
#include "corvano/views/judging_views.hpp"
#include "judging_parts.hpp"

namespace corvano::views {

namespace {

using base::Decimal;
using show::ShowState;

// The programme views of one class, each read once; a programme the show
// does not hold or whose definition does not read has none.
class Programmes {
 public:
  explicit Programmes(const ShowState& state) : state_(state) {}

  const ProgrammeView* of(std::optional<std::uint32_t> id) {
    if (!id) return nullptr;
    auto [at, added] = read_.try_emplace(*id);
    if (added) {
      const auto found = state_.programmes.find(*id);
      if (found != state_.programmes.end()) {
        at->second = programme_view_from_definition(found->second);
      }
    }
    return at->second ? &*at->second : nullptr;
  }

  // The views that read, by id as text.
  std::map<std::string, ProgrammeView> views() const {
    std::map<std::string, ProgrammeView> out;
    for (const auto& [id, view] : read_) {
      if (view) out.emplace(std::to_string(id), *view);
    }
    return out;
  }

 private:
  const ShowState& state_;
  std::map<std::uint32_t, std::optional<ProgrammeView>> read_;
};

// Every movement of every section has a mark on the sheet; false without a
// programme.
bool marks_complete(const show::JudgeSheet& sheet, const ProgrammeView* programme) {
  if (programme == nullptr) return false;
  return std::ranges::all_of(programme->sections, [&](const SectionView& section) {
    return std::ranges::all_of(section.movements, [&](const MovementView& movement) {
      return sheet.marks.contains(movement.number);
    });
  });
}

struct SheetContext {
  const ProgrammeView* programme = nullptr;
  const show::RankedRow* row = nullptr;
  bool totals_per_judge = false;
  bool individual = true;
  // A driven dressage's judge total is penalty points out of 160, no share
  // of the test's maximum: it has no percentage.
  bool driving = false;
};

SheetView sheet_view(const show::JudgeSheet& sheet, const std::string& judge,
                     const SheetContext& context) {
  SheetView view;
  view.marks = sheet.marks;
  static const std::vector<PenaltyView> kNoPenalties;
  view.penalties = sheet_penalty_positions(
      sheet, context.programme == nullptr ? kNoPenalties : context.programme->penalties);
  view.complete =
      context.totals_per_judge ? sheet.total.has_value() : marks_complete(sheet, context.programme);
  if (context.row != nullptr) {
    const auto total = context.row->judges.find(judge);
    if (total != context.row->judges.end()) view.total = total->second;
  }
  if (view.total && !context.driving && context.programme != nullptr &&
      !context.programme->max_points.is_zero()) {
    view.percent =
        base::round_half_away(*view.total / context.programme->max_points * Decimal(100), 2);
  }
  if (context.individual) view.entered = sheet.total;
  return view;
}

// The sheets of one competitor by judge, in judge order, and the union of
// their penalty positions.
template <class SheetOf>
void fill_sheets(SheetRider& rider, const std::vector<JudgeView>& judges,
                 const SheetContext& context, SheetOf&& sheet_of) {
  std::set<std::uint32_t> penalties;
  for (const JudgeView& judge : judges) {
    const show::JudgeSheet* sheet = sheet_of(judge.assignment);
    if (sheet == nullptr) continue;
    SheetView view = sheet_view(*sheet, judge.assignment, context);
    penalties.insert(view.penalties.begin(), view.penalties.end());
    rider.sheets.emplace(judge.assignment, std::move(view));
  }
  rider.penalties.assign(penalties.begin(), penalties.end());
}

void fill_ranking(SheetRider& rider, const show::RankedRow* row) {
  if (row == nullptr) return;
  rider.percentage = row->percentage;
  rider.part_a = row->part_a;
  rider.part_b = row->part_b;
  rider.rank = row->rank;
}

// The programme a starter rides: the class's, or the rider's own when the
// class's programme is chosen by the rider.
std::optional<std::uint32_t> starter_programme(const ShowState& state, const show::Class& cls,
                                               const show::Entry* entry) {
  if (!cls.programme) return std::nullopt;
  const auto programme = state.programmes.find(*cls.programme);
  if (programme == state.programmes.end() || !show::programme_chosen_by_rider(programme->second)) {
    return cls.programme;
  }
  return entry == nullptr ? std::nullopt : entry->programme;
}

// The sort key of a mark's movement number: a whole number up to the 32-bit
// limit by its value, any other number at that limit, ties by the text.
std::pair<std::uint64_t, std::string_view> movement_order(std::string_view number) {
  constexpr std::uint64_t kLast = std::numeric_limits<std::uint32_t>::max();
  const std::optional<std::uint64_t> value = show::entry_id_of_text(number);
  return {value && *value < kLast ? *value : kLast, number};
}

AsideView aside_view(std::uint32_t slot, const show::JudgeSheet& sheet) {
  AsideView view{slot, sheet.marks.size(), {}, sheet.total};
  std::vector<std::pair<std::string_view, Decimal>> marks(sheet.marks.begin(), sheet.marks.end());
  std::ranges::stable_sort(marks, {}, [](const auto& mark) { return movement_order(mark.first); });
  for (std::size_t i = 0; i < marks.size() && i < 6; ++i) view.first.push_back(marks[i].second);
  return view;
}

std::vector<AsideView> aside_views(const ShowState& state, const std::string& class_id) {
  std::vector<AsideView> views;
  for (auto at = state.aside_sheets.lower_bound({class_id, 0});
       at != state.aside_sheets.end() && at->first.first == class_id; ++at) {
    views.push_back(aside_view(at->first.second, at->second));
  }
  return views;
}

bool is_team_dressage(const ShowState& state, const show::Class& cls) {
  const show::PublishedClass* published = show::class_published(state, cls);
  return published != nullptr && published->discipline == "CD" && published->team_size &&
         *published->team_size > 0;
}

const show::JudgeSheet* found_or_null(const auto& sheets, const auto& key) {
  const auto found = sheets.find(key);
  return found == sheets.end() ? nullptr : &found->second;
}

}  // namespace

std::vector<std::uint32_t> sheet_penalty_positions(const show::JudgeSheet& sheet,
                                                   const std::vector<PenaltyView>& penalties) {
  std::vector<bool> taken(penalties.size(), false);
  std::vector<std::uint32_t> positions;
  const auto take = [&](std::size_t at) {
    taken[at] = true;
    positions.push_back(static_cast<std::uint32_t>(at));
  };
  const auto match = [&](const std::vector<Decimal>& values,
                         std::optional<Decimal> PenaltyView::*member) {
    for (const Decimal& value : values) {
      for (std::size_t at = 0; at < penalties.size(); ++at) {
        if (!taken[at] && penalties[at].*member == value) {
          take(at);
          break;
        }
      }
    }
  };
  match(sheet.penalty_points, &PenaltyView::points);
  match(sheet.penalty_percent, &PenaltyView::percent);
  if (sheet.excluded) {
    for (std::size_t at = 0; at < penalties.size(); ++at) {
      if (!taken[at] && !penalties[at].points && !penalties[at].percent) take(at);
    }
  }
  std::ranges::sort(positions);
  return positions;
}

SheetsView build_team_sheets_view(const ShowState& state, const show::Class& cls,
                                  std::vector<JudgeView> judges,
                                  const std::optional<std::vector<show::RankedRow>>& ranking) {
  SheetsView view;
  view.class_row = build_class_row(state, cls);
  view.reasons = class_reason_views(state, cls);
  view.teams = true;
  Programmes programmes(state);
  const ProgrammeView* programme = programmes.of(cls.programme);
  std::uint32_t position = 0;
  for (const show::TeamMembers& members : show::collect_team_rows(state, cls.id)) {
    SheetRider rider;
    rider.position = ++position;
    const auto team = state.teams.find(members.team);
    rider.rider = team == state.teams.end() ? members.team : team->second.name;
    if (team != state.teams.end()) rider.start_number = team->second.start_number;
    std::vector<std::string> names;
    for (const show::Entry* member : members.members) {
      names.push_back(rider_display(state, *member).name);
      if (!rider.horse.empty()) rider.horse += " · ";
      rider.horse += names.back();
    }
    rider.not_starting = std::ranges::all_of(members.members, [](const show::Entry* member) {
      return member->status == show::EntryStatus::NotStarting;
    });
    rider.programme = cls.programme;
    const show::RankedRow* row =
        ranking ? detail::find_ranked_row(*ranking, true, members.team) : nullptr;
    const SheetContext context{programme, row, false, false, false};
    fill_sheets(rider, judges, context, [&](const std::string& judge) {
      return found_or_null(state.team_sheets, show::TeamSheetKey{cls.id, members.team, judge});
    });
    fill_ranking(rider, row);
    const auto result = state.team_results.find(show::TeamResultKey{cls.id, members.team});
    if (result != state.team_results.end()) rider.out = result->second.out;
    rider.has_result = result != state.team_results.end() || !rider.sheets.empty();
    rider.team = members.team;
    if (cls.options.team_3_2) {
      std::map<std::string, std::string> judge_riders;
      constexpr std::string_view kLetters[] = {"H", "C", "M"};
      // Each letter's rider goes to the first judge at that letter only.
      for (std::size_t i = 0; i < names.size() && i < std::size(kLetters); ++i) {
        const auto judge = std::ranges::find(judges, kLetters[i], &JudgeView::letter);
        if (judge != judges.end()) judge_riders[judge->assignment] = names[i];
      }
      rider.judge_riders = std::move(judge_riders);
    }
    view.riders.push_back(std::move(rider));
  }
  view.programmes = programmes.views();
  view.judges = std::move(judges);
  return view;
}

SheetsView build_sheets_view(const ShowState& state, std::string_view class_id) {
  const show::Class& cls = detail::judged_class(state, class_id);
  std::vector<JudgeView> judges = detail::class_judge_views(state, cls.id);
  const detail::ClassRanking ranking = detail::rank_for_view(state, cls.id);
  if (is_team_dressage(state, cls) && !show::collect_team_rows(state, cls.id).empty()) {
    std::optional<std::vector<show::RankedRow>> rows;
    if (ranking.ranked) rows = ranking.ranked->rows;
    return build_team_sheets_view(state, cls, std::move(judges), rows);
  }

  SheetsView view;
  view.class_row = build_class_row(state, cls);
  view.reasons = class_reason_views(state, cls);
  view.totals_per_judge = cls.options.totals_per_judge;
  view.driving = show::class_is_driving(state, cls);
  Programmes programmes(state);
  for (const StartLineStarter& starter : detail::class_starters(state, cls.id)) {
    const auto entry = state.entries.find(starter.entry);
    const show::Entry* rider_entry = entry == state.entries.end() ? nullptr : &entry->second;
    SheetRider rider;
    rider.entry = starter.entry;
    rider.position = starter.position;
    rider.start_number = starter.start_number;
    rider.rider = starter.rider;
    rider.horse = starter.horse;
    rider.not_starting = starter.not_starting;
    rider.programme = starter_programme(state, cls, rider_entry);
    const show::RankedRow* row = ranking.entry_row(starter.entry);
    const SheetContext context{programmes.of(rider.programme), row, cls.options.totals_per_judge,
                               true, view.driving};
    fill_sheets(rider, judges, context, [&](const std::string& judge) {
      return found_or_null(state.sheets, show::SheetKey{cls.id, starter.entry, judge});
    });
    fill_ranking(rider, row);
    // A driving class shows the ranking's total where dressage shows the
    // percentage.
    if (view.driving) rider.percentage = row == nullptr ? std::nullopt : row->faults;
    const auto result = state.results.find(show::ResultKey{cls.id, starter.entry});
    if (result != state.results.end()) rider.out = result->second.out;
    rider.has_result = result != state.results.end() || !rider.sheets.empty();
    view.riders.push_back(std::move(rider));
  }
  view.programmes = programmes.views();
  view.judges = std::move(judges);
  view.aside = aside_views(state, cls.id);
  return view;
}

}  // namespace corvano::views
