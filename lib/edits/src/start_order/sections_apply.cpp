// Applying a division of a published class into sections: one class per
// section with the start list of its horse lines, the classes that are no
// longer sections removed with their assignments, and nothing at all when
// the division is the one already stored.

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_form.hpp"
#include "corvano/edits/draw.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/edits/sections.hpp"
#include "corvano/show/start_numbers.hpp"
#include "start_order/changes.hpp"

namespace corvano::edits {

void remove_class_assignments(Changes& changes, const show::ShowState& state,
                              const std::string& class_id) {
  for (const auto& [id, assignment] : state.assignments) {
    if (assignment.class_id == class_id) changes.push_back(show::AssignmentRemoved{id});
  }
}

namespace {

void check_unlocked(const sections::Plan& plan) {
  if (!plan.locked) return;
  const sections::Lock& lock = *plan.locked;
  const std::string number = lock.class_number.value_or("");
  if (lock.why == "phases") base::fail("eventing classes are not divided");
  if (lock.why == "teams") base::fail("team classes are divided by teams");
  if (lock.why == "final") base::fail("class {} is final", number);
  base::fail("class {} has results", number);
}

void check_division(const sections::Plan& plan, const SectionNumbers& division, std::uint64_t parts,
                    const SectionNumbers* seen) {
  if (parts < 1 || parts > sections::kMostSections) base::fail("{} sections?", parts);
  // The page's division is read against the riders it showed: with other
  // riders or horses, each line would land somewhere else. Checked first, so
  // that a division shown before the class changed says so, whatever its shape.
  if (seen != nullptr && *seen != plan_entry_ids(plan)) {
    base::fail("the start lists changed since the sections were shown; look at them again");
  }
  bool fits = division.size() == plan.riders.size();
  for (std::size_t r = 0; fits && r < division.size(); ++r) {
    fits = division[r].size() == plan.riders[r].horses.size() &&
           std::ranges::all_of(division[r], [parts](std::uint64_t s) { return s < parts; });
  }
  if (!fits) base::fail("each horse goes in one of the sections");
  std::vector<bool> used(parts, false);
  for (const auto& lines : division) {
    for (const std::uint64_t section : lines) used[section] = true;
  }
  if (std::ranges::find(used, false) != used.end()) base::fail("a section without riders");
}

struct SectionClass {
  std::string id;
  std::string number;
};

std::vector<SectionClass> section_classes(const sections::Plan& plan, std::uint64_t parts) {
  if (parts == 1) return {SectionClass{std::to_string(plan.published), plan.number}};
  std::vector<SectionClass> out;
  for (const auto& [id, number] :
       section_letters(0, parts, std::to_string(plan.published), plan.number)) {
    out.push_back(SectionClass{id, number});
  }
  return out;
}

bool same_starts(const std::vector<show::Start>& a, const std::vector<show::Start>& b) {
  return std::ranges::equal(a, b, [](const show::Start& x, const show::Start& y) {
    return x.entry == y.entry && x.order == y.order && x.start_number == y.start_number &&
           x.team_order == y.team_order;
  });
}

// The built list alters nothing when it only sets classes and start lists to
// what the state holds.
bool alters_nothing(const show::ShowState& state, const Changes& changes) {
  for (const show::Change& change : changes) {
    if (const auto* set = std::get_if<show::ClassSet>(&change)) {
      const auto held = state.classes.find(set->class_->id);
      if (held == state.classes.end() ||
          !base::json::equal<show::Class>(held->second, *set->class_)) {
        return false;
      }
    } else if (const auto* starts = std::get_if<show::StartsSet>(&change)) {
      if (!same_starts(find_record_by_id(state.start_lists, starts->class_id), starts->starts)) {
        return false;
      }
    } else {
      return false;
    }
  }
  return true;
}

// Where an entry starts before the division: the position of its first class
// in class order, its order and its number there.
struct Origin {
  std::size_t position = 0;
  std::uint32_t order = 0;
  std::optional<std::uint32_t> number;
};

// One number per section: of the rows that bring one number, the row from
// the section's own class (position `own`) keeps it, else the one whose class
// comes first, then the first in that class's order; the others come in as a
// row moved between sections does, in the section's order. Answers the
// entries whose number is new, for the state to give when it merges the list.
std::vector<std::uint64_t> settle_travelled_numbers(const show::ShowState& state,
                                                    const show::Class& section,
                                                    const std::map<std::uint64_t, Origin>& origins,
                                                    std::optional<std::size_t> own,
                                                    std::vector<show::Start>& starts,
                                                    std::vector<SectionNumberChange>* renumbered) {
  std::vector<std::size_t> first;
  for (std::size_t i = 0; i < starts.size(); ++i) first.push_back(i);
  const auto rank = [&](std::size_t i) {
    const Origin& origin = origins.at(starts[i].entry);
    return std::tuple{origin.position != own, origin.position, origin.order};
  };
  std::ranges::stable_sort(first, {}, rank);
  std::set<std::uint32_t> kept;
  std::vector<bool> loses(starts.size(), false);
  for (const std::size_t i : first) {
    const std::optional<std::uint32_t> number = starts[i].start_number;
    if (number && !kept.insert(*number).second) loses[i] = true;
  }
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (loses[i]) starts[i].start_number.reset();
  }
  std::vector<std::uint64_t> next_numbers;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (!loses[i]) continue;
    const std::uint64_t entry = starts[i].entry;
    const std::uint32_t brought = *origins.at(entry).number;
    const show::TravellingNumber number =
        show::travelling_start_number(state, section, entry, brought, starts);
    starts[i].start_number = number.number;
    if (number.fresh) next_numbers.push_back(entry);
    if (renumbered != nullptr) {
      renumbered->push_back(
          SectionNumberChange{entry, section.id, section.number, brought, number.number});
    }
  }
  return next_numbers;
}

}  // namespace

Changes apply_section_plan(const show::ShowState& state, std::uint64_t published,
                           const SectionNumbers& division, std::uint64_t parts,
                           const AssignmentIdMaker& new_assignment_id, const SectionNumbers* seen,
                           std::vector<SectionNumberChange>* renumbered) {
  const sections::Plan plan = plan_sections(state, published);
  check_unlocked(plan);
  check_division(plan, division, parts, seen);

  const std::vector<const show::Class*> classes = classes_of_published(state, published);
  const show::Class& model = *classes.front();
  const std::vector<SectionClass> targets = section_classes(plan, parts);
  std::vector<std::string> removed;
  for (const show::Class* cls : classes) {
    const bool kept = std::ranges::any_of(
        targets, [cls](const SectionClass& target) { return target.id == cls->id; });
    if (!kept) removed.push_back(cls->id);
  }
  for (const std::string& id : removed) detail::check_class_unreferenced(state, id, removed);

  // Where each entry starts now: its first class (class order) and number.
  std::map<std::uint64_t, Origin> origins;
  std::vector<std::vector<show::Start>> stored;
  for (const show::Class* cls : classes) {
    stored.push_back(state.start_lists.contains(cls->id) ? state.start_lists.at(cls->id)
                                                         : std::vector<show::Start>{});
    for (const show::Start& start : stored.back()) {
      origins.try_emplace(start.entry, Origin{stored.size() - 1, start.order, start.start_number});
    }
  }

  Changes changes;
  std::optional<show::TimeOfDay> carried_on;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const SectionClass& target = targets[i];
    const auto held = state.classes.find(target.id);
    show::Class record;
    if (held != state.classes.end()) {
      record = copy_class_for_change(held->second);
    } else {
      record = copy_class_for_change(model);
      record.id = target.id;
      record.status = show::ClassStatus::Planned;
    }
    record.number = target.number;

    std::set<std::uint64_t> members;
    for (std::size_t r = 0; r < plan.riders.size(); ++r) {
      for (std::size_t h = 0; h < division[r].size(); ++h) {
        if (division[r][h] == i) members.insert(plan.riders[r].horses[h].entry);
      }
    }
    std::vector<std::tuple<std::size_t, std::uint32_t, std::uint64_t>> rows;
    for (std::size_t p = 0; p < stored.size(); ++p) {
      for (const show::Start& start : stored[p]) {
        if (members.contains(start.entry)) rows.emplace_back(p, start.order, start.entry);
      }
    }
    std::ranges::stable_sort(rows);
    std::vector<std::uint64_t> entries;
    for (const auto& row : rows) entries.push_back(std::get<2>(row));

    std::vector<show::Start> starts;
    std::uint32_t order = 0;
    for (const std::uint64_t entry : group_start_order(state, published, entries)) {
      starts.push_back(show::Start{entry, ++order, origins.at(entry).number, std::nullopt});
    }
    std::optional<std::size_t> own;
    for (std::size_t p = 0; p < classes.size(); ++p) {
      if (classes[p]->id == target.id) own = p;
    }
    std::vector<std::uint64_t> next_numbers =
        settle_travelled_numbers(state, record, origins, own, starts, renumbered);
    detail::carry_start_times(record, starts, held == state.classes.end(), carried_on, state);
    changes.push_back(detail::class_set(std::move(record)));
    changes.push_back(detail::starts_set(target.id, std::move(starts), std::move(next_numbers)));
    if (held == state.classes.end()) {
      detail::copy_class_assignments(changes, state, model.id, target.id, new_assignment_id);
    }
  }
  for (const std::string& id : removed) {
    remove_class_assignments(changes, state, id);
    changes.push_back(show::ClassRemoved{id});
  }

  bool same_classes = classes.size() == targets.size();
  for (std::size_t i = 0; same_classes && i < targets.size(); ++i) {
    same_classes = classes[i]->id == targets[i].id;
  }
  if (same_classes && alters_nothing(state, changes)) {
    if (renumbered != nullptr) renumbered->clear();
    return {};
  }
  return changes;
}

}  // namespace corvano::edits
