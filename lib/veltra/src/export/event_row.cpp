// The event row: the federation's record of the event with the show's own
// values over it, the persons behind the event's officials and, only when
// the caller hands it in, the access key.

#include <algorithm>
#include <vector>

#include "common.hpp"
#include "corvano/fedapi/redaction.hpp"
#include "corvano/show/model_judging.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {

namespace {

using nlohmann::json;

std::string title_line(const show::Event& event, std::size_t index) {
  return index < event.title.size() ? event.title[index] : std::string();
}

void add_contact(json& row, const show::Contact& contact) {
  row["anrede"] = contact.salutation;
  row["email"] = contact.email;
  row["geboren_am"] = or_null(contact.birth_date);
  row["postleitzahl"] = contact.postcode;
  row["sprache"] = contact.language;
  row["strasse"] = contact.street;
  row["telefon_mobil"] = contact.phone_mobile;
  row["telefon_privat"] = contact.phone_private;
}

}  // namespace

json event_row(const show::ShowState& state, bool private_export,
               const std::optional<std::string>& access_key) {
  const show::Event& event = *state.event;
  // A non-private export carries no private datum the stored record brings.
  json row = row_base(private_export ? event.record : fedapi::redact_event_record(event.record));
  row["id"] = std::to_string(event.id);
  row["nr"] = event.number;
  row["erste_titelzeile"] = title_line(event, 0);
  row["zweite_titelzeile"] = title_line(event, 1);
  row["dritte_titelzeile"] = title_line(event, 2);
  row["ort"] = event.place;
  row["von"] = event.from;
  row["bis"] = event.to;
  row["veranstalter"] = event.organiser;
  row["postleitzahl"] = event.postcode;
  if (!row.contains("disziplin_code")) row["disziplin_code"] = event.disciplines;
  row["letzte_aenderung"] = or_null(event.fed_last_change);
  row["fixe_startnummern"] = event.fixed_start_numbers;
  row["startnummern_schon_vergeben"] = event.start_numbers_assigned;

  json persons = json::array();
  const auto stored = row.find("offizielle_personen");
  if (stored != row.end() && stored->is_array()) {
    persons = *stored;
  } else {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, assignment] : state.assignments)
      if (show::is_federation_id(assignment)) ids.push_back(assignment.person);
    std::stable_sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (json& person : official_person_rows(state, ids)) persons.push_back(std::move(person));
  }
  if (private_export) {
    for (json& person : persons) {
      if (!person.is_object()) continue;
      const auto id = person.find("id");
      if (id == person.end() || !id->is_number_unsigned()) continue;
      const auto contact = state.contacts.find(id->get<std::uint64_t>());
      if (contact != state.contacts.end()) add_contact(person, contact->second);
    }
  }
  row["offizielle_personen"] = std::move(persons);
  // The key lets whoever holds the file act for the event at the federation.
  if (access_key && private_export)
    row["access_key"] = *access_key;
  else
    row.erase("access_key");
  return row;
}

}  // namespace corvano::veltra
