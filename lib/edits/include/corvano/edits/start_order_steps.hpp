#pragma once
// Small steps that commands, views, prints and the dispatcher's argument
// reading share: the classes of a published class, the persons of a set of
// ids, the status edits of a team's entries, the result removals of an entry,
// and the readers of the list arguments `entries` and `published`. Each reads
// the state (or a command's JSON arguments) and changes nothing.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

// The classes set up from the published class, in ascending id order.
std::vector<const show::Class*> collect_matching_classes(const show::ShowState& state,
                                                         std::uint64_t published);

// Refuses to bring an entry into the published class while a class set up
// from it is final (a late entry, a move from another class): one final
// class that is no phase as "class {} is final; reopen it first"; else each
// final class named in turn, a phase by its class's number and its kind in
// the order of its class ("class 1 dressage is final"), joined by "; " and
// followed by what to reopen. So the refusal says which phases to reopen
// while the class itself still runs.
void refuse_final_classes(const show::ShowState& state, std::uint64_t published);

// The show's persons of those ids, in id order; ids without a person are
// left out.
std::vector<const show::Person*> persons_of_ids(const show::ShowState& state,
                                                const std::set<std::uint64_t>& ids);

// For every entry of the team (ascending id) that is not on the waiting list
// and whose status differs from `status`: an `EntryEdited` setting only the
// status.
std::vector<show::Change> team_status_changes(const show::ShowState& state, const std::string& team,
                                              show::EntryStatus status);

// The elements of the array `entries` as entry ids; fails with "an entry is
// a number" at the first element that is not a non-negative whole number.
std::vector<std::uint64_t> entry_ids_argument(const nlohmann::json& entries);

// The elements of the array `published` as published class ids; fails with
// "published: numbers" at the first element that is not a non-negative whole
// number.
std::vector<std::uint64_t> published_ids_argument(const nlohmann::json& published);

// A JSON number holding a non-negative whole value written without fraction
// or exponent; none for every other value.
std::optional<std::uint64_t> whole_number_value(const nlohmann::json& value);

}  // namespace corvano::edits
