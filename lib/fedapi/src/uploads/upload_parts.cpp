/*
 * Looks things up in the show's state and turns them into small pieces of upload rows. The
 * functions keep no state of their own and leave the show unchanged; put_first_horse writes into
 * the row it is handed. A lookup that finds nothing raises no error: it yields empty text, zero, a
 * null pointer or an untouched row.
 */
#include "uploads/upload_parts.hpp"

#include "corvano/fedapi/values.hpp"

namespace corvano::fedapi::uploads {

RiderNames entry_rider_names(const show::ShowState& state, const show::Entry& entry) {
  // Names on the entry win as a whole: an empty town there stays empty and is not filled in from
  // the person record.
  if (entry.rider_on_entry) {
    const show::RiderOnEntry& named = *entry.rider_on_entry;
    return {named.first_name, named.last_name, named.town, named.club};
  }
  const auto person = state.persons.find(entry.rider);
  if (person == state.persons.end()) return {};
  return {person->second.first_name, person->second.last_name, person->second.town,
          person->second.club};
}

std::string rider_name_text(const RiderNames& names) {
  return names.last_name + " " + names.first_name;
}

void put_first_horse(nlohmann::json& row, const show::Entry& entry) {
  if (entry.horses_on_entry.empty()) return;
  const nlohmann::json& first = entry.horses_on_entry.front();
  row["pferd_id"] = member(first, "pferd_id");
  row["pferd_name"] = member(first, "pferdename");
}

std::uint64_t counted_starts(const show::ShowState& state, const std::string& class_id) {
  const auto starts = state.start_lists.find(class_id);
  if (starts == state.start_lists.end()) return 0;
  std::uint64_t count = 0;
  for (const show::Start& start : starts->second) {
    if (state.entries.contains(start.entry)) ++count;
  }
  return count;
}

nlohmann::json stage_value(const show::Entry& entry) {
  // Tests presence, not value: a stage of 0 is sent as 0, not as null.
  if (!entry.stage) return nullptr;
  return *entry.stage;
}

std::string team_name(const show::ShowState& state, const std::string& team_id) {
  const auto team = state.teams.find(team_id);
  return team == state.teams.end() ? std::string() : team->second.name;
}

std::string points_key(const std::string& field) {
  static constexpr std::string_view kPenalties = "strafpunkte_";
  const std::size_t at = field.find(kPenalties);
  // The match may sit anywhere in the name: "x_strafpunkte_a" becomes "x_punkte_a".
  if (at == std::string::npos) return field;
  std::string key = field;
  key.replace(at, kPenalties.size(), "punkte_");
  return key;
}

}  // namespace corvano::fedapi::uploads

namespace corvano::fedapi::uploads {

const show::ProgrammeDef* programme_def(const show::ShowState& state,
                                        std::optional<std::uint32_t> id) {
  if (!id) return nullptr;
  const auto found = state.programmes.find(*id);
  // Points into the state's own container, so it is valid only while that programme stays there.
  return found == state.programmes.end() ? nullptr : &found->second;
}

std::uint32_t rank_or_99(const show::RankedRow& row) {
  return row.rank.value_or(99);
}

}  // namespace corvano::fedapi::uploads
