// Whom and where an entry edit touched, as its answer names it for the
// page's toast (a late entry into a class without a start list, a starter
// marked not starting, a new horse in some of a pair's classes), and the
// same of a team edit (the team and its classes).

#include "entries_touched.hpp"

#include <algorithm>

#include "corvano/office/show_road.hpp"
#include "corvano/views/entry_rows.hpp"

namespace corvano::office {

using nlohmann::json;

json touched_entries(const show::ShowState& state, const std::vector<std::uint64_t>& entries,
                     const std::vector<std::string>& classes) {
  json riders = json::array();
  json horses = json::array();
  json numbers = json::array();
  const auto add = [](json& list, const std::string& text) {
    if (!text.empty() && std::ranges::find(list, json(text)) == list.end()) list.push_back(text);
  };
  for (const std::uint64_t id : entries) {
    const auto entry = state.entries.find(id);
    if (entry == state.entries.end()) continue;
    add(riders, views::rider_display(state, entry->second).name);
    add(horses, views::horse_name(state, entry->second));
    if (!classes.empty()) continue;
    const auto published = state.published_classes.find(entry->second.published);
    if (published != state.published_classes.end()) add(numbers, published->second.number);
  }
  for (const std::string& id : classes) {
    const auto cls = state.classes.find(id);
    if (cls != state.classes.end()) add(numbers, cls->second.number);
  }
  return {{"classes", numbers}, {"horses", horses}, {"riders", riders}};
}

json naming_touched(Office& office, const std::string& show, json answer,
                    const std::vector<std::uint64_t>& entries,
                    const std::vector<std::string>& classes) {
  if (answer.contains("unchanged")) return answer;
  answer["touched"] = with_show(office, show, [&](const show::ShowStore& store) {
    return touched_entries(store.state, entries, classes);
  });
  return answer;
}

json touched_team(const show::ShowState& state, const std::string& team,
                  const std::vector<std::string>& classes) {
  json teams = json::array();
  json numbers = json::array();
  const auto held = state.teams.find(team);
  if (held != state.teams.end() && !held->second.name.empty()) teams.push_back(held->second.name);
  for (const auto& [id, cls] : state.classes) {
    const bool named = classes.empty() ? std::ranges::count(cls.teams, team) > 0
                                       : std::ranges::count(classes, id) > 0;
    if (named && std::ranges::find(numbers, json(cls.number)) == numbers.end()) {
      numbers.push_back(cls.number);
    }
  }
  return {
      {"classes", numbers}, {"horses", json::array()}, {"riders", json::array()}, {"teams", teams}};
}

json naming_team(Office& office, const std::string& show, json answer, const std::string& team,
                 const std::vector<std::string>& classes) {
  if (answer.contains("unchanged")) return answer;
  answer["touched"] = with_show(office, show, [&](const show::ShowStore& store) {
    return touched_team(store.state, team, classes);
  });
  return answer;
}

}  // namespace corvano::office
