// The team rows, each with copies of its members' entry rows.

#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {

using nlohmann::json;

json team_row(std::uint64_t event_id, const EntryRows& entries, const show::Team& team,
              std::optional<std::size_t> position) {
  json row = json::object();
  row["id"] = id_value(team.id);
  row["name"] = team.name;
  row["veranstaltung_id"] = event_id;
  row["ausschreibung_pruefung_id"] = team.published;
  json members = json::array();
  for (const auto& [id, entry] : entries)
    if (row_has_team_id(entry, team.id)) members.push_back(entry);
  row["nennungen"] = std::move(members);
  if (team.start_number) row["startnummer"] = *team.start_number;
  if (position) row["reihenfolge"] = *position + 1;
  return row;
}

std::vector<json> class_team_rows(const show::ShowState& state, const show::Class& cls,
                                  std::uint64_t event_id, const EntryRows& entries) {
  std::vector<json> rows;
  for (std::size_t position = 0; position < cls.teams.size(); ++position) {
    const auto team = state.teams.find(cls.teams[position]);
    if (team != state.teams.end())
      rows.push_back(team_row(event_id, entries, team->second, position));
  }
  return rows;
}

}  // namespace corvano::veltra
