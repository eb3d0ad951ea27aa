// The export object: the 21 tables of a Veltra file, built from the show
// state in the order in which the tables use each other.

#include <string>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/fedapi/redaction.hpp"
#include "corvano/show/model_judging.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {

namespace {

using nlohmann::json;

// The tables that come from the federation's master data when the show holds
// a non-empty list of that name.
constexpr const char* kMasterTables[] = {"aufgabegruende",
                                         "disziplinen",
                                         "offizielle",
                                         "programme",
                                         "pruefungsfunktionen",
                                         "pruefungskategorien",
                                         "veranstalter",
                                         "veranstaltungsfunktionen",
                                         "wertungen"};

json array_of(std::vector<json> rows) {
  json out = json::array();
  for (json& row : rows) out.push_back(std::move(row));
  return out;
}

}  // namespace

std::map<std::uint64_t, std::uint32_t> entry_start_numbers(const show::ShowState& state) {
  std::map<std::uint64_t, std::uint32_t> numbers;
  for (const auto& [class_id, starts] : state.start_lists)
    for (const show::Start& start : starts)
      if (start.start_number) numbers.try_emplace(start.entry, *start.start_number);
  return numbers;
}

json build_veltra_export(const show::ShowState& state, bool private_export,
                         const std::optional<std::string>& access_key) {
  if (!state.event) base::fail("the show has no event");
  const std::uint64_t event_id = state.event->id;
  json tables = json::object();
  tables["veranstaltungen"] = json::array({event_row(state, private_export, access_key)});

  const auto numbers = entry_start_numbers(state);
  EntryRows entries;
  for (const auto& [id, entry] : state.entries) {
    const auto number = numbers.find(id);
    entries.emplace(
        id, entry_row(state, entry,
                      number == numbers.end() ? std::nullopt : std::optional(number->second),
                      event_id, private_export));
  }

  json published = json::array();
  for (const auto& [id, cls] : state.published_classes)
    published.push_back(published_class_row(state, event_id, cls));
  tables["ausschreibung_pruefungen"] = std::move(published);

  json teams = json::array();
  for (const auto& [id, team] : state.teams)
    teams.push_back(team_row(event_id, entries, team, std::nullopt));
  tables["equipen"] = std::move(teams);

  json classes = json::array();
  json phases = json::array();
  json starters = json::array();
  json results = json::array();
  for (const auto& [id, cls] : state.classes) {
    if (cls.phase && cls.phase->kind == show::PhaseKind::Presentation) continue;
    const std::vector<json> team_rows = class_team_rows(state, cls, event_id, entries);
    json row = class_row(state, cls, team_rows, event_id);
    (cls.phase ? phases : classes).push_back(std::move(row));
    const auto found = state.start_lists.find(id);
    const std::vector<show::Start> no_starts;
    const std::vector<show::Start>& starts =
        found == state.start_lists.end() ? no_starts : found->second;
    for (const show::Start& start : starts)
      starters.push_back(start_row(state, cls, start, event_id));
    for (json& result : build_veltra_results(state, cls, starts, entries, event_id, team_rows))
      results.push_back(std::move(result));
    if (!cls.phases.empty())
      for (json& result : build_veltra_overall_rows(state, cls, event_id))
        results.push_back(std::move(result));
  }
  tables["pruefungen"] = std::move(classes);
  tables["zwischenpruefungen"] = std::move(phases);
  tables["starter"] = std::move(starters);
  tables["resultate"] = std::move(results);

  json entry_table = json::array();
  for (auto& [id, row] : entries) entry_table.push_back(std::move(row));
  tables["nennungen"] = std::move(entry_table);

  json assignments = json::array();
  for (const auto& [id, assignment] : state.assignments)
    if (show::is_federation_id(assignment))
      assignments.push_back(assignment_row(state, event_id, assignment));
  tables["offizielle_zuweisungen"] = std::move(assignments);
  tables["zwischenresultate"] = json::array();

  json finals = json::array();
  for (const auto& [id, ranking] : state.combined)
    finals.push_back(final_class_row(state, event_id, ranking));
  tables["finalpruefungen"] = std::move(finals);

  auto fallback = master_fallback_tables(state);
  for (const char* name : kMasterTables) {
    const auto stored = state.master.find(name);
    if (stored != state.master.end() && !stored->second.empty()) {
      json rows = json::array();
      for (const json& row : stored->second)
        // The federation's officials carry their addresses; only a private
        // export keeps them.
        rows.push_back(private_export || std::string_view(name) != "offizielle"
                           ? row
                           : fedapi::redact_official_record(row));
      tables[name] = std::move(rows);
    } else {
      tables[name] = array_of(std::move(fallback[name]));
    }
  }
  tables["localstore"] = json::object();
  return tables;
}

}  // namespace corvano::veltra
