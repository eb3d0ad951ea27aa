// The officials, their assignments and the persons behind them.

#include "common.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {

using nlohmann::json;

json assignment_row(const show::ShowState& state, std::uint64_t event_id,
                    const show::Assignment& assignment) {
  json row = json::object();
  row["anzahl_einsatztage"] = or_null(assignment.days);
  row["auf_veranstaltung"] = or_null(assignment.on_event);
  row["buchstabe"] = or_null(assignment.letter);
  row["equis_id"] = or_null(assignment.fed_id);
  row["id"] = assignment.id;
  row["person_id"] = assignment.person;
  json class_link = nullptr;
  if (assignment.class_id) {
    class_link = *assignment.class_id;
    const auto cls = state.classes.find(*assignment.class_id);
    if (cls != state.classes.end() && cls->second.phase) class_link = cls->second.phase->of;
  }
  row["pruefung_id"] = std::move(class_link);
  row["readonly"] = or_null(assignment.readonly);
  row["rolle_id"] = or_null(assignment.role_id);
  row["updated_at"] = or_null(assignment.updated_at);
  row["veranstaltung_id"] = assignment.event.value_or(event_id);
  row["verantwortlicher"] = or_null(assignment.responsible);
  return row;
}

json official_row(const show::Official& official) {
  json roles = json::array();
  for (std::size_t i = 0; i < official.roles.size(); ++i) {
    json role = {{"rolle_bezeichnung_de", official.roles[i]}};
    if (i < official.roles_fr.size()) role["rolle_bezeichnung_fr"] = official.roles_fr[i];
    if (i < official.roles_it.size()) role["rolle_bezeichnung_it"] = official.roles_it[i];
    roles.push_back(std::move(role));
  }
  return {{"id", official.person}, {"kanton", official.canton},  {"nachname", official.last_name},
          {"ort", official.town},  {"rollen", std::move(roles)}, {"vorname", official.first_name}};
}

std::vector<json> official_person_rows(const show::ShowState& state,
                                       const std::vector<std::uint64_t>& ids) {
  std::vector<json> rows;
  for (const std::uint64_t id : ids) {
    const auto person = state.persons.find(id);
    if (person == state.persons.end()) continue;
    const show::Person& p = person->second;
    rows.push_back({{"id", p.id},
                    {"land", p.nationality},
                    {"lizenzen", p.licences},
                    {"nachname", p.last_name},
                    {"nachwuchsreiter", p.youth},
                    {"ort", p.town},
                    {"vereinsname", p.club},
                    {"vorname", p.first_name}});
  }
  return rows;
}

}  // namespace corvano::veltra
