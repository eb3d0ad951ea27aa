/*
 * Builds the pieces of a change list that several start-order commands share, reading the
 * `ShowState` and writing only to the lists and values passed in. For each section of a split
 * class, `carry_start_times` runs before the section is moved into its change, and the assignments
 * are copied after that. `book` and `carried` belong to the caller and link the calls for
 * successive lists.
 */
#include "start_order/changes.hpp"

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/edits/sections.hpp"
#include "corvano/show/start_times.hpp"

namespace corvano::edits::detail {

void renumber(std::vector<show::Start>& starts) {
  std::uint32_t order = 0;
  for (show::Start& start : starts) start.order = ++order;
}

std::vector<std::uint64_t> give_pair_numbers(const show::ShowState& state,
                                             std::optional<show::PairNumbers>& book,
                                             std::vector<show::Start>& starts) {
  // An empty result asks for no new numbers; `book` then stays unset too.
  if (!show::fixed_numbers_given(state)) return {};
  if (!book) book.emplace(state);
  return book->number_rows(starts);
}

void check_class_unreferenced(const show::ShowState& state, const std::string& class_id,
                              const std::vector<std::string>& removed) {
  for (const auto& [id, cls] : state.classes) {
    // A class removed by the same command may refer to this one, since both go together.
    if (std::ranges::find(removed, id) != removed.end()) continue;
    if (cls.options.qualifier == class_id) {
      base::fail("class {} uses it as its qualifier", cls.number);
    }
  }
  for (const auto& [id, ranking] : state.combined) {
    if (std::ranges::find(ranking.classes, class_id) != ranking.classes.end()) {
      base::fail("the ranking \"{}\" counts it", ranking.name);
    }
  }
}

void copy_class_assignments(Changes& changes, const show::ShowState& state, const std::string& from,
                            const std::string& to, const AssignmentIdMaker& new_assignment_id) {
  for (const auto& [id, assignment] : state.assignments) {
    if (assignment.class_id != from) continue;
    show::Assignment copy = copy_assignment(assignment);
    copy.id = new_assignment_id();
    copy.class_id = to;
    copy.fed_id = std::nullopt;
    copy.looked_up = false;
    copy.readonly = false;
    changes.push_back(show::AssignmentSet{std::move(copy)});
  }
}

void carry_start_times(show::Class& section, const std::vector<show::Start>& starts, bool fresh,
                       std::optional<show::TimeOfDay>& carried, const show::ShowState& state) {
  auto* times = std::get_if<show::StartListLayoutStartTimes>(&section.start_list.layout.value);
  if (times == nullptr) {
    // A section without start times breaks the chain, so the next fresh one keeps its own first
    // time.
    carried.reset();
    return;
  }
  if (fresh && carried) times->first = *carried;
  // Computed after `first` is replaced, so shifts add up: if section a is followed at 11:00, b
  // begins at 11:00 and c after b's end.
  carried = show::following_start_time(*times, starts, state);
}

}  // namespace corvano::edits::detail
