#pragma once
// Pieces that several upload bodies share: the rider named on an entry, the
// first horse of an entry, and the counting of a class's stored starts.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "corvano/show/ranking.hpp"
#include "corvano/show/state.hpp"

namespace corvano::fedapi::uploads {

// The rider of an entry as the federation lists it: from the names written on
// the entry, else from the show's person, else all empty.
struct RiderNames {
  std::string first_name;
  std::string last_name;
  std::string town;
  std::string club;
};
RiderNames entry_rider_names(const show::ShowState& state, const show::Entry& entry);

// "<last name> <first name>".
std::string rider_name_text(const RiderNames& names);

// "pferd_id" and "pferd_name" of the first horse record, when the entry has
// one ("pferd_id" and "pferdename" copied, null when absent).
void put_first_horse(nlohmann::json& row, const show::Entry& entry);

// The class's stored starts whose entry the show holds.
std::uint64_t counted_starts(const show::ShowState& state, const std::string& class_id);

// The entry's stage as a JSON integer, or null.
nlohmann::json stage_value(const show::Entry& entry);

// The team's name, or the empty text when the show has no such team.
std::string team_name(const show::ShowState& state, const std::string& team_id);

// The text a key sorts under when it names a field: its first "strafpunkte_"
// replaced by "punkte_".
std::string points_key(const std::string& field);

}  // namespace corvano::fedapi::uploads

namespace corvano::fedapi::uploads {

// The programme definition of an id, when the show holds it.
const show::ProgrammeDef* programme_def(const show::ShowState& state,
                                        std::optional<std::uint32_t> id);

// A ranked line's rank, or 99 for a line out of the ranking.
std::uint32_t rank_or_99(const show::RankedRow& row);

}  // namespace corvano::fedapi::uploads
