#pragma once
// Change builders of the officials' commands: the roles of one person in the
// classes of a show (`set_roles`, `set_role`) and the roles at the event
// (`set_event_role`, `remove_event_role`). An official's role is an
// `Assignment`; in a class it carries the class and, for a judge, a letter.
//
// Judges' sheets name their judge by the id of the judge's assignment, so an
// assignment with sheets keeps its id, its role and its person: it may get
// another letter (or other days), but it is neither removed nor given another
// role or person until those sheets are deleted. An assignment of a final
// class is not changed at all.
//
//   auto changes = edits::prepare_set_roles(state, "k1", 7, "co-style", " c ", now, new_id);
//
// Every builder only reads the state and answers the changes for the editing
// road, or throws `base::Failure` with the command's English message.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

using RoleChanges = std::vector<show::Change>;

// Makes the id of a new assignment; each call gives a new one.
using RecordIdMaker = std::function<std::string()>;

// One element of `set_roles`: a class, the role code (none takes the person
// off the class) and the judge's letter.
struct ClassRole {
  std::string class_id;
  std::optional<std::string> role;
  std::optional<std::string> letter;
};

// The role of a person in one class. The class must be editable; a person
// with no role there gets a new assignment, one with a role keeps the first
// of them (by id) with the new role and letter and loses the others; no role
// removes them all. A role needs a person or an official of the show
// ("unknown person {}") and a code among the roles usable in classes
// ("unknown role {}"). The letter is trimmed and upper-cased; blank is none.
RoleChanges prepare_set_roles(const show::ShowState& state, const std::string& class_id,
                              std::uint64_t person, const std::optional<std::string>& role,
                              const std::optional<std::string>& letter, std::uint64_t now,
                              const RecordIdMaker& new_id);

// The roles of a person in several classes, each built against the state as
// it is, their changes joined in order; the first failure ends it. A class
// named twice counts once, with the last element that names it, so the
// person never gets two assignments in one class.
RoleChanges prepare_set_roles(const show::ShowState& state, std::uint64_t person,
                              const std::vector<ClassRole>& roles, std::uint64_t now,
                              const RecordIdMaker& new_id);

// A role at the event (a role definition with `in_class` false, by id): a
// new assignment, or the named one changed in place. Assignments given by the
// federation (`readonly`) change only their days and responsible flag; an
// assignment of a final class and a judged one given another role or person
// are refused as by `prepare_set_roles`.
RoleChanges prepare_set_event_role(const show::ShowState& state,
                                   const std::optional<std::string>& assignment,
                                   std::uint64_t person, std::uint32_t role,
                                   std::optional<std::uint32_t> days, bool responsible,
                                   std::uint64_t now, const RecordIdMaker& new_id);

// Removes an assignment: never one given by the federation, one of a final
// class or one whose judge has sheets.
RoleChanges prepare_remove_event_role(const show::ShowState& state, const std::string& assignment);

}  // namespace corvano::edits
