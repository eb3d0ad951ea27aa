// Roles at the event: an official's assignment without a class, for some days
// and with the flag of who is responsible, made or changed by
// `set_event_role` and removed by `remove_event_role`.

#include "corvano/base/failure.hpp"
#include "corvano/edits/lookups.hpp"
#include "corvano/edits/roles.hpp"
#include "judging/role_guards.hpp"

namespace corvano::edits {

namespace {

using show::Assignment;
using show::ShowState;

// The first role definition of the show with the id that is not a role in
// classes.
const show::RoleDef& event_role(const ShowState& state, std::uint32_t id) {
  for (const show::RoleDef& role : state.roles) {
    if (!role.in_class && role.id == id) return role;
  }
  base::fail("unknown role at the event {}", id);
}

const Assignment& held_assignment(const ShowState& state, const std::string& id) {
  const auto found = state.assignments.find(id);
  if (found == state.assignments.end()) base::fail("unknown assignment {}", id);
  return found->second;
}

}  // namespace

RoleChanges prepare_set_event_role(const ShowState& state,
                                   const std::optional<std::string>& assignment,
                                   std::uint64_t person, std::uint32_t role,
                                   std::optional<std::uint32_t> days, bool responsible,
                                   std::uint64_t now, const RecordIdMaker& new_id) {
  const show::RoleDef& def = event_role(state, role);
  Assignment changed;
  if (!assignment) {
    changed.id = new_id();
    changed.event = state.event ? std::optional(state.event->id) : std::nullopt;
    changed.on_event = true;
    changed.readonly = false;
  } else {
    const Assignment& held = held_assignment(state, *assignment);
    if (held.readonly.value_or(false) && (held.role_id != def.id || held.person != person)) {
      base::fail("given by Redaz Ozaruzevez: only the days and who is responsible can change");
    }
    roles::require_open_class(state, held);
    // Sheets name their judge by the assignment: it keeps its person and role.
    if (held.role != def.code || held.person != person) roles::require_no_sheets(state, held);
    changed = copy_assignment(held);
  }
  changed.person = person;
  changed.role = def.code;
  changed.role_id = def.id;
  changed.responsible = responsible;
  changed.days = days;
  changed.updated_at = now;
  return {show::AssignmentSet{std::move(changed)}};
}

RoleChanges prepare_remove_event_role(const ShowState& state, const std::string& assignment) {
  const Assignment& held = held_assignment(state, assignment);
  if (held.readonly.value_or(false)) base::fail("given by Redaz Ozaruzevez: it stays");
  roles::require_open_class(state, held);
  roles::require_no_sheets(state, held);
  return {show::AssignmentRemoved{assignment}};
}

}  // namespace corvano::edits
