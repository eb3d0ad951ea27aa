/*
 * Builds the JSON rows for searching a show's riders and horses, for the teams of a published
 * class and for a person's address, all read from a state that is not changed. Both searches split
 * the query into words, collect pointers to the matches, sort them and only then turn the first
 * few into rows. The guest flag of a row is worked out from the licence text, and the paid flag
 * from the horse's record and a sport year that the caller hands in. Missing data mostly gives a
 * neutral answer instead of a failure; an unknown person in the address view does fail.
 */
#include "corvano/views/people_views.hpp"

#include <algorithm>
#include <set>

#include "corvano/base/failure.hpp"
#include "corvano/fedapi/persons.hpp"
#include "corvano/show/placeholder_horse.hpp"
#include "corvano/show/sort_keys.hpp"
#include "corvano/show/view_orders.hpp"

namespace corvano::views {

using nlohmann::json;
using show::ShowState;

namespace {

// The most rows one search returns.
constexpr std::size_t kShowRows = 12;

// An id as the federation writes one: a whole number, or a text of digits
// with an optional leading "+".
std::optional<std::uint64_t> id_of_value(const json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  // Reached by numbers stored as signed, which the JSON library keeps apart from unsigned ones.
  // The check keeps a negative number from turning into a huge id in the cast.
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  }
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  const std::uint64_t number = show::text_number_key64(text);
  // kNoNumber64 marks a text that is no number. The greatest 64-bit value, written in exactly
  // these digits, is accepted even when its key equals that mark.
  if (number == show::kNoNumber64 && text != "18446744073709551615") return std::nullopt;
  return number;
}

}  // namespace

// Works on any licence text and is used for riders here. It is true if "gast" occurs anywhere, or
// if a piece between commas ends in "rbe", in upper or lower case.
bool horse_is_guest(std::string_view licences) {
  if (licences.empty()) return false;
  const std::string lowered = show::lower_case(licences);
  if (lowered.find("gast") != std::string::npos) return true;
  std::size_t begin = 0;
  while (true) {
    const std::size_t comma = lowered.find(',', begin);
    // Pieces are not trimmed, but a blank after a comma does no harm as only the end is compared:
    // "A, RBE" gives "a" and " rbe", and the second matches.
    const std::string_view piece = std::string_view(lowered).substr(
        begin, comma == std::string::npos ? std::string::npos : comma - begin);
    if (piece.ends_with("rbe")) return true;
    if (comma == std::string::npos) return false;
    begin = comma + 1;
  }
}

// Answers false only when there is a list of years and the wanted one is not in it. Without a
// year, a record or a list nothing is known against the horse, so it counts as paid; an empty list
// counts as unpaid.
bool has_paid_sport_year(const json& record, std::optional<std::uint64_t> year) {
  if (!year || !record.is_object()) return true;
  const auto years = record.find("bezahlte_sportjahre");
  if (years == record.end() || !years->is_array()) return true;
  // The years may be numbers or texts, so 2024 and "2024" both match. An item that is no id gives
  // an empty optional, which cannot equal the year, as that is known to be set here.
  return std::ranges::any_of(*years,
                             [&year](const json& item) { return id_of_value(item) == year; });
}

// Takes the year from the first four characters of the event's start, so "2025-03-01" gives 2025.
// Without an event or a readable year the result is empty, which has_paid_sport_year takes as
// paid.
std::optional<std::uint64_t> show_sport_year(const ShowState& state) {
  if (!state.event || state.event->from.size() < 4) return std::nullopt;
  const std::string_view head = std::string_view(state.event->from).substr(0, 4);
  const std::uint32_t year = show::text_number_key(head);
  if (year == show::kNoNumber32) return std::nullopt;
  return year;
}

json rider_search_row(const show::Person& person, bool in_show) {
  return {{"person", person.id},         {"name", person.first_name + " " + person.last_name},
          {"town", person.town},         {"club", person.club},
          {"licences", person.licences}, {"guest", horse_is_guest(person.licences)},
          {"in_show", in_show}};
}

json horse_search_row(const show::Horse& horse, bool in_show, std::optional<std::uint64_t> year) {
  std::string detail = horse.signalement;
  // The separator is written only between two parts, so an owner without a signalement stands
  // alone.
  if (!horse.owner.empty()) detail += (detail.empty() ? "" : " \u00b7 ") + horse.owner;
  return {{"horse", horse.id},
          {"name", horse.name},
          {"detail", detail},
          {"in_show", in_show},
          {"paid", has_paid_sport_year(horse.record, year)}};
}

std::vector<json> search_riders(const ShowState& state, std::string_view query) {
  const std::vector<std::string> words = fedapi::search_query_words(query);
  std::vector<json> rows;
  if (words.empty()) return rows;
  // Only persons who ride in some entry are found. The set names a rider with several entries
  // once.
  std::set<std::uint64_t> riders;
  for (const auto& [id, entry] : state.entries) riders.insert(entry.rider);
  std::vector<const show::Person*> found;
  for (const auto& [id, person] : state.persons) {
    if (!riders.contains(id)) continue;
    if (fedapi::person_search_text(words, person)) found.push_back(&person);
  }
  std::ranges::stable_sort(found, [](const show::Person* a, const show::Person* b) {
    return show::compare_person_names(*a, *b);
  });
  for (const show::Person* person : found) {
    // The limit applies after sorting, so the rows are the first by name among all matches.
    if (rows.size() == kShowRows) break;
    rows.push_back(rider_search_row(*person, true));
  }
  return rows;
}

std::vector<json> search_horses(const ShowState& state, std::string_view query,
                                std::optional<std::uint64_t> year) {
  const std::vector<std::string> words = fedapi::search_query_words(query);
  std::vector<json> rows;
  if (words.empty()) return rows;
  std::vector<const show::Horse*> found;
  for (const auto& [id, horse] : state.horses) {
    // The placeholder is no real horse and must not be offered as a match. Entries are not looked
    // at here, unlike in the search for riders.
    if (id == show::kPlaceholderHorse) continue;
    if (fedapi::horse_search_text(words, horse)) found.push_back(&horse);
  }
  std::ranges::stable_sort(found, {}, &show::Horse::name);
  for (const show::Horse* horse : found) {
    if (rows.size() == kShowRows) break;
    rows.push_back(horse_search_row(*horse, true, year));
  }
  return rows;
}

// Follows entry, rider and licences in turn; a missing link on the way gives false.
bool entry_rider_is_guest(const ShowState& state, std::optional<std::uint64_t> entry) {
  if (!entry) return false;
  const auto found = state.entries.find(*entry);
  if (found == state.entries.end()) return false;
  const auto person = state.persons.find(found->second.rider);
  return person != state.persons.end() && horse_is_guest(person->second.licences);
}

// Every team of the published class starts with a count of 0, so teams without riders are listed
// too. What is counted is entries, so a rider with two entries in a team counts twice.
std::vector<std::pair<std::string, std::uint64_t>> collect_published_teams(
    const ShowState& state, std::uint64_t published) {
  std::vector<std::pair<std::string, std::uint64_t>> teams;
  for (const auto& [id, team] : state.teams) {
    if (team.published == published) teams.emplace_back(id, 0);
  }
  for (const auto& [id, entry] : state.entries) {
    // Entries on the waiting list do not count towards their team.
    if (entry.published != published || entry.waiting_list || !entry.team) continue;
    const auto team =
        std::ranges::find(teams, *entry.team, &std::pair<std::string, std::uint64_t>::first);
    if (team != teams.end()) ++team->second;
  }
  return teams;
}

json teams_view(const ShowState& state, std::uint64_t published) {
  const auto found = state.published_classes.find(published);
  // Stays null in the JSON when the class is unknown or sets no team size.
  json size = nullptr;
  if (found != state.published_classes.end() && found->second.team_size) {
    size = *found->second.team_size;
  }
  std::vector<json> rows;
  for (const auto& [id, riders] : collect_published_teams(state, published)) {
    // The ids come from state.teams itself, so at() finds each of them.
    rows.push_back({{"id", id}, {"name", state.teams.at(id).name}, {"riders", riders}});
  }
  std::ranges::stable_sort(rows, show::compare_by_name_key);
  return {{"size", size}, {"teams", rows}};
}

json address_view(const ShowState& state, std::uint64_t person) {
  const auto found = state.persons.find(person);
  if (found == state.persons.end()) base::fail("unknown person {}", person);
  show::Contact contact;
  const auto held = state.contacts.find(person);
  // A person without a stored contact keeps the default one, so the address still has all its
  // keys.
  if (held != state.contacts.end()) contact = held->second;
  return {{"town", found->second.town},           {"street", contact.street},
          {"postcode", contact.postcode},         {"email", contact.email},
          {"phone_mobile", contact.phone_mobile}, {"phone_private", contact.phone_private}};
}

}  // namespace corvano::views
