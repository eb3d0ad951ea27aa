// The officials' plan: every person with an assignment in the show, with
// their roles at the event as a whole and, day by day, the classes they work
// in and the role they hold there.

#include <algorithm>
#include <map>
#include <set>

#include "corvano/show/sort_keys.hpp"
#include "corvano/typeset/list_prints.hpp"
#include "list_values.hpp"

namespace corvano::typeset {

namespace {

using nlohmann::json;

// One class an official works in, as the plan lists it.
struct ClassItem {
  std::optional<std::uint32_t> position;
  std::string text;
};

// A dressage judge's position (any role code that begins with "DRI", such as
// "DRITdj"), "S" for a style judge, else the role code.
std::string role_label(const show::Assignment& assignment) {
  if (assignment.role.starts_with("DRI") && assignment.letter) return *assignment.letter;
  if (assignment.role == "co-style") return "S";
  return assignment.role;
}

struct PlanNames {
  std::string name;
  std::string town;
};

// From the show's persons, else its officials, else empty.
PlanNames official_plan_names(const show::ShowState& state, std::uint64_t person) {
  if (const auto found = state.persons.find(person); found != state.persons.end()) {
    return {found->second.first_name + " " + found->second.last_name, found->second.town};
  }
  if (const auto found = state.officials.find(person); found != state.officials.end()) {
    return {found->second.first_name + " " + found->second.last_name, found->second.town};
  }
  return {};
}

}  // namespace

json official_plan_row(const show::ShowState& state, std::uint64_t person, std::string name,
                       std::string town, const views::EventOfficials& event_officials,
                       Language language) {
  std::vector<std::string> roles;
  for (const views::EventRoleRow& row : event_officials.rows) {
    if (row.person != person) continue;
    std::string role = row.role_name;
    if (row.days) {
      role += " (" + std::to_string(*row.days) + " " + print_word("j.", "T.", language) + ")";
    }
    roles.push_back(std::move(role));
  }
  std::map<std::string, std::vector<ClassItem>> by_date;
  for (const auto& [id, assignment] : state.assignments) {
    if (assignment.person != person || !assignment.class_id) continue;
    const auto cls = state.classes.find(*assignment.class_id);
    if (cls == state.classes.end()) continue;
    by_date[cls->second.date].push_back(
        {cls->second.position, cls->second.number + " (" + role_label(assignment) + ")"});
  }
  json days = json::array();
  for (auto& [date, items] : by_date) {
    // Classes without a position first, then by position, then by text.
    std::ranges::stable_sort(items, [](const ClassItem& a, const ClassItem& b) {
      return std::tuple(a.position.has_value(), a.position.value_or(0), std::string_view(a.text)) <
             std::tuple(b.position.has_value(), b.position.value_or(0), std::string_view(b.text));
    });
    std::vector<std::string> texts;
    for (const ClassItem& item : items) texts.push_back(item.text);
    days.push_back(json{{"date", format_long_date(date, language, false)},
                        {"classes", join_all(texts, " · ")}});
  }
  return json{{"name", std::move(name)},
              {"town", std::move(town)},
              {"event_roles", join_all(roles, ", ")},
              {"days", std::move(days)}};
}

PrintDocument build_officials_plan_print(const show::ShowState& state, Language language,
                                         std::string_view printed) {
  const views::EventOfficials event_officials =
      views::build_event_officials(state, language_code(language));
  std::set<std::uint64_t> persons;
  for (const auto& [id, assignment] : state.assignments) persons.insert(assignment.person);
  std::vector<std::pair<std::string, json>> rows;
  for (const std::uint64_t person : persons) {
    PlanNames names = official_plan_names(state, person);
    std::string key = show::lower_case(names.name);
    rows.emplace_back(std::move(key),
                      official_plan_row(state, person, std::move(names.name), std::move(names.town),
                                        event_officials, language));
  }
  std::ranges::stable_sort(rows, {}, &std::pair<std::string, json>::first);
  json officials = json::array();
  for (auto& [key, row] : rows) officials.push_back(std::move(row));
  std::string title = print_word("Plan des officiels", "Einsatzplan", language);
  json data = print_event_head(state, language, title, printed);
  data["officials"] = std::move(officials);
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 10};
}

}  // namespace corvano::typeset
