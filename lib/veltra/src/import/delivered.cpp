// The import as delivered: the federation interface's three answers for an
// event, rebuilt from the tables of a Veltra export. Records are copied by
// key lists (a key the record lacks stays absent, a null is copied as null);
// riders, officials and horses are kept once each, keyed by the compact JSON
// text of their id, so the number 12 and the string "12" stay two records,
// as the federation's readers would see them.

#include "corvano/veltra/delivered.hpp"

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "corvano/show/placeholder_horse.hpp"
#include "corvano/veltra/import_context.hpp"
#include "corvano/veltra/values.hpp"
#include "import_values.hpp"

namespace corvano::veltra {
namespace {

using import::has_member;
using nlohmann::json;

// Each name is both the store read from the export and the key written under `stammdaten`.
// Officials are not in the list because delivered_officials answers for them separately.
constexpr std::array<std::string_view, 8> kMasterStores = {
    "aufgabegruende", "disziplinen",  "pruefungsfunktionen",      "pruefungskategorien",
    "programme",      "veranstalter", "veranstaltungsfunktionen", "wertungen"};

// `letzte_aenderung` is not among these keys: veltra_to_delivered writes it beside `data`, at the
// top of the answer.
constexpr std::string_view kEventKeys[] = {"id",
                                           "nr",
                                           "disziplin_code",
                                           "von",
                                           "bis",
                                           "erste_titelzeile",
                                           "zweite_titelzeile",
                                           "dritte_titelzeile",
                                           "veranstalter",
                                           "ort",
                                           "postleitzahl",
                                           "nennschluss",
                                           "beteiligungen"};

constexpr std::string_view kPublishedClassKeys[] = {"id",
                                                    "datum",
                                                    "nummer",
                                                    "index",
                                                    "disziplin_id",
                                                    "kategorie_id",
                                                    "kategorie_text",
                                                    "wertung_id",
                                                    "wertung_text",
                                                    "springen_anzahl_stufen",
                                                    "equipe_anzahl_nennungen",
                                                    "kombipruefung_disziplinen",
                                                    "fahren_zwischenpruefungen",
                                                    "fahren_freier_text",
                                                    "fahren_gespanne",
                                                    "fahren_lizenzen",
                                                    "fahren_nur_pony",
                                                    "bemerkungen",
                                                    "nenngeld1",
                                                    "nenngeld2",
                                                    "status",
                                                    "geaendert_am",
                                                    "reservierte_plaetze",
                                                    "anzahl_veranstalter_startplaetze"};

// The six horse ids and `gastpferd_name` picked here are only a first value: entry_object
// overwrites or erases them where the record's `pferde` list speaks for the same place.
constexpr std::string_view kEntryKeys[] = {"id",
                                           "ausschreibung_pruefung_id",
                                           "nenner_id",
                                           "reiter_id",
                                           "pferd_id",
                                           "pferd2_id",
                                           "pferd3_id",
                                           "pferd4_id",
                                           "pferd5_id",
                                           "pferd6_id",
                                           "gastpferd_name",
                                           "gwp_reiter",
                                           "gwp_pferd",
                                           "gwp_paar",
                                           "stufe",
                                           "equipe_id",
                                           "fahren_gespann",
                                           "wagenbreite",
                                           "hors_concours",
                                           "programm_an_besitzer",
                                           "bemerkungen",
                                           "begleit_person",
                                           "nenngeld_bezahlt",
                                           "status",
                                           "programm_id",
                                           "programm_name",
                                           "erstellt_am",
                                           "geaendert_am"};

constexpr std::string_view kTeamKeys[] = {"id", "name", "veranstaltung_id",
                                          "ausschreibung_pruefung_id"};

constexpr std::string_view kOfficialPersonKeys[] = {
    "id",           "anrede",      "vorname",         "nachname",        "strasse",
    "postleitzahl", "ort",         "email",           "telefon_privat",  "telefon_mobil",
    "sprache",      "land",        "land_de",         "land_fr",         "land_it",
    "land_en",      "lizenzen",    "lizenzen_status", "nachwuchsreiter", "vereinsname",
    "geboren_am",   "geaendert_am"};

// Key written, member read.
using Pair = std::pair<std::string_view, std::string_view>;

constexpr Pair kRiderPairs[] = {{"vorname", "reiter_vorname"},
                                {"nachname", "reiter_nachname"},
                                {"strasse", "reiter_strasse"},
                                {"postleitzahl", "reiter_plz"},
                                {"ort", "reiter_ort"},
                                {"land", "reiter_land"},
                                {"telefon_privat", "telefon_privat"},
                                {"telefon_mobil", "telefon_mobil"},
                                {"email", "email"},
                                {"geboren_am", "geboren_am"},
                                {"nachwuchsreiter", "nachwuchsreiter"},
                                {"lizenzen", "lizenzen"},
                                {"vereinsname", "vereinsname"}};

// The position carries the meaning: element i of an entry's `pferde` list belongs to key i here,
// so the order must not change, and the length caps how many horses entry_object looks at.
constexpr std::string_view kHorseIdKeys[] = {"pferd_id",  "pferd2_id", "pferd3_id",
                                             "pferd4_id", "pferd5_id", "pferd6_id"};

// The id an entry gives a guest horse, as the signed number it is written as.
constexpr auto kGuestHorseId = static_cast<std::int64_t>(show::kPlaceholderHorse);

template <std::size_t N>
json pick(const json& record, const std::string_view (&keys)[N]) {
  json out = json::object();
  for (std::string_view key : keys)
    if (has_member(record, key)) out[std::string(key)] = record.at(key);
  return out;
}

template <std::size_t N>
void copy_pairs(const json& record, const Pair (&pairs)[N], json& out) {
  for (const auto& [written, read] : pairs)
    if (has_member(record, read)) out[std::string(written)] = record.at(read);
}

// Decides whether a value counts as given: null, false, 0 and "" do not, but the text "0" and even
// an empty list or object do. So 1, true and a non-empty text in `gastpferd` all mark a guest
// horse.
bool filled(const json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0.0;
  if (value.is_string()) return !value.get_ref<const std::string&>().empty();
  return value.is_array() || value.is_object();
}

std::string key_text(const json& value) {
  // The quotes of a dumped string are what keep the keys apart. A floating 12.0 dumps as 12.0 and
  // is a third key beside 12 and "12". A null id gives the text null, so records with a null id
  // share one key.
  return value.dump();
}

// Returns a reference, either to the caller's value or to one static empty array, so no list is
// copied, but the argument must outlive the use of the result. A range-for over a json number
// would visit the number itself and over an object its values; here both become an empty walk.
const json& list_of(const json& value) {
  static const json empty = json::array();
  return value.is_array() ? value : empty;
}

// The store's records, each an object without the members the federation
// keeps for itself.
json without_bookkeeping(const json& records) {
  json out = json::array();
  for (const json& record : records) {
    // Erasing by key throws on a json that is not an object, so anything else is first replaced by
    // {}. The element is still pushed, which keeps the output as long as the input.
    json copy = record.is_object() ? record : json::object();
    copy.erase("updated_at");
    copy.erase("searchterms");
    out.push_back(std::move(copy));
  }
  return out;
}

template <std::size_t N>
json picked_sorted_by_id(const json& records, const std::string_view (&keys)[N]) {
  std::vector<json> rows;
  for (const json& record : records) rows.push_back(pick(record, keys));
  sort_rows_by_id(rows);
  return json(std::move(rows));
}

json values_sorted_by_id(std::map<std::string, json> objects) {
  std::vector<json> rows;
  // The map is ordered by key text, where 10 comes before 9, so its order is not the order by id
  // and the rows are sorted anew. The map is taken by value, which lets the objects be moved out.
  for (auto& [key, object] : objects) rows.push_back(std::move(object));
  sort_rows_by_id(rows);
  return json(std::move(rows));
}

json rider_person(const json& record) {
  json person = json::object();
  person["id"] = member(record, "reiter_id");
  copy_pairs(record, kRiderPairs, person);
  // `reiter_laender` holds one member per language: its `fr` becomes `land_fr`. A language it
  // lacks leaves no key behind, and a value that is not an object adds none at all.
  const json& countries = member(record, "reiter_laender");
  if (filled(countries) && countries.is_object())
    for (const char* language : {"de", "fr", "it", "en"})
      if (countries.contains(language))
        person[std::string("land_") + language] = countries.at(language);
  return person;
}

bool is_guest_horse_id(const json& value) {
  // Comparing as double lets the integer and the floating form of the placeholder id both match; a
  // text of the same digits does not.
  return value.is_number() && value.get<double>() == kGuestHorseId;
}

json entry_object(const json& record) {
  json entry = pick(record, kEntryKeys);
  const json& horses = list_of(member(record, "pferde"));
  // The list takes precedence over the record's own horse keys, place by place. With a guest horse
  // first and horse 77 second, `pferd_id` becomes kGuestHorseId and `pferd2_id` becomes 77, while
  // `pferd3_id` to `pferd6_id` keep what the record had. A listed horse without `pferd_id` erases
  // the key of its place, and a seventh horse is ignored.
  for (std::size_t i = 0; i < horses.size() && i < std::size(kHorseIdKeys); ++i) {
    const json& horse = horses[i];
    const std::string key(kHorseIdKeys[i]);
    if (filled(member(horse, "gastpferd")))
      entry[key] = kGuestHorseId;
    else if (has_member(horse, "pferd_id"))
      entry[key] = horse.at("pferd_id");
    else
      entry.erase(key);
  }
  // Only the first horse decides the guest name. A regular horse there sets an explicit null even
  // if the record carried a name; with an empty list the record's own value stands.
  if (!horses.empty()) {
    const json& first = horses.front();
    entry["gastpferd_name"] =
        filled(member(first, "gastpferd")) ? member(first, "pferdename") : json(nullptr);
  }
  return entry;
}

}  // namespace

json delivered_master_data(const json& tables) {
  json master = json::object();
  for (std::string_view name : kMasterStores)
    master[std::string(name)] = without_bookkeeping(store(tables, name));
  master["etiketten_vorlagen"] = json::array();
  return json{{"data", json{{"stammdaten", std::move(master)}}}};
}

json delivered_officials(const json& tables) {
  return json{{"data", json{{"offizielle", without_bookkeeping(store(tables, "offizielle"))}}}};
}

json veltra_to_delivered(const json& tables) {
  // at(0) throws on an empty array, so the export has to hold an event record; further ones are
  // not read. event_record refers into `tables`, which must stay alive and unchanged while the
  // answer is built.
  const json& event_record = store(tables, "veranstaltungen").at(0);

  std::vector<json> entries;
  for (const json& record : store(tables, "nennungen"))
    if (filled(member(record, "erstellt_am"))) entries.push_back(record);
  std::vector<json> newest_first = entries;
  sort_rows_by_geaendert_am(newest_first);

  // The newest entry of a rider gives the rider's data.
  std::map<std::string, json> persons;
  // try_emplace leaves an existing key alone, so the first record met wins and the sort has to
  // come before this loop. For a rider with three entries, the second and third in newest_first
  // change nothing.
  for (const json& record : newest_first)
    persons.try_emplace(key_text(member(record, "reiter_id")), rider_person(record));

  std::set<std::string> participating;
  for (const json& participation : list_of(member(event_record, "beteiligungen")))
    participating.insert(value_as_text(member(participation, "person_id")));
  // A person already taken from an entry keeps the rider's data, and an official is added only if
  // `beteiligungen` lists the id. That test compares value_as_text of both ids, whereas the
  // persons map is keyed by key_text.
  for (const json& official : list_of(member(event_record, "offizielle_personen"))) {
    const std::string key = key_text(member(official, "id"));
    if (persons.contains(key) || !participating.contains(value_as_text(member(official, "id"))))
      continue;
    persons.emplace(key, pick(official, kOfficialPersonKeys));
  }

  std::map<std::string, json> horses;
  for (const json& record : newest_first)
    for (const json& element : list_of(member(record, "pferde"))) {
      const json& id = member(element, "pferd_id");
      // Either the flag or the placeholder id is enough to skip a horse. Guest horses thus get no
      // record under `pferde`, although entries refer to them by kGuestHorseId.
      if (filled(member(element, "gastpferd")) || is_guest_horse_id(id)) continue;
      const std::string key = key_text(id);
      // As with riders, the entry that comes first in newest_first gives the horse's data; within
      // one entry it is the earlier list element.
      if (horses.contains(key)) continue;
      json horse = json::object();
      horse["id"] = id;
      import::copy_horse_members(element, horse);
      horses.emplace(key, std::move(horse));
    }

  std::vector<json> entry_objects;
  for (const json& record : entries) entry_objects.push_back(entry_object(record));
  sort_rows_by_id(entry_objects);

  json event = pick(event_record, kEventKeys);
  event["ausschreibung_pruefungen"] =
      picked_sorted_by_id(store(tables, "ausschreibung_pruefungen"), kPublishedClassKeys);
  event["nennungen"] = json(std::move(entry_objects));
  event["nennungen_fa"] = json::array();
  event["equipen"] = picked_sorted_by_id(store(tables, "equipen"), kTeamKeys);

  json answer = json::object();
  answer["data"] = json{{"veranstaltung", std::move(event)},
                        {"personen", values_sorted_by_id(std::move(persons))},
                        {"pferde", values_sorted_by_id(std::move(horses))}};
  if (has_member(event_record, "letzte_aenderung"))
    answer["letzte_aenderung"] = event_record.at("letzte_aenderung");
  return answer;
}

}  // namespace corvano::veltra
