#pragma once
// Riders and horses for the entry commands: the rider or horse a command
// names (a person or horse of the show, one of the registry, or a guest
// horse) turned into the show's records, and the two rules that decide who
// may ride a guest horse and which horses are paid up for the show's sport
// year.
//
//   edits::Changes changes;
//   const edits::ResolvedRider rider = edits::resolve_rider(state.persons, arg, changes);
//   // changes now holds PersonAdded and PrivateDataDelivered for a registry
//   // person new to the show; rider.person is a copy either way.
//
// All of it is pure; only `resolve_rider` can fail.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/fedapi/persons.hpp"
#include "corvano/show/change.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits {

// A rider made concrete: a copy of the person and the names the entry keeps.
struct ResolvedRider {
  show::Person person;
  show::RiderOnEntry on_entry;
};

// A registry person: the show's person of that id when it has one, else the
// registry person, whose `PersonAdded` and `PrivateDataDelivered` (its
// contact, no notes) are appended to `changes`. A bare number: the show's
// person, else "unknown rider {}".
ResolvedRider resolve_rider(const std::map<std::uint64_t, show::Person>& persons,
                            const fedapi::RiderArg& rider, std::vector<show::Change>& changes);

// The names an entry keeps of its rider.
show::RiderOnEntry rider_on_entry_of(const show::Person& person);

// May the holder of these licences ride a guest horse? The lower-cased text
// contains "gast", or one of its comma-cut pieces ends with "rbe"; an empty
// text never passes.
bool guest_licence_rule(std::string_view licences);

// The first four characters of the event's first day read as an unsigned
// decimal number ("+" allowed); none without an event or such a number.
std::optional<std::uint32_t> show_sport_year(const show::ShowState& state);

// Holds without a year, when the record has no array "bezahlte_sportjahre",
// or when one of its items reads as an id equal to the year.
bool paid_sport_year_rule(const nlohmann::json& record, std::optional<std::uint32_t> year);

// A guest horse's name as the show stores it: Unicode white space cut at both
// ends, then the full Unicode upper-case mapping; "a guest horse needs a
// name" when nothing is left.
std::string guest_horse_name(std::string_view name);

// The entry's horse object in the federation's form: "pferd_id",
// "pferdename", "pferd_signalement", "pferd_besitzer", "pferd_zuechter" and
// an empty "einsaetze".
nlohmann::json entry_horse_object(const show::Horse& horse);

}  // namespace corvano::edits
