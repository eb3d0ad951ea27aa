// Whom and where an edit touched, as its answer names it for the page's
// toast (a late entry into a class without a start list, a starter marked
// not starting, a new horse in some of a pair's classes, a class finalised,
// a judge given a class), and as the toasts of its undo and redo name it.

#include "entries_touched.hpp"

#include <algorithm>

#include "corvano/views/entry_rows.hpp"
#include "corvano/views/small_views.hpp"

namespace corvano::office {

using nlohmann::json;

namespace {

void add(json& list, const std::string& text) {
  if (!text.empty() && std::ranges::find(list, json(text)) == list.end()) list.push_back(text);
}

void add_class(json& numbers, const show::ShowState& state, const std::string& id) {
  const auto cls = state.classes.find(id);
  if (cls != state.classes.end()) add(numbers, cls->second.number);
}

// The numbers of the classes whose start lists hold the entry.
json starting_in(const show::ShowState& state, std::uint64_t entry) {
  json numbers = json::array();
  for (const auto& [id, starts] : state.start_lists) {
    if (std::ranges::find(starts, entry, &show::Start::entry) != starts.end()) {
      add_class(numbers, state, id);
    }
  }
  return numbers;
}

}  // namespace

json touched_entries(const show::ShowState& state, const std::vector<std::uint64_t>& entries,
                     const std::vector<std::string>& classes) {
  json riders = json::array();
  json horses = json::array();
  json numbers = json::array();
  for (const std::uint64_t id : entries) {
    const auto entry = state.entries.find(id);
    if (entry == state.entries.end()) continue;
    add(riders, views::rider_display(state, entry->second).name);
    add(horses, views::horse_name(state, entry->second));
    if (!classes.empty()) continue;
    const json starting = starting_in(state, id);
    for (const json& number : starting) add(numbers, number.get<std::string>());
    if (!starting.empty()) continue;
    const auto published = state.published_classes.find(entry->second.published);
    if (published != state.published_classes.end()) add(numbers, published->second.number);
  }
  for (const std::string& id : classes) add_class(numbers, state, id);
  return {{"classes", numbers}, {"horses", horses}, {"riders", riders}};
}

Namer naming_entries(const std::vector<std::uint64_t>& entries,
                     const std::vector<std::string>& classes) {
  return [entries, classes](const show::ShowState& state) {
    return touched_entries(state, entries, classes);
  };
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
    if (named) add(numbers, cls.number);
  }
  return {
      {"classes", numbers}, {"horses", json::array()}, {"riders", json::array()}, {"teams", teams}};
}

Namer naming_team(const std::string& team, const std::vector<std::string>& classes) {
  return
      [team, classes](const show::ShowState& state) { return touched_team(state, team, classes); };
}

Namer naming_competitor(const show::Competitor& competitor, const std::string& class_id) {
  if (const auto* team = std::get_if<show::Competitor::Team>(&competitor.value)) {
    return naming_team(team->id, {class_id});
  }
  return naming_entries({std::get<show::Competitor::Entry>(competitor.value).id}, {class_id});
}

json touched_classes(const show::ShowState& state, const std::vector<std::string>& classes) {
  json numbers = json::array();
  for (const std::string& id : classes) add_class(numbers, state, id);
  return {{"classes", numbers}, {"horses", json::array()}, {"riders", json::array()}};
}

Namer naming_classes(const std::vector<std::string>& classes) {
  return [classes](const show::ShowState& state) { return touched_classes(state, classes); };
}

Namer naming_published(std::uint64_t published) {
  return [published](const show::ShowState& state) {
    json numbers = json::array();
    const auto found = state.published_classes.find(published);
    if (found != state.published_classes.end()) add(numbers, found->second.number);
    return json{{"classes", numbers}, {"horses", json::array()}, {"riders", json::array()}};
  };
}

json touched_official(const show::ShowState& state, std::uint64_t person,
                      const std::vector<std::string>& classes) {
  json officials = json::array();
  add(officials, views::find_person_and_official(state, person).first);
  json touched = touched_classes(state, classes);
  touched["officials"] = std::move(officials);
  return touched;
}

Namer naming_official(std::uint64_t person, const std::vector<std::string>& classes) {
  return [person, classes](const show::ShowState& state) {
    return touched_official(state, person, classes);
  };
}

json touched_ranking(const show::ShowState& state, const std::string& id) {
  json rankings = json::array();
  const auto found = state.combined.find(id);
  if (found != state.combined.end()) add(rankings, found->second.name);
  return {{"classes", json::array()},
          {"horses", json::array()},
          {"rankings", rankings},
          {"riders", json::array()}};
}

Namer naming_ranking(const std::string& id) {
  return [id](const show::ShowState& state) { return touched_ranking(state, id); };
}

std::optional<std::string> entry_flags_change(std::optional<bool> not_starting,
                                              std::optional<bool> hors_concours) {
  if (not_starting.has_value() == hors_concours.has_value()) return std::nullopt;
  if (not_starting) return *not_starting ? "entry_not_starting" : "entry_starts_again";
  return *hors_concours ? "entry_hors_concours" : "entry_in_competition";
}

}  // namespace corvano::office
