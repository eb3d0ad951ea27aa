#pragma once
// The horses named on a federation entry. An entry names up to six horses
// (`pferd_id` ... `pferd6_id`) or a guest horse by name (`gastpferd_name`);
// the show keeps one object per named horse in the federation's keys, with
// the driving phases of the entry's class under "einsaetze". An entry with a
// guest horse names the horse id 5, under which the placeholder horse stands
// when no real horse 5 is known.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

namespace corvano::fedapi {

// Horse id -> the federation's horse record.
using HorseTable = std::unordered_map<std::uint64_t, nlohmann::json>;

// Key of the federation's horse record -> key of the delivered horse object,
// each copied only when the record has it.
inline constexpr std::pair<const char*, const char*> kDeliveredHorseKeys[] = {
    {"name", "pferdename"},
    {"signalement_label", "pferd_signalement"},
    {"besitzer", "pferd_besitzer"},
    {"mitbesitzer", "pferd_mitbesitzer"},
    {"zuechter", "pferd_zuechter"},
    {"hat_pony_startbewilligung", "hat_pony_startbewilligung"},
    {"pony_groessenkategorie", "pony_groessenkategorie"},
    {"vater_name", "vater_name"},
    {"mutter_name", "mutter_name"},
    {"vater_der_mutter_name", "vater_der_mutter_name"},
};

// The placeholder horse record ("PSEUDOPFERD"), a new value on each call.
nlohmann::json fed_pseudo_horse();

// The horse objects of an entry, in key order: the guest form when the entry
// names a guest horse, else the delivered form built from the table's record.
// Ids that are missing, unreadable, a number 0, or not in the table give no
// object. Never fails.
std::vector<nlohmann::json> fed_read_entry_horses(const nlohmann::json& entry,
                                                  const HorseTable& horses,
                                                  const std::vector<nlohmann::json>& phases);

}  // namespace corvano::fedapi
