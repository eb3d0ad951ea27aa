// The event chapter: the event's officials among the persons and contacts,
// the event, its published classes, teams, definitions and master tables,
// assembled with the entries into the first two changes of the show.

#include <set>
#include <utility>

#include "corvano/fedapi/redaction.hpp"
#include "corvano/veltra/import_context.hpp"
#include "import_values.hpp"

namespace corvano::veltra {
namespace {

using namespace import;

// An unknown code gives an empty text. Readers that must tell a miss from an empty code search the
// map themselves.
std::string lookup(const CodeMap& codes, const nlohmann::json& value) {
  const auto found = codes.find(value_as_text(value));
  return found == codes.end() ? std::string() : found->second;
}

void add_veltra_event_officials(const nlohmann::json& event_record, EntryCollections& out) {
  const nlohmann::json& people = member(event_record, "offizielle_personen");
  if (!people.is_array()) return;
  for (const nlohmann::json& element : people) {
    const auto id = id_of(element, "id");
    if (!id) continue;
    // emplace keeps what is already there, so an official who also rides keeps the rider's data.
    // Person and contact are settled separately: a rider whose entry had no `reiter_nachname` has
    // no contact yet and gets the official's.
    out.persons.emplace(*id,
                        show::Person{*id, text_of(element, "vorname"), text_of(element, "nachname"),
                                     text_of(element, "ort"), text_of(element, "land"),
                                     text_of(element, "vereinsname"), text_of(element, "lizenzen"),
                                     text_of(element, "nachwuchsreiter")});
    out.contacts.emplace(
        *id, show::Contact{*id, text_of(element, "anrede"), text_of(element, "strasse"),
                           text_of(element, "postleitzahl"), text_of(element, "land"),
                           text_of(element, "email"), text_of(element, "telefon_privat"),
                           text_of(element, "telefon_mobil"), text_of(element, "sprache"),
                           date_part(member(element, "geboren_am"))});
  }
}

std::set<std::uint64_t> collect_involved_person_ids(const nlohmann::json& assignments,
                                                    const nlohmann::json& participations) {
  std::set<std::uint64_t> ids;
  // Either list may be something other than an array and is then skipped; a person named in both
  // appears once.
  for (const nlohmann::json* list : {&assignments, &participations}) {
    if (!list->is_array()) continue;
    for (const nlohmann::json& element : *list)
      if (const auto id = id_of(element, "person_id")) ids.insert(*id);
  }
  return ids;
}

void add_involved_officials(const nlohmann::json& officials, const std::set<std::uint64_t>& ids,
                            std::map<std::uint64_t, show::Person>& persons) {
  if (ids.empty()) return;
  for (const nlohmann::json& record : officials) {
    const auto id = id_of(record, "id");
    if (!id || !ids.contains(*id)) continue;
    // Only id, name and town are filled, and no contact is made for these people. emplace at the
    // end lets a rider or an event official with the same id stand, whose person was read from
    // more members.
    show::Person person;
    person.id = *id;
    person.first_name = text_of(record, "vorname");
    person.last_name = text_of(record, "nachname");
    person.town = text_of(record, "ort");
    persons.emplace(*id, std::move(person));
  }
}

std::vector<std::string> veltra_title_lines(const nlohmann::json& record) {
  std::vector<std::string> lines;
  // Empty lines close up: with only the first and third filled, the result has two lines and the
  // third title stands at index 1.
  for (const char* key : {"erste_titelzeile", "zweite_titelzeile", "dritte_titelzeile"})
    if (std::string line = text_of(record, key); !line.empty()) lines.push_back(std::move(line));
  return lines;
}

show::Event read_veltra_event(const nlohmann::json& record) {
  show::Event event;
  event.id = id_of(record, "id").value_or(0);
  event.number = text_of(record, "nr");
  event.title = veltra_title_lines(record);
  event.place = text_of(record, "ort");
  event.from = text_of(record, "von");
  event.to = text_of(record, "bis");
  event.fixed_start_numbers = yes_of(record, "fixe_startnummern");
  event.start_numbers_assigned = yes_of(record, "startnummern_schon_vergeben");
  event.organiser = text_of(record, "veranstalter");
  event.postcode = text_of(record, "postleitzahl");
  // The discipline may come as a list or as a single value; both end as a list, the single value
  // as its one element. Null leaves the list empty.
  if (const nlohmann::json& codes = member(record, "disziplin_code"); codes.is_array()) {
    for (const nlohmann::json& code : codes) event.disciplines.push_back(value_as_json_text(code));
  } else if (!codes.is_null()) {
    event.disciplines.push_back(value_as_json_text(codes));
  }
  event.fed_last_change = string_of(record, "letzte_aenderung");
  event.record = fedapi::redact_event_record(record);
  return event;
}

// The first ten bytes of a date text; empty when shorter or when they would
// cut a character.
std::string date_text(const std::string& text) {
  if (text.size() < 10) return {};
  // A byte of the form 10xxxxxx continues a UTF-8 character. If the eleventh byte is one, cutting
  // after ten would split a character, so the result is empty. A text of exactly ten bytes has no
  // byte there to look at and is returned whole.
  if (text.size() > 10 && (static_cast<unsigned char>(text[10]) & 0xC0) == 0x80) return {};
  return text.substr(0, 10);
}

std::optional<base::Decimal> fee_of(const nlohmann::json& value) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    // A text of nothing but blanks gives no fee. Both positions found are inclusive, hence the + 1
    // below: in " 45 " begin is 1 and end is 2, which makes a length of 2.
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return std::nullopt;
    const auto end = text.find_last_not_of(" \t\r\n");
    return base::parse_decimal_plain(std::string_view(text).substr(begin, end - begin + 1));
  }
  // A number is first turned into text, so that it passes through the same decimal parser as a fee
  // written as text.
  if (value.is_number()) return base::parse_decimal_plain(value_as_text(value));
  return std::nullopt;
}

show::PublishedClass read_veltra_published_class(const nlohmann::json& record,
                                                 const CodeMaps& codes) {
  show::PublishedClass published;
  published.id = id_of(record, "id").value_or(0);
  published.number = text_of(record, "nummer");
  published.discipline = lookup(codes.discipline_codes, member(record, "disziplin_id"));
  // The map is searched here directly and not through lookup, because a miss falls back to the
  // record's own `kategorie_code`. A miss for the discipline above just leaves its text empty.
  if (const auto found = codes.category_codes.find(value_as_text(member(record, "kategorie_id")));
      found != codes.category_codes.end()) {
    published.category = found->second;
  } else {
    published.category = text_of(record, "kategorie_code");
  }
  published.scoring_table = id32_of(record, "wertung_id");
  published.team_size = id32_of(record, "equipe_anzahl_nennungen");
  // A team size of 0 is cleared, so that a size, when present, is at least 1. An unset optional
  // does not compare equal to 0u and simply stays unset.
  if (published.team_size == 0u) published.team_size.reset();
  published.discipline_id = id32_of(record, "disziplin_id").value_or(0);
  published.category_id = id32_of(record, "kategorie_id");
  published.category_text = text_of(record, "kategorie_text");
  published.levels = id32_of(record, "springen_anzahl_stufen").value_or(0);
  published.date = date_text(text_of(record, "datum"));
  published.scoring_text = string_of(record, "wertung_text");
  published.description = text_of(record, "bemerkungen");
  if (const nlohmann::json& phases = member(record, "fahren_zwischenpruefungen"); phases.is_array())
    published.driving_phases = phases.get<std::vector<nlohmann::json>>();
  published.fee = fee_of(member(record, "nenngeld1"));
  // The log is shared: a published class's copy keeps no person's contact.
  published.record = fedapi::redact_official_record(record);
  return published;
}

show::Team read_veltra_team(const nlohmann::json& record) {
  return show::Team{value_as_text(member(record, "id")),
                    id_of(record, "ausschreibung_pruefung_id").value_or(0), text_of(record, "name"),
                    id32_of(record, "startnummer")};
}

show::ScoringTableDef read_veltra_scoring_table(const nlohmann::json& record) {
  // The scoring's `bewertung_json` is carried on as text without being parsed here. A table
  // without a readable id is kept with id 0, as are programmes, whereas reasons and categories
  // without one are dropped by read_all.
  return show::ScoringTableDef{
      id32_of(record, "id").value_or(0), text_of(record, "code"),
      text_of(record, "bezeichnung_de"), text_of(record, "bezeichnung_fr"),
      text_of(record, "bezeichnung_it"), string_of(record, "bewertung_json").value_or("")};
}

show::ProgrammeDef read_veltra_programme(const nlohmann::json& record) {
  return show::ProgrammeDef{id32_of(record, "id").value_or(0), text_of(record, "name"),
                            decimal_of(record, "max_punkte").value_or(base::Decimal{}),
                            string_of(record, "programm_json").value_or(""),
                            id32_of(record, "disziplin_id")};
}

std::optional<show::ReasonDef> read_veltra_reason(const nlohmann::json& record,
                                                  const CodeMaps& codes) {
  const auto id = id32_of(record, "id");
  if (!id) return std::nullopt;
  show::ReasonDef reason{*id, std::nullopt, text_of(record, "bezeichnung_de")};
  // An unknown discipline leaves the reason's discipline unset, not empty as in a published class,
  // so the miss stays visible to whoever reads the definition.
  if (const auto found = codes.discipline_codes.find(value_as_text(member(record, "disziplin_id")));
      found != codes.discipline_codes.end())
    reason.discipline = found->second;
  return reason;
}

std::optional<show::CategoryDef> read_veltra_category(const nlohmann::json& record) {
  const auto id = id32_of(record, "id");
  if (!id) return std::nullopt;
  return show::CategoryDef{*id, text_of(record, "code"), id32_of(record, "programm_id"),
                           fedapi::redact_official_record(record)};
}

std::map<std::string, std::vector<nlohmann::json>> collect_veltra_master_tables(
    const nlohmann::json& tables) {
  std::map<std::string, std::vector<nlohmann::json>> master;
  for (const char* name :
       {"disziplinen", "wertungen", "programme", "aufgabegruende", "pruefungsfunktionen",
        "veranstaltungsfunktionen", "pruefungskategorien", "offizielle", "veranstalter"}) {
    const std::string_view table(name);
    // Officials and organisers are persons: their copies keep no contact.
    const bool persons = table == "offizielle" || table == "veranstalter";
    // operator[] creates the entry before any record is read, so a table whose store is empty is
    // still present, with an empty list.
    std::vector<nlohmann::json>& records = master[name];
    for (const nlohmann::json& record : store(tables, name))
      records.push_back(persons ? fedapi::redact_official_record(record) : record);
  }
  return master;
}

// Turns the records into T in their order. `read` may return T or an optional of T; in the latter
// case empty results are left out. if constexpr makes the choice at compile time, since a plain T
// cannot be tested and dereferenced the way the optional is. The caller has to name T; Read is
// deduced.
template <class T, class Read>
std::vector<T> read_all(const nlohmann::json& records, Read read) {
  std::vector<T> out;
  for (const nlohmann::json& record : records) {
    if constexpr (std::is_same_v<decltype(read(record)), std::optional<T>>) {
      if (auto value = read(record)) out.push_back(std::move(*value));
    } else {
      out.push_back(read(record));
    }
  }
  return out;
}

}  // namespace

void push_veltra_event(const nlohmann::json& tables, const nlohmann::json& event_record,
                       const CodeMaps& codes, EntryCollections collections,
                       ImportContext& context) {
  // The order of these two calls settles who wins for a shared person id, since both add with
  // emplace: first the riders already in `collections`, then the event's own officials, then the
  // sparser records of the master table.
  add_veltra_event_officials(event_record, collections);
  add_involved_officials(store(tables, "offizielle"),
                         collect_involved_person_ids(store(tables, "offizielle_zuweisungen"),
                                                     member(event_record, "beteiligungen")),
                         collections.persons);

  show::EventImported imported;
  imported.event = read_veltra_event(event_record);
  imported.published_classes = read_all<show::PublishedClass>(
      store(tables, "ausschreibung_pruefungen"),
      [&](const nlohmann::json& r) { return read_veltra_published_class(r, codes); });
  // Walking the maps gives ascending ids, so persons and horses come out in id order whatever the
  // order of the records, while entries keep the order in which they were read. The values are
  // moved out, so `collections` must not be read for them afterwards.
  for (auto& [id, person] : collections.persons) imported.persons.push_back(std::move(person));
  for (auto& [id, horse] : collections.horses) imported.horses.push_back(std::move(horse));
  imported.entries = std::move(collections.entries);
  imported.teams = read_all<show::Team>(store(tables, "equipen"), read_veltra_team);
  imported.scoring_tables =
      read_all<show::ScoringTableDef>(store(tables, "wertungen"), read_veltra_scoring_table);
  imported.programmes =
      read_all<show::ProgrammeDef>(store(tables, "programme"), read_veltra_programme);
  imported.reasons = read_all<show::ReasonDef>(
      store(tables, "aufgabegruende"),
      [&](const nlohmann::json& r) { return read_veltra_reason(r, codes); });
  imported.categories =
      read_all<show::CategoryDef>(store(tables, "pruefungskategorien"), read_veltra_category);
  imported.master = collect_veltra_master_tables(tables);
  push_imported_change(context, std::move(imported));

  // Contacts and entry notes form a second change of their own, pushed after the one with the
  // persons and entries whose ids they refer to. Adding either to the first change would put
  // private data among the event's general data.
  show::PrivateDataDelivered private_data;
  for (auto& [id, contact] : collections.contacts)
    private_data.contacts.push_back(std::move(contact));
  private_data.notes = std::move(collections.notes);
  push_imported_change(context, std::move(private_data));
}

}  // namespace corvano::veltra
