// The officials' and combined-ranking commands: a person's roles in classes
// (`set_roles`, `set_role`), roles at the event (`set_event_role`,
// `remove_event_role`) and rankings over several classes (`set_combined`,
// `remove_combined`). Each reads its arguments in table order (the first
// that fails ends the command before anything is done) and runs its builder
// (lib/edits, roles.hpp and combined.hpp) on the editing road. The role
// commands read the time once, after the show's name: every record of the
// command carries it, and new assignment ids are made from it.

#include <nlohmann/json.hpp>
#include <span>

#include "corvano/base/failure.hpp"
#include "corvano/edits/combined.hpp"
#include "corvano/edits/roles.hpp"
#include "corvano/office/arguments.hpp"
#include "corvano/office/command.hpp"
#include "corvano/office/office.hpp"
#include "corvano/office/record_ids.hpp"
#include "corvano/office/road.hpp"
#include "entries_touched.hpp"

namespace corvano::office {

namespace {

using nlohmann::json;
using show::CombinedMethod;
using show::ShowState;

std::uint64_t person_argument(const json& args) {
  return required_unsigned(args, "person");
}

json set_roles_command(Office& office, const json& args) {
  const std::uint64_t person = person_argument(args);
  const json& list = argument_value(args, "roles");
  if (!list.is_array()) base::fail("missing argument roles");
  std::vector<edits::ClassRole> roles;
  for (const json& element : list) {
    const auto class_id = optional_text_argument(element, "class");
    if (!class_id) base::fail("a role without its class");
    edits::ClassRole& role = roles.emplace_back();
    role.class_id = *class_id;
    role.role = optional_text_argument(element, "role");
    if (role.role) role.letter = optional_text_argument(element, "letter");
  }
  const std::string show = string_argument(args, "show");
  const std::uint64_t now = office.now_millis();
  std::vector<std::string> classes;
  for (const edits::ClassRole& role : roles) classes.push_back(role.class_id);
  return with_show_mut_named(
      office, show, "set_roles",
      [&](const ShowState& state) {
        return edits::prepare_set_roles(state, person, roles, now,
                                        new_event_record_id(office, state, now));
      },
      naming_official(person, classes));
}

json set_role_command(Office& office, const json& args) {
  const std::string class_id = string_argument(args, "class");
  const std::uint64_t person = person_argument(args);
  const auto role = optional_text_argument(args, "role");
  const auto letter = optional_text_argument(args, "letter");
  const std::string show = string_argument(args, "show");
  const std::uint64_t now = office.now_millis();
  return with_show_mut_named(
      office, show, "set_role",
      [&](const ShowState& state) {
        return edits::prepare_set_roles(state, class_id, person, role, letter, now,
                                        new_event_record_id(office, state, now));
      },
      naming_official(person, {class_id}));
}

json set_event_role_command(Office& office, const json& args) {
  const std::uint64_t person = person_argument(args);
  // A role id or a number of days beyond 32 bits is refused rather than cut
  // to its low bits, which would name another role.
  const auto role = u32_argument(args, "role");
  if (!role) base::fail("missing argument role (its id)");
  const auto assignment = optional_text_argument(args, "assignment");
  const std::optional<std::uint32_t> days = u32_argument(args, "days");
  const bool responsible = flag_argument(args, "responsible");
  const std::string show = string_argument(args, "show");
  const std::uint64_t now = office.now_millis();
  return with_show_mut_named(
      office, show, "set_event_role",
      [&](const ShowState& state) {
        return edits::prepare_set_event_role(state, assignment, person, *role, days, responsible,
                                             now, new_event_record_id(office, state, now));
      },
      naming_event_role(person, *role));
}

json remove_event_role_command(Office& office, const json& args) {
  const std::string assignment = string_argument(args, "assignment");
  const std::string show = string_argument(args, "show");
  // Named as the show held the role before its removal.
  json touched;
  return with_show_mut_named(
      office, show, "remove_event_role",
      [&](const ShowState& state) {
        const auto held = state.assignments.find(assignment);
        touched = held == state.assignments.end() ? json(nullptr)
                                                  : touched_assignment(state, held->second);
        return edits::prepare_remove_event_role(state, assignment);
      },
      [&](const ShowState&) { return touched; });
}

// The way a ranking adds up, from `method` with `tie` and `tie_break`.
CombinedMethod method_argument(const json& args) {
  const std::string method = string_argument(args, "method");
  if (method == "penalties") {
    const std::string tie = text_argument_or(args, "tie", "none");
    if (tie == "none") return CombinedMethod{CombinedMethod::Penalties{}};
    if (tie == "faults") {
      return CombinedMethod{CombinedMethod::Penalties{
          show::PenaltiesTie{show::PenaltiesTie::Faults{string_argument(args, "tie_break")}}}};
    }
    if (tie == "result") {
      return CombinedMethod{CombinedMethod::Penalties{
          show::PenaltiesTie{show::PenaltiesTie::Result{string_argument(args, "tie_break")}}}};
    }
    base::fail("unknown tie-break {}", tie);
  }
  if (method == "ranks") {
    return CombinedMethod{CombinedMethod::Ranks{string_argument(args, "tie_break")}};
  }
  if (method == "percentages") {
    return CombinedMethod{CombinedMethod::Percentages{optional_text_argument(args, "tie_break")}};
  }
  base::fail("unknown way of ranking {}", method);
}

json set_combined_command(Office& office, const json& args) {
  // Without an id the ranking is new: "<device>-<now>", counted on past the
  // ids the show already holds so that two made in one millisecond differ.
  const auto given = optional_text_argument(args, "id");
  const std::uint64_t now = office.now_millis();
  const std::vector<std::string> classes =
      text_list_argument(args, "classes", "missing argument classes");
  const CombinedMethod method = method_argument(args);
  const std::string name = string_argument(args, "name");
  const std::string show = string_argument(args, "show");
  std::string id = given.value_or("");
  json answer = with_show_mut_named(
      office, show, "set_combined",
      [&](const ShowState& state) {
        if (!given) id = edits::new_combined_id(state, office.device_id(), now);
        return edits::prepare_set_combined(state, id, classes, method, name);
      },
      [&id](const ShowState& state) { return touched_ranking(state, id); });
  answer["id"] = id;
  return answer;
}

json remove_combined_command(Office& office, const json& args) {
  const std::string id = string_argument(args, "id");
  const std::string show = string_argument(args, "show");
  // Named as the show held it before its removal.
  json touched;
  return with_show_mut_named(
      office, show, "remove_combined",
      [&](const ShowState& state) {
        touched = touched_ranking(state, id);
        return edits::prepare_remove_combined(state, id);
      },
      [&](const ShowState&) { return touched; });
}

const CommandRow kRolesCommands[] = {
    {"set_roles", set_roles_command},           {"set_role", set_role_command},
    {"set_event_role", set_event_role_command}, {"remove_event_role", remove_event_role_command},
    {"set_combined", set_combined_command},     {"remove_combined", remove_combined_command},
};

}  // namespace

std::span<const CommandRow> roles_commands() {
  return kRolesCommands;
}

}  // namespace corvano::office
