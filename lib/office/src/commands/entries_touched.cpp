// Whom and where an entry edit touched, as its answer names it for the
// page's toast (a late entry into a class without a start list, a starter
// marked not starting, a new horse in some of a pair's classes).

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

}  // namespace corvano::office
