// The builders that arrange a class's start list without numbering it: the
// draw, moving one start, the layout and splitting the class into parts.

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/edits/draw.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/edits/sections.hpp"
#include "corvano/edits/start_order.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/sort_keys.hpp"
#include "start_order/changes.hpp"

namespace corvano::edits {

using detail::class_set;
using detail::starts_set;

Changes prepare_draw(const show::ShowState& state, const std::string& class_id,
                     std::uint64_t seed) {
  const show::Class& cls = editable_class(state, class_id);
  std::vector<std::uint64_t> entries;
  for (const show::Start& start : find_record_by_id(state.start_lists, class_id)) {
    entries.push_back(start.entry);
  }
  DrawnOrder drawn = draw_start_order(state, cls, std::move(entries), seed);
  show::Class copy = copy_class_for_change(cls);
  copy.teams = std::move(drawn.teams);
  copy.start_numbers_assigned = false;
  // A new order clears a class's own numbers, to be given again; fixed
  // numbers, which no class gives again, stay with their pairs.
  std::optional<show::PairNumbers> book;
  std::vector<std::uint64_t> fresh = detail::give_pair_numbers(state, book, drawn.starts);
  Changes changes;
  changes.push_back(class_set(std::move(copy)));
  changes.push_back(starts_set(class_id, std::move(drawn.starts), std::move(fresh)));
  return changes;
}

Changes prepare_move_start(const show::ShowState& state, const std::string& class_id,
                           std::uint64_t entry, std::uint64_t to) {
  const show::Class& cls = editable_class(state, class_id);
  if (!cls.teams.empty()) {
    base::fail("team classes: the order is set by teams (not yet in the app)");
  }
  std::vector<show::Start> starts = find_record_by_id(state.start_lists, class_id);
  const auto found =
      std::ranges::find_if(starts, [entry](const show::Start& s) { return s.entry == entry; });
  if (found == starts.end()) base::fail("not a starter of this class");
  const show::Start moved = *found;
  starts.erase(found);
  const std::size_t n = starts.size() + 1;
  const std::size_t index =
      to == 0 ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(to, n)) - 1;
  starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(index), moved);
  detail::renumber(starts);
  Changes changes;
  changes.push_back(starts_set(class_id, std::move(starts)));
  return changes;
}

namespace {

// Minutes after midnight that a start list's times may take.
constexpr std::uint32_t kMinutesOfDay = 24 * 60;

void check_layout(show::StartListSetup& setup) {
  auto& layout = setup.layout.value;
  if (const auto* blocks = std::get_if<show::StartListLayoutBlocks>(&layout)) {
    if (blocks->size == 0) base::fail("a block has at least one starter");
  }
  if (auto* times = std::get_if<show::StartListLayoutStartTimes>(&layout)) {
    if (times->minutes == 0) base::fail("starts are at least a minute apart");
    // A start time or break past midnight would wrap round the clock on the
    // start list; the day of a class ends at 24:00.
    if (times->first.minutes >= kMinutesOfDay) {
      base::fail("start times and breaks lie within the day (before 24:00)");
    }
    for (const auto& [begin, end] : times->breaks) {
      if (begin >= end) base::fail("a break ends after it starts");
      if (end >= kMinutesOfDay)
        base::fail("start times and breaks lie within the day (before 24:00)");
    }
  }
  if (setup.line_after) {
    const auto& [position, text] = *setup.line_after;
    if (position == 0 || show::is_blank(text)) {
      base::fail("the line goes after a starter (1 or more) and says something");
    }
  }
  if (auto* times = std::get_if<show::StartListLayoutStartTimes>(&layout)) {
    std::ranges::stable_sort(times->breaks);
  }
}

}  // namespace

Changes prepare_set_layout(const show::ShowState& state, const std::string& class_id,
                           const show::StartListSetup& setup) {
  const show::Class& cls = editable_class(state, class_id);
  show::StartListSetup checked = setup;
  check_layout(checked);
  show::Class copy = copy_class_for_change(cls);
  copy.start_list = std::move(checked);
  Changes changes;
  changes.push_back(class_set(std::move(copy)));
  return changes;
}

namespace {

constexpr std::uint64_t kMostParts = 26;

// The class of part j: the class with the part's letter after its id and
// number.
show::Class split_part_class(const show::Class& cls, std::size_t part) {
  show::Class copy = copy_class_for_change(cls);
  const char letter = static_cast<char>('a' + part);
  copy.id += letter;
  copy.number += letter;
  return copy;
}

// Run sizes: n ∕ p each, the first n mod p one more.
std::vector<std::size_t> part_sizes(std::size_t n, std::size_t parts) {
  std::vector<std::size_t> sizes(parts, n / parts);
  for (std::size_t j = 0; j < n % parts; ++j) ++sizes[j];
  return sizes;
}

// The checks a split needs besides the class lookup: the class goes away, so
// nothing may refer to it; a class made of phases keeps its phases together.
void check_splittable(const show::ShowState& state, const show::Class& cls) {
  if (show::class_has_results(state, cls.id)) base::fail("class {} has results", cls.number);
  if (cls.phase || !cls.phases.empty()) base::fail("eventing classes are not divided");
  detail::check_class_unreferenced(state, cls.id, {});
}

struct Part {
  show::Class cls;
  std::vector<show::Start> starts;
};

std::vector<Part> split_runs(const show::Class& cls, std::vector<show::Start> starts,
                             std::uint64_t parts) {
  const std::size_t n = starts.size();
  const std::size_t counted = std::max<std::size_t>(n, 2);
  if (parts < 2 || parts > kMostParts || parts > counted) {
    base::fail("{} sections for {} starters?", parts, n);
  }
  std::vector<Part> out;
  std::size_t next = 0;
  for (const std::size_t size : part_sizes(n, parts)) {
    Part part{split_part_class(cls, out.size()), {}};
    for (std::size_t i = 0; i < size; ++i) part.starts.push_back(starts[next++]);
    detail::renumber(part.starts);
    out.push_back(std::move(part));
  }
  return out;
}

std::vector<Part> split_teams(const show::ShowState& state, const show::Class& cls,
                              const std::vector<show::Start>& starts, std::uint64_t parts) {
  const std::size_t t = cls.teams.size();
  if (parts < 2 || parts > kMostParts || parts > t) {
    base::fail("{} sections for {} teams?", parts, t);
  }
  const auto team_of = [&state](const show::Start& start) -> const std::string* {
    const auto entry = state.entries.find(start.entry);
    if (entry == state.entries.end() || !entry->second.team) return nullptr;
    return &*entry->second.team;
  };
  std::vector<Part> out;
  std::size_t next = 0;
  for (const std::size_t size : part_sizes(t, parts)) {
    Part part{split_part_class(cls, out.size()), {}};
    part.cls.teams.assign(cls.teams.begin() + static_cast<std::ptrdiff_t>(next),
                          cls.teams.begin() + static_cast<std::ptrdiff_t>(next + size));
    next += size;
    for (const show::Start& start : starts) {
      const std::string* team = team_of(start);
      if (team == nullptr) continue;
      const auto place = std::ranges::find(part.cls.teams, *team);
      if (place == part.cls.teams.end()) continue;
      show::Start kept = start;
      kept.team_order = static_cast<std::uint32_t>(place - part.cls.teams.begin()) + 1;
      part.starts.push_back(kept);
    }
    out.push_back(std::move(part));
  }
  // Riders outside the class's teams follow in the last part.
  Part& last = out.back();
  std::uint32_t order = 0;
  for (const show::Start& start : last.starts) order = std::max(order, start.order);
  for (const show::Start& start : starts) {
    const std::string* team = team_of(start);
    if (team != nullptr && std::ranges::find(cls.teams, *team) != cls.teams.end()) continue;
    last.starts.push_back(show::Start{start.entry, ++order, start.start_number, std::nullopt});
  }
  return out;
}

}  // namespace

Changes prepare_split(const show::ShowState& state, const std::string& class_id,
                      std::uint64_t parts, const AssignmentIdMaker& new_assignment_id) {
  const show::Class& cls = editable_class(state, class_id);
  std::vector<show::Start> starts = find_record_by_id(state.start_lists, class_id);
  check_splittable(state, cls);
  std::vector<Part> split = cls.teams.empty() ? split_runs(cls, std::move(starts), parts)
                                              : split_teams(state, cls, starts, parts);
  // A part must be a new class: storing it over another class would lose
  // that class's settings and start list.
  for (const Part& part : split) {
    if (state.classes.contains(part.cls.id)) base::fail("class {} exists already", part.cls.number);
  }
  Changes changes;
  std::optional<show::TimeOfDay> carried_on;
  for (Part& part : split) {
    const std::string part_id = part.cls.id;
    detail::carry_start_times(part.cls, part.starts, true, carried_on, state);
    changes.push_back(class_set(std::move(part.cls)));
    changes.push_back(starts_set(part_id, std::move(part.starts)));
    detail::copy_class_assignments(changes, state, class_id, part_id, new_assignment_id);
  }
  remove_class_assignments(changes, state, class_id);
  changes.push_back(show::ClassRemoved{class_id});
  return changes;
}

}  // namespace corvano::edits
