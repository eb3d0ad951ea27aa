// The master tables made from the show's own definitions, for the tables the
// stored master data holds no rows of.

#include <map>

#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {

namespace {

using nlohmann::json;

json role_row(const show::RoleDef& role) {
  return {{"bezeichnung_de", role.name_de},
          {"bezeichnung_fr", role.name_fr},
          {"bezeichnung_it", role.name_it},
          {"code", role.code},
          {"id", role.id}};
}

}  // namespace

std::map<std::string, std::vector<json>> master_fallback_tables(const show::ShowState& state) {
  std::map<std::string, std::vector<json>> tables;
  // The disciplines of the published classes; the highest class id names one.
  std::map<std::uint32_t, std::string> disciplines;
  for (const auto& [id, published] : state.published_classes)
    disciplines[published.discipline_id] = published.discipline;
  auto& discipline_rows = tables["disziplinen"];
  for (const auto& [id, code] : disciplines)
    discipline_rows.push_back({{"code", code}, {"id", id}});

  auto& scoring = tables["wertungen"];
  for (const auto& [id, table] : state.scoring_tables)
    scoring.push_back({{"bewertung_json", table.definition},
                       {"bezeichnung_de", table.name},
                       {"bezeichnung_fr", table.name_fr},
                       {"bezeichnung_it", table.name_it},
                       {"code", table.code},
                       {"id", table.id}});

  auto& programmes = tables["programme"];
  for (const auto& [id, programme] : state.programmes)
    programmes.push_back(
        {{"disziplin_id", programme.discipline_id ? json(*programme.discipline_id) : json(nullptr)},
         {"id", programme.id},
         {"max_punkte", decimal_to_value(programme.max_points)},
         {"name", programme.name},
         {"programm_json", programme.definition}});

  auto& reasons = tables["aufgabegruende"];
  for (const auto& [id, reason] : state.reasons) {
    json discipline = nullptr;
    if (reason.discipline)
      for (const auto& [discipline_id, code] : disciplines)
        if (code == *reason.discipline) {
          discipline = discipline_id;
          break;
        }
    reasons.push_back(
        {{"bezeichnung_de", reason.name}, {"disziplin_id", discipline}, {"id", reason.id}});
  }

  for (const show::RoleDef& role : state.roles)
    tables[role.in_class ? "pruefungsfunktionen" : "veranstaltungsfunktionen"].push_back(
        role_row(role));

  auto& categories = tables["pruefungskategorien"];
  for (const auto& [id, category] : state.categories) categories.push_back(category.record);

  auto& officials = tables["offizielle"];
  for (const auto& [id, official] : state.officials) officials.push_back(official_row(official));
  tables["veranstalter"];
  return tables;
}

}  // namespace corvano::veltra
