// The event chapter of the import: officials' persons, the event, published
// classes, teams, definitions and master tables.

#include <gtest/gtest.h>

#include "corvano/base/json_value.hpp"
#include "corvano/veltra/import.hpp"

namespace corvano::veltra {
namespace import_event_test {

nlohmann::json parse(std::string_view text) {
  return base::json::parse_json_value(text);
}

struct Imported {
  show::EventImported event;
  show::PrivateDataDelivered private_data;
};

// Relies on the import putting the event first and its private data second. `at` and `std::get`
// throw when an operation is missing or of another kind, so a changed order fails the calling test
// at once.
Imported import_tables(std::string_view text) {
  auto imported = veltra_to_operations(parse(text));
  return {std::get<show::EventImported>(imported.operations.at(0).change),
          std::get<show::PrivateDataDelivered>(imported.operations.at(1).change)};
}

// One id gives one person, however many tables name it. An entry's rider wins over
// `offizielle_personen`, which wins over the `offizielle` table: 12 stays "Rider" and 42 stays
// "Ana". The text "+42" reads as 42, while -1, 4.0, an empty text and a missing id give no person.
TEST(VeltraImportEvent, OfficialsPersons) {
  const auto imported = import_tables(R"({
    "veranstaltungen": [{"id": 7, "nr": 4711, "access_key": "k-secret",
      "offizielle_personen": [
        {"id": "+42", "vorname": "Ana", "land": "SUI", "email": "a@example.invalid",
         "geboren_am": "1980-05-12T00:00:00.000Z"},
        {"id": -1}, {"id": 4.0}, {"id": ""}, {},
        {"id": 12, "vorname": "Not the rider"}],
      "beteiligungen": [{"person_id": 50, "nummer": "N1"}]}],
    "nennungen": [{"id": 1, "reiter_id": 12, "reiter_vorname": "Rider"}],
    "offizielle_zuweisungen": [{"person_id": "42"}],
    "offizielle": [{"id": 42, "vorname": "Other"}, {"id": 50, "vorname": "Bea", "ort": "Sion",
                    "email": "b@example.invalid"}, {"id": 51, "vorname": "Unused"}]})");
  std::vector<std::uint64_t> ids;
  for (const auto& person : imported.event.persons) ids.push_back(person.id);
  // Ids ascend here, whatever table they came from. 50 is in because `beteiligungen` names it; 51
  // stands in `offizielle` with nothing pointing to it and is left out.
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{12, 42, 50}));
  EXPECT_EQ(imported.event.persons[0].first_name, "Rider");
  EXPECT_EQ(imported.event.persons[1].first_name, "Ana");
  EXPECT_EQ(imported.event.persons[1].nationality, "SUI");
  // `beteiligungen` holds just the id of person 50, so name and town are looked up in
  // `offizielle`.
  EXPECT_EQ(imported.event.persons[2].town, "Sion");
  // The rider's entry had no contact, so the official's element gives one.
  ASSERT_EQ(imported.private_data.contacts.size(), 2u);
  EXPECT_EQ(imported.private_data.contacts[0].person, 12u);
  EXPECT_EQ(imported.private_data.contacts[1].person, 42u);
  // The timestamp is cut down to its date part.
  EXPECT_EQ(imported.private_data.contacts[1].birth_date, "1980-05-12");
  // The event keeps its source record, but without the private keys, and the removal reaches into
  // nested lists as well as the top level.
  const auto& record = imported.event.event.record;
  EXPECT_FALSE(record.contains("access_key"));
  EXPECT_FALSE(record.at("offizielle_personen")[0].contains("email"));
  EXPECT_FALSE(record.at("beteiligungen")[0].contains("nummer"));
  for (const auto& official : imported.event.master.at("offizielle"))
    EXPECT_FALSE(official.contains("email"));
}

// Loosely typed input: ids and numbers may be texts, but flags must be JSON booleans.
TEST(VeltraImportEvent, Event) {
  const auto event = import_tables(R"({"veranstaltungen": [{"id": "7", "nr": "4711",
    "zweite_titelzeile": "Springtage", "ort": "Wolfenau", "von": "2024-06-07", "bis": "x",
    "fixe_startnummern": "true", "startnummern_schon_vergeben": true,
    "disziplin_code": [1, "S"], "letzte_aenderung": 5}]})")
                         .event.event;
  EXPECT_EQ(event.id, 7u);
  EXPECT_EQ(event.number, "4711");
  EXPECT_EQ(event.title, std::vector<std::string>{"Springtage"});
  // An end date that is no date is passed on as it stands, unlike a published class's `datum`,
  // which becomes empty.
  EXPECT_EQ(event.to, "x");
  // The text "true" does not count as true; the next flag is a real boolean and does.
  EXPECT_FALSE(event.fixed_start_numbers);
  EXPECT_TRUE(event.start_numbers_assigned);
  EXPECT_EQ(event.disciplines, (std::vector<std::string>{"1", "S"}));
  // A number is not taken as a change stamp, so the field stays without a value.
  EXPECT_FALSE(event.fed_last_change.has_value());
  // A single code outside a list becomes a list of one.
  EXPECT_EQ(
      import_tables(R"({"veranstaltungen": [{"disziplin_code": "D"}]})").event.event.disciplines,
      std::vector<std::string>{"D"});
  EXPECT_TRUE(import_tables(R"({"veranstaltungen": [{}]})").event.event.disciplines.empty());
}

TEST(VeltraImportEvent, PublishedClasses) {
  const auto imported = import_tables(R"({"veranstaltungen": [{"nr": 1}],
    "disziplinen": [{"id": 1, "code": "X"}, {"id": 1, "code": "S"}],
    "pruefungskategorien": [{"id": 3, "code": "R100"}, {"code": "none"}],
    "ausschreibung_pruefungen": [
      {"id": 11, "disziplin_id": 1, "kategorie_id": 3, "equipe_anzahl_nennungen": 4,
       "datum": "2024-05-01T08:00:00Z", "nenngeld1": " 25.50 ", "wertung_id": 4294967297,
       "email": "p@example.invalid"},
      {"id": 12, "disziplin_id": 2, "kategorie_id": 9, "kategorie_code": "B",
       "equipe_anzahl_nennungen": 0, "datum": "2024-05", "nenngeld1": 30},
      {"id": 13, "equipe_anzahl_nennungen": "", "nenngeld1": "zehn"}]})");
  const auto& classes = imported.event.published_classes;
  ASSERT_EQ(classes.size(), 3u);
  // Two disciplines share id 1, and the later one wins.
  EXPECT_EQ(classes[0].discipline, "S");
  EXPECT_EQ(classes[0].category, "R100");
  EXPECT_EQ(classes[0].team_size, 4u);
  // 4294967297 is 2^32 + 1, and its low 32 bits leave 1.
  EXPECT_EQ(classes[0].scoring_table, 1u);
  EXPECT_EQ(classes[0].date, "2024-05-01");
  // Blanks around the amount are dropped before it is read.
  EXPECT_EQ(classes[0].fee, base::parse_decimal_plain("25.50"));
  EXPECT_FALSE(classes[0].record.contains("email"));
  // Discipline 2 is not in the tables, which leaves the code empty. Category 9 is missing too, but
  // there the class's own `kategorie_code` steps in.
  EXPECT_EQ(classes[1].discipline, "");
  EXPECT_EQ(classes[1].category, "B");
  // A team size of 0 means no team size, the same as the empty text in the third class.
  EXPECT_FALSE(classes[1].team_size.has_value());
  // "2024-05" has no day, so it gives no date rather than a partial one.
  EXPECT_EQ(classes[1].date, "");
  EXPECT_EQ(classes[1].fee, base::parse_decimal_plain("30"));
  EXPECT_FALSE(classes[2].team_size.has_value());
  // An unreadable fee leaves the field without a value, and the class itself is still imported.
  EXPECT_FALSE(classes[2].fee.has_value());
  // The category without an id is dropped.
  EXPECT_EQ(imported.event.categories.size(), 1u);
}

TEST(VeltraImportEvent, DefinitionsAndMaster) {
  const auto imported = import_tables(R"({"veranstaltungen": [{"nr": 1}],
    "wertungen": [{"code": "A", "bewertung_json": "{}"}],
    "programme": [{"id": 2, "max_punkte": "viel"}],
    "aufgabegruende": [{"bezeichnung_de": "no id"}, {"id": 3, "disziplin_id": 8}],
    "equipen": [{"id": 5, "ausschreibung_pruefung_id": "11", "startnummer": "x"}]})");
  // A scoring table without an id is kept under id 0, whereas a reason without an id is dropped
  // below.
  EXPECT_EQ(imported.event.scoring_tables.at(0).id, 0u);
  EXPECT_EQ(imported.event.scoring_tables.at(0).definition, "{}");
  // An unreadable maximum becomes zero, not a missing value.
  EXPECT_EQ(imported.event.programmes.at(0).max_points, base::Decimal{});
  ASSERT_EQ(imported.event.reasons.size(), 1u);
  // Discipline 8 is not in the tables, so the reason is kept without one.
  EXPECT_FALSE(imported.event.reasons[0].discipline.has_value());
  EXPECT_EQ(imported.event.teams.at(0).id, "5");
  EXPECT_EQ(imported.event.teams.at(0).published, 11u);
  std::vector<std::string> keys;
  for (const auto& [key, records] : imported.event.master) keys.push_back(key);
  // The same nine keys are present even for tables the input lacks, such as `veranstalter`.
  // `equipen` is not among them, as teams have their own list.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"aufgabegruende", "disziplinen", "offizielle", "programme",
                                      "pruefungsfunktionen", "pruefungskategorien", "veranstalter",
                                      "veranstaltungsfunktionen", "wertungen"}));
}

}  // namespace import_event_test
}  // namespace corvano::veltra
