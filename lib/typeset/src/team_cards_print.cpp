// The team start cards print: one card per team of a team class (or the
// card of one team), each with its riders in start order, the rounds of the
// class for teams and the words of the cards.

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/show/placeholder_horse.hpp"
#include "corvano/typeset/print_values.hpp"
#include "corvano/typeset/start_cards_print.hpp"
#include "corvano/views/class_row.hpp"
#include "corvano/views/entry_rows.hpp"
#include "print_words.hpp"

namespace corvano::typeset {

using nlohmann::json;

// Gathers the data for the team card template and returns it as a PrintDocument. The entry point
// checks the class and the optional team, copies and sorts the start list, and hands it to
// collect_team_objects, which asks team_card for one object per team; that in turn builds a row
// for each start whose entry belongs to the team. The helpers keep the order of the starts they
// are given, so the sort has to come first. The show state is read and not changed.
json build_team_card_rider(const show::ShowState& state, const show::Start& start,
                           const show::Entry& entry) {
  const RiderNameParts rider = rider_name_parts(state, entry);
  // The short name is what follows the last space: "Rider van Berg" gives "Berg", and a name
  // without a space stays whole.
  const std::size_t last_space = rider.name.rfind(' ');
  std::string signalement;
  // The first horse record alone is read. The type checks come before the lookup and the
  // conversion, so a missing record or a value that is not text leaves the field empty instead of
  // throwing.
  if (!entry.horses_on_entry.empty() && entry.horses_on_entry.front().is_object()) {
    const json& record = entry.horses_on_entry.front();
    const auto found = record.find("pferd_signalement");
    if (found != record.end() && found->is_string()) signalement = found->get<std::string>();
  }
  std::string rider_text = name_with_category_mark(state, entry, rider.name);
  if (!rider.town.empty()) rider_text += ", " + rider.town;
  // An entry without a horse and one with the placeholder horse both print an empty passport
  // number.
  const bool passport = entry.horse && *entry.horse != show::kPlaceholderHorse;
  // Start number and level go out as text so that an absent one can be an empty string. A rider
  // who does not start keeps a row and is marked by the flag.
  return json{
      {"number", start.start_number ? std::to_string(*start.start_number) : ""},
      {"short", last_space == std::string::npos ? rider.name : rider.name.substr(last_space + 1)},
      {"horse", views::horse_name(state, entry)},
      {"signalement", std::move(signalement)},
      {"passport", passport ? std::to_string(*entry.horse) : ""},
      {"rider", std::move(rider_text)},
      {"licence", std::to_string(entry.rider)},
      {"level", entry.stage ? std::to_string(*entry.stage) : ""},
      {"gwp_rider", format_decimal_or_zero(entry.winning_points.rider)},
      {"gwp_horse", format_decimal_or_zero(entry.winning_points.horse)},
      {"gwp_pair", format_decimal_or_zero(entry.winning_points.pair)},
      {"not_starting", entry.status == show::EntryStatus::NotStarting}};
}

// Gives no card for a team id the show does not hold. A team without starts still gets a card,
// with an empty rider list.
std::optional<json> team_card(const show::ShowState& state,
                              const std::vector<show::Start>& sorted_starts,
                              const std::string& team_id, std::size_t position) {
  const auto team = state.teams.find(team_id);
  if (team == state.teams.end()) return std::nullopt;
  json riders = json::array();
  for (const show::Start& start : sorted_starts) {
    const auto entry = state.entries.find(start.entry);
    // The test for a missing entry must come first, since the second half dereferences the
    // iterator.
    if (entry == state.entries.end() || entry->second.team != team_id) continue;
    riders.push_back(build_team_card_rider(state, start, entry->second));
  }
  return json{{"order", position + 1}, {"name", team->second.name}, {"riders", std::move(riders)}};
}

json collect_team_objects(const show::ShowState& state, const show::Class& cls,
                          const std::optional<std::string>& team,
                          const std::vector<show::Start>& sorted_starts) {
  json teams = json::array();
  // The loop runs over the full list even for one team, because the index becomes the printed
  // order: in the list A, X, B, team B has order 3 whether or not it is printed alone.
  for (std::size_t i = 0; i < cls.teams.size(); ++i) {
    if (team && cls.teams[i] != *team) continue;
    if (auto card = team_card(state, sorted_starts, cls.teams[i], i)) {
      teams.push_back(std::move(*card));
    }
  }
  return teams;
}

PrintDocument build_team_start_cards_print(const show::ShowState& state, std::string_view class_id,
                                           const TeamCardOptions& options, Language language,
                                           std::string_view printed) {
  const auto word = [language](std::string_view fr, std::string_view de) {
    return print_word(fr, de, language);
  };
  const auto found = state.classes.find(std::string(class_id));
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  const show::Class& cls = found->second;
  if (cls.teams.empty()) {
    throw base::Failure(
        word("Ce n\u2019est pas une épreuve par équipes.", "Das ist keine Mannschaftsprüfung."));
  }
  // The team is looked up in the class's own list. One that is listed but unknown to the show
  // passes here and ends with no card.
  if (options.team && std::ranges::find(cls.teams, *options.team) == cls.teams.end()) {
    base::fail("team {} is not in class {}", *options.team, cls.number);
  }
  std::vector<show::Start> starts;
  if (const auto list = state.start_lists.find(cls.id); list != state.start_lists.end()) {
    starts = list->second;
  }
  // Starts with the same order value keep their place from the list.
  std::ranges::stable_sort(starts, {}, &show::Start::order);
  json teams = collect_team_objects(state, cls, options.team, starts);

  std::string title;
  // The singular title needs a card to take the name from; without one the plural title is used.
  if (options.team && !teams.empty()) {
    // This refers into teams, so the title has to be finished before teams is moved into the data.
    const json& name = teams.front()["name"];
    title = word("Carte de départ de l\u2019équipe", "Equipen-Startkarte") + " " +
            class_number_for_title(cls, language) + " \u2013 " +
            (name.is_string() ? name.get<std::string>() : "");
  } else {
    title = word("Cartes de départ des équipes", "Equipen-Startkarten") + " " +
            class_number_for_title(cls, language);
  }
  const auto published = state.published_classes.find(cls.published);
  // A class without a published record counts as not dropped.
  const bool dropped =
      published != state.published_classes.end() && published->second.team_size == 4u;

  json data = print_event_head(state, language, title, printed);
  data["teams"] = std::move(teams);
  data["paper"] = options.paper_a5 ? "a5" : "a4";
  data["class_number"] = cls.number;
  data["class_name"] = views::class_title(state, cls);
  data["class"] = build_card_class(state, cls, language);
  data["rounds"] = build_card_rounds(state, cls, language, true);
  data["dropped"] = dropped;
  set_card_labels(data, language);
  static constexpr PrintWord kTeamLabels[] = {
      {"team_cards", "Cartes de départ des équipes", "Equipen-Startkarten"},
      {"team", "Équipe", "Equipe"},
      {"horse_short", "cheval", "Pferd"},
      {"rider_short", "cav.", "Reiter"},
      {"pair_short", "couple", "Paar"},
      {"signalement", "Signalement", "Signalement"},
      {"level", "Niv.", "Stufe"},
  };
  // Added to the labels set above, so the template finds both sets under one key.
  set_print_words(data["labels"], kTeamLabels, language);
  // Number 12 is the place of "team_cards" in the template name table.
  return PrintDocument{.title = std::move(title), .data = std::move(data), .template_number = 12};
}

}  // namespace corvano::typeset
