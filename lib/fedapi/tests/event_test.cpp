// The event reader on small hand-made answers: the exact changes, the
// redaction of kept records, the id source, and the refusals.

#include "corvano/fedapi/event.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/entry_horses.hpp"

namespace corvano::fedapi {
namespace {

using nlohmann::json;
using show::Change;

json parse(const std::string& text) {
  return base::json::parse_json_value(text);
}

// Holds just enough for the ids in kAnswer to resolve: disciplines 1 and 3, category 70, scoring
// table 9 and event function 30. Function 31 is left out, so a participation that names it has no
// known role.
FedMasterData fixture_master() {
  return fed_read_master_data(parse(R"({"data":{"stammdaten":{
      "disziplinen":[{"id":1,"code":"CS"},{"id":3,"code":"CA"}],
      "pruefungskategorien":[{"id":70,"code":"R110"}],
      "veranstaltungsfunktionen":[{"id":30,"code":"TD","bezeichnung_de":"Technischer Delegierter"}],
      "pruefungsfunktionen":[{"id":20,"code":"RI","bezeichnung_de":"Richter"}],
      "wertungen":[{"id":9,"code":"A","bewertung_json":"{}"}]}}})"),
                              1000);
}

std::vector<show::Official> fixture_officials() {
  return fed_read_officials(
      parse(R"({"data":{"offizielle":[{"id":100,"vorname":"Rita","nachname":"Richter"}]}})"));
}

// Counts its calls and gives "id-1", "id-2", ...
struct CountingIds {
  // The count shows how many ids the reader drew, so a test can tell that none was taken for a
  // record that brings its own. The returned function holds a pointer to this object, which must
  // therefore outlive it.
  int calls = 0;
  IdSource source() {
    return [this] { return "id-" + std::to_string(++calls); };
  }
};

std::vector<Change> read(const json& answer, CountingIds& ids) {
  // The 5000 comes back as updated_at in the expected assignments, so the two values must change
  // together.
  return fed_read_event_answer(answer, fixture_master(), fixture_officials(), 5000, ids.source());
}

// Returns a fixed text when nothing is thrown, so a missing refusal shows up as a wrong message in
// the comparison. Only base::Failure is caught; another exception would escape and fail the test.
std::string failure_of(const json& answer) {
  CountingIds ids;
  try {
    read(answer, ids);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "no failure";
}

void expect_changes(const std::vector<Change>& actual, const std::vector<Change>& expected) {
  // Stops this helper on unequal counts, because the loop indexes both lists with the same
  // position. Being fatal, it ends the helper but not the calling test.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i)
    EXPECT_TRUE(show::change_eq(actual[i], expected[i]))
        << "change " << i << "\n actual:   " << show::write_change_json(actual[i])
        << "\n expected: " << show::write_change_json(expected[i]);
}

// One answer that packs in many edge cases: ids as numbers, as text and with a plus, persons and
// horses listed twice, records without an id, references to unknown persons and horses, and
// private keys at several depths. ReadsTheExactChanges spells out what becomes of them, so a
// changed value here needs a matching change there.
const char* kAnswer = R"({
  "letzte_aenderung": "2026-01-05T10:00:00+01:00",
  "data": {
    "personen": [
      {"id": 100, "vorname": "Rita", "nachname": "Richter", "ort": "Aarau", "email": "rita@x.ch"},
      {"id": "200", "vorname": "Old", "nachname": "Name"},
      {"id": 200, "vorname": "Marc", "nachname": "Favre", "ort": "Bulle", "vereinsname": "SE Gruyère",
       "land": "SUI", "strasse": "Rue 1", "postleitzahl": "1630", "telefon_mobil": "079 000 00 00",
       "email": "marc@x.ch", "geboren_am": "1990-02-03T00:00:00", "sprache": "fr", "anrede": "M."},
      {"id": 300, "vorname": "Giulia", "nachname": "Rossi"},
      {"vorname": "no id"}
    ],
    "pferde": [
      {"id": 11, "name": "Old Name"},
      {"id": 11, "name": "Aramis", "besitzer": "Favre Marc, Bulle", "email": "owner@x.ch"},
      {"id": 5, "name": "Real Five"},
      {"id": 10, "name": "Bijou"}
    ],
    "veranstaltung": {
      "id": "+1", "nr": "E1", "erste_titelzeile": "CONCOURS", "zweite_titelzeile": "",
      "dritte_titelzeile": "BULLE", "ort": "Bulle", "von": "2026-05-01", "bis": "2026-05-03",
      "veranstalter": "SE Gruyère", "postleitzahl": "1630", "disziplin_code": ["CS", "CA"],
      "access_key": "secret-key", "letzte_aenderung": "inner",
      "offizielle_personen": [{"id": 100, "vorname": "Rita", "email": "rita@x.ch"}],
      "ausschreibung_pruefungen": [
        {"id": 1001, "nummer": "1", "disziplin_id": 1, "kategorie_id": 70, "wertung_id": 9,
         "equipe_anzahl_nennungen": 0, "springen_anzahl_stufen": "2", "kategorie_text": "R/N110",
         "datum": "2026-05-01T00:00:00", "wertung_text": "", "bemerkungen": "Preis", "nenngeld1": "35,50"},
        {"id": 1002, "nummer": "2", "disziplin_id": 3, "datum": "2026-05", "equipe_anzahl_nennungen": 3,
         "fahren_zwischenpruefungen": ["Dressur", "Hindernisfahren"], "email": "class@x.ch"}
      ],
      "nennungen": [
        {"id": 1, "ausschreibung_pruefung_id": 1001, "reiter_id": 200, "pferd_id": 11,
         "status": "definitiv", "hors_concours": true, "equipe_id": 44, "stufe": "3",
         "nenngeld_bezahlt": "35.50", "nenner_id": "200", "gwp_reiter": 12, "geaendert_am": "2026-01-02",
         "bemerkungen": "late", "email": "marc@x.ch", "telefon_mobil": "079 000 00 00",
         "reiter_strasse": "Rue 1", "geboren_am": "1990-02-03"},
        {"id": 2, "ausschreibung_pruefung_id": 1001, "reiter_id": 300, "pferd_id": 5,
         "gastpferd_name": "Visitor", "status": "abgemeldet", "stufe": 0},
        {"id": 3, "ausschreibung_pruefung_id": 1001, "reiter_id": 300, "pferd_id": 77,
         "status": "zurueckgewiesen", "stufe": 2.7}
      ],
      "nennungen_fa": [
        {"id": 4, "ausschreibung_pruefung_id": 1002, "reiter_id": 999, "pferd_id": 10,
         "pferd2_id": 11, "pferd3_id": 0, "status": "definitiv", "begleit_person": "Groom", "stufe": ""}
      ],
      "equipen": [{"id": 44, "ausschreibung_pruefung_id": 1002, "name": "Team Gruyère"}, {"name": "none"}],
      "beteiligungen": [
        {"id": 500, "person_id": 100, "veranstaltungsfunktion_id": 30, "verantwortlicher": true,
         "anzahl_einsatztage": "2.0", "nummer": "079 111 11 11"},
        {"id": 501, "person_id": 999, "veranstaltungsfunktion_id": 30},
        {"id": 502, "person_id": "300", "veranstaltungsfunktion_id": 31, "veltra_id": 77,
         "anzahl_einsatztage": "0.0"},
        {"person_id": 200, "veltra_id": ""}
      ]
    }
  }
})";

TEST(FedEvent, ReadsTheExactChanges) {
  CountingIds ids;
  const json answer = parse(kAnswer);
  const std::vector<Change> changes = read(answer, ids);
  const FedMasterData master = fixture_master();
  // Four participations lead to two drawn ids: 501 is skipped because person 999 is not among the
  // persons, and 502 uses its veltra_id 77 as the id. The first and the last, whose veltra_id is
  // missing or empty, draw one each.
  EXPECT_EQ(ids.calls, 2);

  show::EventImported imported;
  imported.event.id = 1;
  imported.event.number = "E1";
  // The empty second title line is dropped, so the title has two lines and not three.
  imported.event.title = {"CONCOURS", "BULLE"};
  imported.event.place = "Bulle";
  imported.event.from = "2026-05-01";
  imported.event.to = "2026-05-03";
  imported.event.organiser = "SE Gruyère";
  imported.event.postcode = "1630";
  imported.event.disciplines = {"CS", "CA"};
  // Taken from the top level of the answer; the event's own "letzte_aenderung", here "inner",
  // survives only in the record.
  imported.event.fed_last_change = "2026-01-05T10:00:00+01:00";
  // The kept record lacks the access key, the nested e-mail address and the phone number in
  // "nummer". The lists of classes, entries and teams are gone as well, while "beteiligungen"
  // stays, including 501, which yields no assignment.
  imported.event.record = parse(R"({"id": "+1", "nr": "E1", "erste_titelzeile": "CONCOURS",
      "zweite_titelzeile": "", "dritte_titelzeile": "BULLE", "ort": "Bulle", "von": "2026-05-01",
      "bis": "2026-05-03", "veranstalter": "SE Gruyère", "postleitzahl": "1630",
      "disziplin_code": ["CS", "CA"], "letzte_aenderung": "inner",
      "offizielle_personen": [{"id": 100, "vorname": "Rita"}],
      "beteiligungen": [
        {"id": 500, "person_id": 100, "veranstaltungsfunktion_id": 30, "verantwortlicher": true,
         "anzahl_einsatztage": "2.0"},
        {"id": 501, "person_id": 999, "veranstaltungsfunktion_id": 30},
        {"id": 502, "person_id": "300", "veranstaltungsfunktion_id": 31, "veltra_id": 77,
         "anzahl_einsatztage": "0.0"},
        {"person_id": 200, "veltra_id": ""}]})");

  const json& classes = answer["data"]["veranstaltung"]["ausschreibung_pruefungen"];
  show::PublishedClass first;
  first.id = 1001;
  first.number = "1";
  // Found through discipline_id 1 in the master data, just as category 70 gives "R110"; the ids
  // are kept beside the codes.
  first.discipline = "CS";
  first.category = "R110";
  first.scoring_table = 9;
  first.discipline_id = 1;
  first.category_id = 70;
  first.category_text = "R/N110";
  // Delivered as the text "2". The team size, delivered as 0, is not expected on this class,
  // unlike the 3 of the second class.
  first.levels = 2;
  first.date = "2026-05-01";
  first.scoring_text = "";
  first.description = "Preis";
  // Delivered as "35,50": the comma is read as a decimal point.
  first.fee = base::parse_decimal_input("35.50");
  // This class has no private keys, so its record equals the delivered object, including the time
  // in "datum" that the date field above drops.
  first.record = classes[0];
  // Its "datum" is "2026-05", without a day, and no date is expected from it. The driving phases
  // are kept in delivered order and are later copied into the horses of entry 4.
  show::PublishedClass second;
  second.id = 1002;
  second.number = "2";
  second.discipline = "CA";
  second.team_size = 3;
  second.discipline_id = 3;
  second.driving_phases = {json("Dressur"), json("Hindernisfahren")};
  // Kept records lose their private keys, a published class's too.
  second.record = classes[1];
  second.record.erase("email");
  imported.published_classes = {first, second};

  // Person 200 is delivered twice, first as the text "200" with the name Old Name. The later
  // record replaces the earlier one, which shows that both spellings count as the same id. Street,
  // phone and e-mail are not in the person; they appear in the contact further down.
  show::Person marc{200, "Marc", "Favre", "Bulle", "SUI", "SE Gruyère", "", ""};
  imported.persons = {show::Person{100, "Rita", "Richter", "Aarau", "", "", "", ""}, marc,
                      show::Person{300, "Giulia", "Rossi", "", "", "", "", ""}};
  // Unlike persons, both records of horse 11 are kept, in delivered order, and the list is sorted
  // by id. Horse 5 is left out although the answer has a "Real Five", since that id belongs to the
  // placeholder. The owner's e-mail is removed from the record.
  imported.horses = {
      show::Horse{10, "Bijou", "", "", "", parse(R"({"id": 10, "name": "Bijou"})")},
      show::Horse{11, "Old Name", "", "", "", parse(R"({"id": 11, "name": "Old Name"})")},
      show::Horse{11, "Aramis", "", "Favre Marc, Bulle", "",
                  parse(R"({"id": 11, "name": "Aramis", "besitzer": "Favre Marc, Bulle"})")}};

  const json& entries = answer["data"]["veranstaltung"]["nennungen"];
  show::Entry e1;
  e1.id = 1;
  e1.published = 1001;
  e1.rider = 200;
  e1.horse = 11;
  e1.hors_concours = true;
  // The team id arrives as the number 44 and is held as text, matching the id of the team below.
  e1.team = "44";
  e1.stage = 3;
  // Uses the later record of horse 11, so the name is Aramis and not Old Name. The phases are
  // empty because class 1001 has none.
  e1.horses_on_entry = {parse(R"({"pferdename": "Aramis", "pferd_besitzer": "Favre Marc, Bulle",
                                  "pferd_id": 11, "einsaetze": []})")};
  e1.rider_on_entry = show::RiderOnEntry{"Marc", "Favre", "Bulle", "SE Gruyère"};
  e1.fee_paid = base::parse_decimal_input("35.50");
  e1.fed_status = "definitiv";
  e1.entered_by = 200;
  e1.winning_points.rider = base::Decimal(12);
  e1.fed_changed_at = "2026-01-02";
  // Remarks, e-mail, phone, street and birth date are missing here; the remark "late" moves to the
  // private notes instead.
  e1.record =
      parse(R"({"id": 1, "ausschreibung_pruefung_id": 1001, "reiter_id": 200, "pferd_id": 11,
         "status": "definitiv", "hors_concours": true, "equipe_id": 44, "stufe": "3",
         "nenngeld_bezahlt": "35.50", "nenner_id": "200", "gwp_reiter": 12,
         "geaendert_am": "2026-01-02"})");
  show::Entry e2;
  e2.id = 2;
  e2.published = 1001;
  e2.rider = 300;
  e2.horse = 5;
  e2.guest_horse = "Visitor";
  // "abgemeldet" maps to not starting, while the delivered word itself is kept in fed_status.
  e2.status = show::EntryStatus::NotStarting;
  // A delivered 0 is a stage and must stay distinct from an absent one, such as the empty text in
  // entry 4.
  e2.stage = 0;
  e2.horses_on_entry = {
      parse(R"({"pferdename": "Visitor", "gastpferd": true, "pferd_signalement": "",
      "pferd_besitzer": "", "pferd_mitbesitzer": "", "pferd_zuechter": "",
      "hat_pony_startbewilligung": false, "pony_groessenkategorie": "", "vater_name": "",
      "mutter_name": "", "vater_der_mutter_name": "", "pferd_id": 5, "einsaetze": []})")};
  e2.rider_on_entry = show::RiderOnEntry{"Giulia", "Rossi", "", ""};
  e2.fed_status = "abgemeldet";
  e2.record = entries[1];
  show::Entry e3;
  e3.id = 3;
  e3.published = 1001;
  e3.rider = 300;
  // Horse 77 is not among the delivered horses: the id is kept, but horses_on_entry stays empty.
  e3.horse = 77;
  e3.status = show::EntryStatus::NotStarting;
  // "zurueckgewiesen" sets the waiting list in addition to not starting; "abgemeldet" in entry 2
  // does not.
  e3.waiting_list = true;
  // Delivered as 2.7, so the fraction is cut and not rounded.
  e3.stage = 2;
  e3.rider_on_entry = show::RiderOnEntry{"Giulia", "Rossi", "", ""};
  e3.fed_status = "zurueckgewiesen";
  e3.record = entries[2];
  // Comes from the separate list "nennungen_fa". Rider 999 is unknown, so the id is kept but no
  // rider names are set on the entry. The third horse slot is 0 and is ignored, which leaves 11 as
  // the only other horse.
  show::Entry e4;
  e4.id = 4;
  e4.published = 1002;
  e4.rider = 999;
  e4.horse = 10;
  e4.horses_on_entry = {
      parse(
          R"({"pferdename": "Bijou", "pferd_id": 10, "einsaetze": ["Dressur", "Hindernisfahren"]})"),
      parse(R"({"pferdename": "Aramis", "pferd_besitzer": "Favre Marc, Bulle", "pferd_id": 11,
                "einsaetze": ["Dressur", "Hindernisfahren"]})")};
  e4.fed_status = "definitiv";
  e4.other_horses = {11};
  e4.record =
      parse(R"({"id": 4, "ausschreibung_pruefung_id": 1002, "reiter_id": 999, "pferd_id": 10,
         "pferd2_id": 11, "pferd3_id": 0, "status": "definitiv", "stufe": ""})");
  // Entries of "nennungen" come first, followed by those of "nennungen_fa".
  imported.entries = {e1, e2, e3, e4};
  // A team without id or class is still imported, with an empty id and class 0, whereas a person
  // without id is dropped.
  imported.teams = {show::Team{"44", 1002, "Team Gruyère", std::nullopt},
                    show::Team{"", 0, "none", std::nullopt}};
  imported.scoring_tables = master.scoring_tables;
  imported.categories = master.categories;
  imported.master = master.master;

  show::PrivateDataDelivered private_data;
  show::Contact rita;
  rita.person = 100;
  rita.email = "rita@x.ch";
  show::Contact marc_contact{200,         "M.", "Rue 1",         "1630", "SUI",
                             "marc@x.ch", "",   "079 000 00 00", "fr",   "1990-02-03"};
  // Giulia has no contact details, yet a contact with just her id is expected, so there is one for
  // each imported person.
  show::Contact giulia;
  giulia.person = 300;
  private_data.contacts = {rita, marc_contact, giulia};
  // Notes exist just for entries 1 and 4, the ones with a remark or an accompanying person;
  // entries 2 and 3 have neither and get no empty note.
  private_data.notes = {show::EntryNote{1, "late", ""}, show::EntryNote{4, "", "Groom"}};

  show::Assignment td;
  td.id = "id-1";
  td.person = 100;
  td.role = "TD";
  td.role_id = 30;
  td.event = 1;
  // The participation's own id; the assignment's id is a different one, drawn from the id source.
  td.fed_id = 500;
  td.on_event = true;
  td.responsible = true;
  td.readonly = false;
  // Delivered as the text "2.0".
  td.days = 2;
  td.updated_at = 5000;
  // Copied from the first assignment, so event, on_event and updated_at are the same and the lines
  // below state the differences. Function 31 is not in the master data: the role text is empty,
  // but the id is kept.
  show::Assignment unknown_role = td;
  unknown_role.id = "77";
  unknown_role.person = 300;
  unknown_role.role = "";
  unknown_role.role_id = 31;
  unknown_role.fed_id = 502;
  unknown_role.responsible = false;
  unknown_role.readonly = true;
  // "0.0" days count as not given, so the field is unset and not 0.
  unknown_role.days.reset();
  // This participation has neither an id nor a function, so both optional ids are unset. Its empty
  // veltra_id counts as missing, hence the drawn "id-2".
  show::Assignment no_role = unknown_role;
  no_role.id = "id-2";
  no_role.person = 200;
  no_role.role_id.reset();
  no_role.fed_id.reset();

  // The order is part of the expectation: the import, private data, roles and officials first,
  // then one change per assignment in delivered order.
  expect_changes(changes, {imported, private_data, show::RolesDelivered{master.roles},
                           show::OfficialsDelivered{fixture_officials()}, show::AssignmentSet{td},
                           show::AssignmentSet{unknown_role}, show::AssignmentSet{no_role}});
}

TEST(FedEvent, MinimalEventGivesFourChanges) {
  CountingIds ids;
  const auto changes = read(parse(R"({"data":{"veranstaltung":{"id":42}}})"), ids);
  // These four are given even when persons, horses and entries are missing from the answer; with
  // no participations there are no assignment changes after them.
  ASSERT_EQ(changes.size(), 4u);
  const auto& imported = std::get<show::EventImported>(changes[0]);
  EXPECT_EQ(imported.event.id, 42u);
  EXPECT_TRUE(imported.entries.empty() && imported.persons.empty() && imported.horses.empty());
  // Comes from the master data, not from the answer, which holds nothing but an event id.
  EXPECT_EQ(imported.scoring_tables.size(), 1u);
  EXPECT_EQ(imported.event.fed_last_change, std::nullopt);
  EXPECT_TRUE(std::get<show::PrivateDataDelivered>(changes[1]).contacts.empty());
  // One event function and one class function from the master data together make two roles.
  EXPECT_EQ(std::get<show::RolesDelivered>(changes[2]).roles.size(), 2u);
  EXPECT_EQ(std::get<show::OfficialsDelivered>(changes[3]).officials.size(), 1u);
  EXPECT_EQ(ids.calls, 0);
  // The id may be a number, text, or text with a plus; the forms that are refused follow in the
  // next test.
  for (const char* id : {"42", "\"42\"", "\"+42\""})
    EXPECT_EQ(
        std::get<show::EventImported>(
            read(parse(std::string(R"({"data":{"veranstaltung":{"id":)") + id + "}}}"), ids)[0])
            .event.id,
        42u);
}

TEST(FedEvent, Refusals) {
  // The messages are compared in full, so they name the list, key and value at fault. An event id
  // must be a non-negative integer, so even 42.0 is refused. Ids are printed as read: "0012"
  // appears as entry 12. 4294967296 is 2^32, the first value too large for 32 bits. The
  // participation cases list person 2 because a participation of an unknown person is skipped, and
  // its bad number would then go unnoticed.
  const std::pair<std::string, std::string> cases[] = {
      {"{}", "getVeranstaltung: no event in the response"},
      {R"({"data":{}})", "getVeranstaltung: no event in the response"},
      {R"({"data":{"veranstaltung":{"id":"abc"}}})", "getVeranstaltung: no event in the response"},
      {R"({"data":{"veranstaltung":{"id":-42}}})", "getVeranstaltung: no event in the response"},
      {R"({"data":{"veranstaltung":{"id":42.0}}})", "getVeranstaltung: no event in the response"},
      {R"({"data":{"veranstaltung":{"id":1,"nennungen":[{"id":1,"reiter_id":2},{"reiter_id":3}]}}})",
       "getVeranstaltung: an entry without id"},
      {R"({"data":{"veranstaltung":{"id":1,"nennungen":[7]}}})",
       "getVeranstaltung: an entry without id"},
      {R"({"data":{"veranstaltung":{"id":1,"nennungen":[{"id":8},{"id":9,"reiter_id":2}]}}})",
       "getVeranstaltung: entry 8 without rider"},
      {R"({"data":{"veranstaltung":{"id":1,"nennungen_fa":[{"id":"0012"}]}}})",
       "getVeranstaltung: entry 12 without rider"},
      {R"({"data":{"veranstaltung":{"id":1,"ausschreibung_pruefungen":[{"id":1,"wertung_id":4294967297}]}}})",
       "getVeranstaltung: ausschreibung_pruefungen: wertung_id 4294967297 does not fit in 32 bits"},
      {R"({"data":{"veranstaltung":{"id":1,"nennungen":[{"id":1,"reiter_id":2,"programm_id":"4294967296"}]}}})",
       "getVeranstaltung: nennungen: programm_id 4294967296 does not fit in 32 bits"},
      {R"({"data":{"personen":[{"id":2}],"veranstaltung":{"id":1,"beteiligungen":[{"person_id":2,"anzahl_einsatztage":-1}]}}})",
       "getVeranstaltung: beteiligungen: anzahl_einsatztage -1 does not fit in 32 bits"},
      {R"({"data":{"personen":[{"id":2}],"veranstaltung":{"id":1,"beteiligungen":[{"person_id":2,"veranstaltungsfunktion_id":4294967296}]}}})",
       "getVeranstaltung: beteiligungen: veranstaltungsfunktion_id 4294967296 does not fit in 32 "
       "bits"},
  };
  for (const auto& [answer, message] : cases)
    EXPECT_EQ(failure_of(parse(answer)), message) << answer;
}

TEST(FedEvent, PlaceholderStandsForMissingHorseFive) {
  CountingIds ids;
  const auto changes = read(parse(R"({"data":{"personen":[],"pferde":[],"veranstaltung":{"id":1,
      "nennungen":[{"id":1,"reiter_id":2,"pferd_id":5},{"id":2,"reiter_id":2,"pferd_id":5,"gastpferd_name":"G"}]}}})"),
                            ids);
  const auto& imported = std::get<show::EventImported>(changes[0]);
  // The placeholder is not added to the imported horses, although both entries refer to it.
  EXPECT_TRUE(imported.horses.empty());
  EXPECT_EQ(imported.entries[0].horse, 5u);
  // With no guest name delivered, the placeholder's own name takes its place; the second entry
  // shows that a delivered name wins.
  EXPECT_EQ(imported.entries[0].guest_horse, "PSEUDOPFERD");
  EXPECT_EQ(imported.entries[1].guest_horse, "G");
  // Confirms that the guest form of the horse object is used, and not the placeholder's details.
  EXPECT_EQ(imported.entries[1].horses_on_entry[0]["gastpferd"], true);
}

}  // namespace
}  // namespace corvano::fedapi
