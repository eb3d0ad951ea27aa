#pragma once
// Small pieces the start-order builders share: the two changes every one of
// them makes, the renumbering of a list, and the checks and copies around
// classes that a command removes.

#include <optional>
#include <string>
#include <vector>

#include "corvano/edits/start_order.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/start_numbers.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits::detail {

// `ClassSet` of a whole class, `seen` left for the road.
inline show::Change class_set(show::Class cls) {
  return show::ClassSet{std::move(cls), std::nullopt};
}

// `StartsSet` of a whole start list, `seen` left for the road, no
// `next_numbers`.
inline show::Change starts_set(std::string class_id, std::vector<show::Start> starts,
                               bool numbered = false) {
  return show::StartsSet{std::move(class_id), std::move(starts), std::nullopt, {}, numbered};
}

// The rows of a list that a road writes anew (a class set up, a list drawn
// again) under fixed numbers already given: each takes its pair's number
// (`show::PairNumbers`, which remembers it for the lists that follow); the
// `StartsSet` names the entries whose number is new, so that the state gives
// them the next free numbers when it merges the list. The rows as they are
// otherwise.
std::vector<std::uint64_t> give_pair_numbers(const show::ShowState& state,
                                             std::optional<show::PairNumbers>& book,
                                             std::vector<show::Start>& starts);

inline show::Change starts_set(std::string class_id, std::vector<show::Start> starts,
                               std::vector<std::uint64_t> next_numbers) {
  return show::StartsSet{std::move(class_id), std::move(starts), std::nullopt,
                         std::move(next_numbers), false};
}

// `order` 1, 2, 3 … in list order.
void renumber(std::vector<show::Start>& starts);

// Fails when removing the class would leave a reference to it: a class that
// stays (not among `removed`) uses it as its qualifier ("class {} uses it as
// its qualifier", that class's number), or a combined ranking counts it ("the
// ranking "{}" counts it", the ranking's name).
void check_class_unreferenced(const show::ShowState& state, const std::string& class_id,
                              const std::vector<std::string>& removed);

// Appends, for every assignment of the `from` class in ascending id order, an
// `AssignmentSet` of a copy for class `to` with a new id, no federation id,
// not looked up and not read-only.
void copy_class_assignments(Changes& changes, const show::ShowState& state, const std::string& from,
                            const std::string& to, const AssignmentIdMaker& new_assignment_id);

// Start times of sections made one after the other: a new section laid out
// with start times starts where the section before it ends (copied as they
// are, all sections would start at the same time). `carried` holds the time
// after the previous section's last start; a section that keeps its own
// class (not `fresh`) keeps its times and only passes its end on.
void carry_start_times(show::Class& section, const std::vector<show::Start>& starts, bool fresh,
                       std::optional<show::TimeOfDay>& carried, const show::ShowState& state);

}  // namespace corvano::edits::detail
