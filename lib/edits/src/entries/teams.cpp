// Teams of team classes and a rider's horses in a start list: moving a team in
// the team order (its riders' rows follow), withdrawing a team or letting it
// start again, renaming it, and putting a rider's horses into the rider's own
// places in a new order.

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/entries.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/edits/start_order_steps.hpp"
#include "corvano/show/pair_repeats.hpp"

namespace corvano::edits {

using show::ShowState;
using show::Start;

namespace {

std::size_t team_place(const show::Class& cls, const std::string& team) {
  const auto place = std::ranges::find(cls.teams, team);
  if (place == cls.teams.end()) {
    base::fail("team {} does not start in class {}", team, cls.number);
  }
  return static_cast<std::size_t>(place - cls.teams.begin());
}

}  // namespace

void collect_team_moves(const ShowState& state, const std::vector<std::string>& teams,
                        std::vector<Start>& rows) {
  for (Start& row : rows) {
    const auto entry = state.entries.find(row.entry);
    if (entry == state.entries.end() || !entry->second.team) continue;
    const auto place = std::ranges::find(teams, *entry->second.team);
    if (place == teams.end()) continue;
    row.team_order = static_cast<std::uint32_t>(place - teams.begin() + 1);
  }
}

EntryChanges prepare_move_team_to(const ShowState& state, const std::string& class_id,
                                  const std::string& team, std::uint64_t to) {
  const show::Class& cls = editable_class(state, class_id);
  const std::size_t from = team_place(cls, team);
  if (to == from || to >= cls.teams.size()) return {};
  show::Class moved = copy_class_for_change(cls);
  moved.teams.erase(moved.teams.begin() + static_cast<std::ptrdiff_t>(from));
  moved.teams.insert(moved.teams.begin() + static_cast<std::ptrdiff_t>(to), team);
  std::vector<Start> rows = find_record_by_id(state.start_lists, class_id);
  collect_team_moves(state, moved.teams, rows);
  EntryChanges changes;
  changes.push_back(show::ClassSet{std::move(moved), std::nullopt});
  changes.push_back(show::StartsSet{class_id, std::move(rows), std::nullopt, {}, false});
  return changes;
}

EntryChanges prepare_move_team_step(const ShowState& state, const std::string& class_id,
                                    const std::string& team, std::int32_t step) {
  const show::Class& cls = editable_class(state, class_id);
  const auto target = static_cast<std::int64_t>(team_place(cls, team)) + step;
  if (target < 0) return {};
  return prepare_move_team_to(state, class_id, team, static_cast<std::uint64_t>(target));
}

EntryChanges prepare_team_not_starting(const ShowState& state, const std::string& team,
                                       bool not_starting) {
  if (!state.teams.contains(team)) base::fail("unknown team {}", team);
  EntryChanges changes = team_status_changes(
      state, team, not_starting ? show::EntryStatus::NotStarting : show::EntryStatus::Entered);
  // Riders who start again must not start twice as their pairs.
  show::refuse_repeated_pairs(state, changes);
  return changes;
}

EntryChanges prepare_rename_team(const ShowState& state, const std::string& team,
                                 const std::string& name) {
  const auto held = state.teams.find(team);
  if (held == state.teams.end()) base::fail("unknown team {}", team);
  const std::string_view cut = base::trim_white_space(name);
  if (cut.empty()) base::fail("a team needs a name");
  if (cut == held->second.name) return {};
  show::Team renamed = held->second;
  renamed.name = std::string(cut);
  return {show::TeamSet{std::move(renamed)}};
}

EntryChanges prepare_rearrange_rider(const ShowState& state, const std::string& class_id,
                                     const std::vector<std::uint64_t>& entries,
                                     bool numbers_follow) {
  const show::Class& cls = editable_class(state, class_id);
  if (!cls.teams.empty()) base::fail("team classes: the order is set by teams");
  std::vector<Start> rows = find_record_by_id(state.start_lists, class_id);
  if (entries.empty() || !state.entries.contains(entries.front())) base::fail("no horse given");
  const std::uint64_t rider = state.entries.at(entries.front()).rider;

  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto entry = state.entries.find(rows[i].entry);
    if (entry != state.entries.end() && entry->second.rider == rider) places.push_back(i);
  }
  std::vector<std::uint64_t> listed = entries;
  std::ranges::sort(listed);
  std::vector<std::uint64_t> at_places;
  for (const std::size_t place : places) at_places.push_back(rows[place].entry);
  std::ranges::sort(at_places);
  if (std::ranges::adjacent_find(listed) != listed.end() || listed != at_places) {
    base::fail("give each of the rider's horses in the class once");
  }

  std::map<std::uint64_t, std::optional<std::uint32_t>> own_numbers;
  std::vector<std::optional<std::uint32_t>> numbers;
  for (const std::size_t place : places) {
    own_numbers[rows[place].entry] = rows[place].start_number;
    numbers.push_back(rows[place].start_number);
  }
  // Present numbers ascending, absent ones after them.
  std::ranges::stable_sort(numbers, [](const auto& a, const auto& b) {
    if (a && b) return *a < *b;
    return a.has_value() && !b.has_value();
  });
  // Fixed numbers belong to the rider's pairs in every class, so they never
  // follow the places of one class.
  const bool follow = numbers_follow && !(state.event && state.event->fixed_start_numbers);
  std::vector<Start> rewritten = rows;
  for (std::size_t j = 0; j < places.size(); ++j) {
    Start& row = rewritten[places[j]];
    row.entry = entries[j];
    row.start_number = follow ? numbers[j] : own_numbers.at(entries[j]);
    row.team_order.reset();
  }
  const bool same = std::ranges::equal(rewritten, rows, [](const Start& a, const Start& b) {
    return a.entry == b.entry && a.order == b.order && a.start_number == b.start_number &&
           a.team_order == b.team_order;
  });
  if (state.start_lists.contains(class_id) && same) return {};
  return {show::StartsSet{class_id, std::move(rewritten), std::nullopt, {}, false}};
}

}  // namespace corvano::edits
