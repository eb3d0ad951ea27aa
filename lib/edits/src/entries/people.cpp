// Riders and horses of the entry commands: resolving the rider a command
// names, the guest-licence and paid-sport-year rules, guest horse names and
// the federation's horse object.

#include <algorithm>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/edits/entries_people.hpp"
#include "corvano/fedapi/values.hpp"
#include "corvano/show/sort_keys.hpp"
#include "start_order/texts.hpp"

namespace corvano::edits {

using nlohmann::json;
using show::ShowState;

show::RiderOnEntry rider_on_entry_of(const show::Person& person) {
  return {person.first_name, person.last_name, person.town, person.club};
}

// Finds the rider and the names to write on the entry. A registry rider the show already holds is
// taken as held, so the registry's version does not replace it. Only a new one adds changes: the
// person, then the contact data in a change of its own.
ResolvedRider resolve_rider(const std::map<std::uint64_t, show::Person>& persons,
                            const fedapi::RiderArg& rider, std::vector<show::Change>& changes) {
  show::Person person;
  if (const auto* registry = std::get_if<fedapi::RegistryRider>(&rider)) {
    const auto held = persons.find(registry->person.id);
    if (held != persons.end()) {
      person = held->second;
    } else {
      person = registry->person;
      changes.push_back(show::PersonAdded{registry->person});
      changes.push_back(show::PrivateDataDelivered{{registry->contact}, {}});
    }
  } else {
    const std::uint64_t id = std::get<fedapi::ShowPerson>(rider).id;
    const auto held = persons.find(id);
    if (held == persons.end()) base::fail("unknown rider {}", id);
    person = held->second;
  }
  // The names must be copied first, because the return moves `person` away.
  show::RiderOnEntry names = rider_on_entry_of(person);
  return {std::move(person), std::move(names)};
}

// True when "gast" stands anywhere in the text or one of its comma-separated items ends in "rbe",
// in either case of letters: "R3,RBE" passes by its second item.
bool guest_licence_rule(std::string_view licences) {
  if (licences.empty()) return false;
  const std::string lowered = show::lower_case(licences);
  if (lowered.find("gast") != std::string::npos) return true;
  std::string_view rest = lowered;
  while (true) {
    const std::size_t comma = rest.find(',');
    // At the last item `comma` is `npos` and `substr` takes all that is left, so that item is
    // tested before the loop gives up.
    if (rest.substr(0, comma).ends_with("rbe")) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

// Reads the year from the first four characters of the event's start, so "2031-05-02" gives 2031.
// No event, a shorter text or no number there gives no year.
std::optional<std::uint32_t> show_sport_year(const ShowState& state) {
  if (!state.event || state.event->from.size() < 4) return std::nullopt;
  const std::uint32_t year =
      show::text_number_key(std::string_view(state.event->from).substr(0, 4));
  if (year == show::kNoNumber32) return std::nullopt;
  return year;
}

// Refuses only on evidence: without a year or without a list the horse passes, but an empty list
// does not.
bool paid_sport_year_rule(const json& record, std::optional<std::uint32_t> year) {
  if (!year) return true;
  const json& years = fedapi::member(record, "bezahlte_sportjahre");
  if (!years.is_array()) return true;
  return std::ranges::any_of(
      years, [&](const json& item) { return fedapi::id_from_value(item) == std::uint64_t{*year}; });
}

// The name is trimmed before the test, so one of blanks alone is refused too.
std::string guest_horse_name(std::string_view name) {
  std::string upper = upper_case(base::trim_white_space(name));
  if (upper.empty()) base::fail("a guest horse needs a name");
  return upper;
}

json entry_horse_object(const show::Horse& horse) {
  return {{"pferd_id", horse.id},
          {"pferdename", horse.name},
          {"pferd_signalement", horse.signalement},
          {"pferd_besitzer", horse.owner},
          {"pferd_zuechter", horse.breeder},
          {"einsaetze", json::array()}};
}

}  // namespace corvano::edits
