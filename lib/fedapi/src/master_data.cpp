/*
 * Reads two answers: the master data, and the list of officials. The master data is kept twice, as
 * typed definitions with 32-bit ids for direct use and as the delivered lists with a load time
 * added. Code maps from id to code are built beside them, and the event reader uses these to turn
 * ids into codes. A missing container throws, while an element without a readable id is skipped in
 * the typed lists.
 */
#include "corvano/fedapi/master_data.hpp"

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/values.hpp"

namespace corvano::fedapi {
namespace {

constexpr std::string_view kMasterContext = "getStammdaten";

// These lists are kept element by element as delivered; the names double as keys in
// `master.master`.
constexpr const char* kMasterLists[] = {"disziplinen",         "wertungen",
                                        "programme",           "aufgabegruende",
                                        "pruefungsfunktionen", "veranstaltungsfunktionen",
                                        "pruefungskategorien"};

// A definition's id: none leaves the element out; one above 32 bits is
// refused rather than aliased to another record.
std::optional<std::uint32_t> definition_id(const nlohmann::json& element, const char* list) {
  return fit_u32(id_from_value(member(element, "id")), std::string(kMasterContext) + ": " + list,
                 "id");
}

// Works on a copy, so the answer stays unchanged. An `updated_at` already in the element is
// overwritten, and null becomes an object holding nothing but the time.
nlohmann::json with_load_time(const nlohmann::json& element, std::uint64_t loaded_at) {
  nlohmann::json copy = element.is_object() ? element : nlohmann::json::object();
  if (element.is_object() || element.is_null()) {
    copy["updated_at"] = loaded_at;
    return copy;
  }
  // A number, text or array is kept as it came: it has no place for a time.
  return element;
}

// Ids stay 64 bits wide here, so none is refused. For a repeated id the last code wins, and an
// element without a code maps to the empty text.
CodeMap code_map(const nlohmann::json& list) {
  CodeMap codes;
  for (const nlohmann::json& element : list) {
    if (const auto id = id_from_value(member(element, "id")))
      codes[*id] = text_member(element, "code");
  }
  return codes;
}

// Appends to `roles`, which both role lists share; `in_class` is what tells them apart afterwards,
// as the same id may occur in each.
void read_roles(const nlohmann::json& list, bool in_class, const char* name,
                std::vector<show::RoleDef>& roles) {
  for (const nlohmann::json& element : list) {
    const auto id = definition_id(element, name);
    if (!id) continue;
    roles.push_back({*id, text_member(element, "code"), in_class,
                     text_member(element, "bezeichnung_de"), text_member(element, "bezeichnung_fr"),
                     text_member(element, "bezeichnung_it")});
  }
}

}  // namespace

FedMasterData fed_read_master_data(const nlohmann::json& answer, std::uint64_t loaded_at) {
  const nlohmann::json& data = member(member(answer, "data"), "stammdaten");
  if (!data.is_object()) base::fail("getStammdaten: no master data in the response");

  FedMasterData master;
  // Has to come before the reasons, which look up their discipline's code in this map.
  master.discipline_codes = code_map(list_member(data, "disziplinen"));

  for (const nlohmann::json& element : list_member(data, "wertungen")) {
    const auto id = definition_id(element, "wertungen");
    if (!id) continue;
    master.scoring_tables.push_back(
        {*id, text_member(element, "code"), text_member(element, "bezeichnung_de"),
         text_member(element, "bezeichnung_fr"), text_member(element, "bezeichnung_it"),
         text_member(element, "bewertung_json")});
  }
  for (const nlohmann::json& element : list_member(data, "programme")) {
    const auto id = definition_id(element, "programme");
    if (!id) continue;
    show::ProgrammeDef programme;
    programme.id = *id;
    programme.name = text_member(element, "name");
    // Missing or unreadable points give a default `Decimal` and do not drop the programme.
    programme.max_points = value_decimal(member(element, "max_punkte")).value_or(base::Decimal());
    programme.definition = text_member(element, "programm_json");
    programme.discipline_id = fit_u32(id_from_value(member(element, "disziplin_id")),
                                      "getStammdaten: programme", "disziplin_id");
    master.programmes.push_back(std::move(programme));
  }
  for (const nlohmann::json& element : list_member(data, "aufgabegruende")) {
    const auto id = definition_id(element, "aufgabegruende");
    if (!id) continue;
    show::ReasonDef reason;
    reason.id = *id;
    // A reason with no discipline, or with one the map does not know, is still kept, just without
    // a discipline code.
    if (const auto discipline = id_from_value(member(element, "disziplin_id"))) {
      const auto found = master.discipline_codes.find(*discipline);
      if (found != master.discipline_codes.end()) reason.discipline = found->second;
    }
    reason.name = text_member(element, "bezeichnung_de");
    master.reasons.push_back(std::move(reason));
  }
  for (const nlohmann::json& element : list_member(data, "pruefungskategorien")) {
    const auto id = definition_id(element, "pruefungskategorien");
    if (!id) continue;
    show::CategoryDef category;
    category.id = *id;
    category.code = text_member(element, "code");
    category.programme = fit_u32(id_from_value(member(element, "programm_id")),
                                 "getStammdaten: pruefungskategorien", "programm_id");
    // The whole element is kept beside the typed fields, stamped with the load time.
    category.record = with_load_time(element, loaded_at);
    master.categories.push_back(std::move(category));
  }
  read_roles(list_member(data, "pruefungsfunktionen"), true, "pruefungsfunktionen", master.roles);
  read_roles(list_member(data, "veranstaltungsfunktionen"), false, "veranstaltungsfunktionen",
             master.roles);

  for (const char* name : kMasterLists) {
    const nlohmann::json& list = member(data, name);
    // A missing list gets no key at all, while an empty one gets a key with an empty vector, so
    // the two can be told apart.
    if (!list.is_array()) continue;
    std::vector<nlohmann::json>& kept = master.master[name];
    kept.reserve(list.size());
    // No id is asked for here, so elements skipped in the typed lists are still kept in this copy.
    for (const nlohmann::json& element : list) kept.push_back(with_load_time(element, loaded_at));
  }
  master.category_codes = code_map(list_member(data, "pruefungskategorien"));
  master.event_role_codes = code_map(list_member(data, "veranstaltungsfunktionen"));
  return master;
}

// An empty array is a valid answer and gives no officials; a missing or differently typed list
// throws.
std::vector<show::Official> fed_read_officials(const nlohmann::json& answer) {
  const nlohmann::json& list = member(member(answer, "data"), "offizielle");
  if (!list.is_array()) base::fail("getOffizielle: no officials in the response");
  std::vector<show::Official> officials;
  officials.reserve(list.size());
  for (const nlohmann::json& element : list) {
    const auto id = id_from_value(member(element, "id"));
    if (!id) continue;
    show::Official official;
    official.person = *id;
    official.first_name = text_member(element, "vorname");
    official.last_name = text_member(element, "nachname");
    official.town = text_member(element, "ort");
    official.canton = text_member(element, "kanton");
    for (const nlohmann::json& role : list_member(element, "rollen")) {
      // The three lists run in parallel, one index per role. A name missing in one language adds
      // an empty text, which keeps the indexes aligned.
      official.roles.push_back(text_member(role, "rolle_bezeichnung_de"));
      official.roles_fr.push_back(text_member(role, "rolle_bezeichnung_fr"));
      official.roles_it.push_back(text_member(role, "rolle_bezeichnung_it"));
    }
    officials.push_back(std::move(official));
  }
  return officials;
}

}  // namespace corvano::fedapi
