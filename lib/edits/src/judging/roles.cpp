// Officials' roles in classes: the checks against the judges' sheets, the
// role lookup among the roles usable in classes, and the assignment made or
// changed for one person in one class.

#include "corvano/edits/roles.hpp"

#include <algorithm>
#include <map>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/show/class_rows_queries.hpp"
#include "corvano/show/model_queries.hpp"
#include "corvano/show/roles.hpp"
#include "judging/role_guards.hpp"
#include "start_order/texts.hpp"

namespace corvano::edits {

namespace roles {

namespace {

std::string person_name(const show::ShowState& state, std::uint64_t person) {
  if (const auto found = state.persons.find(person); found != state.persons.end()) {
    return found->second.first_name + " " + found->second.last_name;
  }
  if (const auto found = state.officials.find(person); found != state.officials.end()) {
    return found->second.first_name + " " + found->second.last_name;
  }
  return std::to_string(person);
}

}  // namespace

void fail_with_marks(const show::ShowState& state, const std::string& class_id,
                     std::uint64_t person) {
  base::fail("class {}: {} has marks on the judges' sheets; delete those results first",
             show::class_label(state.classes, class_id), person_name(state, person));
}

void require_no_sheets(const show::ShowState& state, const show::Assignment& assignment) {
  if (const auto judged = show::judge_marks_class(state, assignment.id)) {
    fail_with_marks(state, assignment.class_id.value_or(*judged), assignment.person);
  }
}

void require_open_class(const show::ShowState& state, const show::Assignment& assignment) {
  if (!assignment.class_id || !show::class_is_final(state.classes, *assignment.class_id)) return;
  base::fail("class {} is final; reopen it first",
             show::class_label(state.classes, *assignment.class_id));
}

}  // namespace roles

namespace {

using show::Assignment;
using show::ShowState;

bool has_sheets(const ShowState& state, const Assignment& assignment) {
  return show::judge_marks_class(state, assignment.id).has_value();
}

// The person's assignments in the class, in id order (the state's own).
std::vector<const Assignment*> assignments_in_class(const ShowState& state,
                                                    const std::string& class_id,
                                                    std::uint64_t person) {
  std::vector<const Assignment*> found;
  for (const auto& [id, assignment] : state.assignments) {
    if (assignment.class_id == class_id && assignment.person == person) {
      found.push_back(&assignment);
    }
  }
  return found;
}

show::RoleDef class_role(const ShowState& state, const std::string& code) {
  for (show::RoleDef& role : show::class_roles(state)) {
    if (role.code == code) return std::move(role);
  }
  base::fail("unknown role {}", code);
}

std::optional<std::string> prepared_letter(const std::optional<std::string>& letter) {
  if (!letter) return std::nullopt;
  std::string prepared = upper_case(base::trim_white_space(*letter));
  if (prepared.empty()) return std::nullopt;
  return prepared;
}

}  // namespace

RoleChanges prepare_set_roles(const ShowState& state, const std::string& class_id,
                              std::uint64_t person, const std::optional<std::string>& role,
                              const std::optional<std::string>& letter, std::uint64_t now,
                              const RecordIdMaker& new_id) {
  const show::Class& cls = editable_class(state, class_id);
  const std::vector<const Assignment*> existing = assignments_in_class(state, class_id, person);
  RoleChanges changes;
  if (!role) {
    for (const Assignment* assignment : existing) {
      if (has_sheets(state, *assignment)) roles::fail_with_marks(state, cls.id, person);
    }
    for (const Assignment* assignment : existing) {
      changes.push_back(show::AssignmentRemoved{assignment->id});
    }
    return changes;
  }
  for (std::size_t i = 0; i < existing.size(); ++i) {
    const bool kept_role = i == 0 && existing[i]->role == *role;
    if (!kept_role && has_sheets(state, *existing[i])) {
      roles::fail_with_marks(state, cls.id, person);
    }
  }
  const show::RoleDef def = class_role(state, *role);
  // An assignment names a person the show knows: a rider or an official.
  if (!state.persons.contains(person) && !state.officials.contains(person)) {
    base::fail("unknown person {}", person);
  }
  for (std::size_t i = 1; i < existing.size(); ++i) {
    changes.push_back(show::AssignmentRemoved{existing[i]->id});
  }
  Assignment assignment;
  if (existing.empty()) {
    assignment.id = new_id();
    assignment.class_id = class_id;
    assignment.person = person;
    assignment.event = state.event ? std::optional(state.event->id) : std::nullopt;
    assignment.readonly = false;
  } else {
    assignment = copy_assignment(*existing.front());
  }
  assignment.role = def.code;
  assignment.letter = prepared_letter(letter);
  assignment.role_id = show::is_local_code(def.code) ? std::nullopt : std::optional(def.id);
  assignment.updated_at = now;
  changes.push_back(show::AssignmentSet{std::move(assignment)});
  return changes;
}

RoleChanges prepare_set_roles(const ShowState& state, std::uint64_t person,
                              const std::vector<ClassRole>& roles, std::uint64_t now,
                              const RecordIdMaker& new_id) {
  // One element per class, at the place the class is first named, with the
  // last element that names it.
  std::vector<const ClassRole*> kept;
  for (const ClassRole& role : roles) {
    const auto same = std::ranges::find(kept, role.class_id, &ClassRole::class_id);
    if (same == kept.end()) {
      kept.push_back(&role);
    } else {
      *same = &role;
    }
  }
  RoleChanges changes;
  for (const ClassRole* role : kept) {
    for (show::Change& change :
         prepare_set_roles(state, role->class_id, person, role->role, role->letter, now, new_id)) {
      changes.push_back(std::move(change));
    }
  }
  return changes;
}

}  // namespace corvano::edits
