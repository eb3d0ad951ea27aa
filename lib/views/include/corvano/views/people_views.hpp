#pragma once
// The show's people and horses as the page's pickers offer them: the teams
// of a published class with their riders, the rider and horse searches over
// the show (the office tops them up from the registry), and the contact data
// of one person.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/show/state.hpp"

namespace corvano::views {

// The guest-licence rule: the lower-cased licences contain "gast", or one
// of their comma-separated pieces ends with "rbe".
bool horse_is_guest(std::string_view licences);

// The paid-sport-year rule: no year, or no "bezahlte_sportjahre" array in
// the record, or one of its items (a whole number or a text of digits) is
// the year.
bool has_paid_sport_year(const nlohmann::json& record, std::optional<std::uint64_t> year);

// The first four characters of the event's first day read as a number;
// none without an event or such a number.
std::optional<std::uint64_t> show_sport_year(const show::ShowState& state);

// {"person", "name", "town", "club", "licences", "guest", "in_show"}.
nlohmann::json rider_search_row(const show::Person& person, bool in_show);

// {"horse", "name", "detail", "in_show", "paid"}.
nlohmann::json horse_search_row(const show::Horse& horse, bool in_show,
                                std::optional<std::uint64_t> year);

// The show's riders (persons riding an entry) matching every word of the
// query, by last and first name, at most 12.
std::vector<nlohmann::json> search_riders(const show::ShowState& state, std::string_view query);

// The show's horses but the placeholder 5 matching every word, by name, at
// most 12.
std::vector<nlohmann::json> search_horses(const show::ShowState& state, std::string_view query,
                                          std::optional<std::uint64_t> year);

// The `find_horses` guest flag: the entry is held and its rider, a person of
// the show, passes the guest-licence rule.
bool entry_rider_is_guest(const show::ShowState& state, std::optional<std::uint64_t> entry);

// {"size", "teams": [{"id", "name", "riders"}]} of a published class.
nlohmann::json teams_view(const show::ShowState& state, std::uint64_t published);

// The show's teams of a published class in id order, with the number of its
// entries not on the waiting list that name each.
std::vector<std::pair<std::string, std::uint64_t>> collect_published_teams(
    const show::ShowState& state, std::uint64_t published);

// The person's town and the contact data this show holds for the person.
// Throws "unknown person {}" for a person the show does not hold.
nlohmann::json address_view(const show::ShowState& state, std::uint64_t person);

}  // namespace corvano::views
