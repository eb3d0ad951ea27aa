// The export object: its 21 tables, the start-number rule, the event row
// with its official persons, the private flag and the access key, and the
// class, start, entry and team rows.

#include <gtest/gtest.h>

#include "../../show/tests/support/rows_show.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/export_writer_rows.hpp"

namespace corvano::veltra {
namespace export_object_test {

using nlohmann::json;

// The smallest show the writer accepts, since a state without an event makes it throw. The number
// 4711 comes back as the text "4711" in the event row and as the prefix of the start row ids, so
// changing it breaks the expected ids below.
show::ShowState event_show() {
  show::ShowState state;
  state.event = show::Event{};
  state.event->id = 4711;
  state.event->number = "E1";
  state.event->title = {"One", "Two", "Three", "Four"};
  return state;
}

// The id doubles as the class number, which is why a phase with the id A1 gets a `nummer`
// beginning with A1. The caller still has to store the class under the same id in `state.classes`.
show::Class plain_class(const std::string& id) {
  show::Class cls;
  cls.id = id;
  cls.published = 5;
  cls.number = id;
  cls.date = "2025-06-14";
  return cls;
}

// A start without a number passes std::nullopt, and its row then carries `startnummer` as null.
show::Start start(std::uint64_t entry, std::uint32_t order, std::optional<std::uint32_t> number) {
  show::Start s;
  s.entry = entry;
  s.order = order;
  s.start_number = number;
  return s;
}

// Comparing text is stricter than comparing json values: nlohmann::json holds 25 and 25.0 to be
// equal, while their texts differ. It also pins the order of keys and the escaping inside strings.
std::string text(const json& value) {
  return base::json::json_value_to_text(value);
}

TEST(VeltraExportObject, NoEventFails) {
  EXPECT_THROW(
      {
        try {
          build_veltra_export(show::ShowState{}, false, std::nullopt);
        } catch (const base::Failure& failure) {
          // The message is checked here, and the failure is then thrown on so that EXPECT_THROW
          // still sees its type. Without the rethrow the outer check would report that nothing was
          // thrown.
          EXPECT_STREQ(failure.what(), "the show has no event");
          throw;
        }
      },
      base::Failure);
}

TEST(VeltraExportObject, EmptyShowGivesTheTwentyOneKeysInByteOrder) {
  const json tables = build_veltra_export(event_show(), false, std::nullopt);
  std::vector<std::string> keys;
  // A json object iterates in the sorted order of its keys, so comparing the collected vector
  // catches a missing table and an additional one alike.
  for (const auto& [key, value] : tables.items()) keys.push_back(key);
  const std::vector<std::string> expected = {"aufgabegruende",
                                             "ausschreibung_pruefungen",
                                             "disziplinen",
                                             "equipen",
                                             "finalpruefungen",
                                             "localstore",
                                             "nennungen",
                                             "offizielle",
                                             "offizielle_zuweisungen",
                                             "programme",
                                             "pruefungen",
                                             "pruefungsfunktionen",
                                             "pruefungskategorien",
                                             "resultate",
                                             "starter",
                                             "veranstalter",
                                             "veranstaltungen",
                                             "veranstaltungsfunktionen",
                                             "wertungen",
                                             "zwischenpruefungen",
                                             "zwischenresultate"};
  EXPECT_EQ(keys, expected);
  // Even an empty show has every table: `localstore` is an object, the event table holds its one
  // row, and the rest are empty arrays rather than null or absent.
  for (const auto& [key, value] : tables.items()) {
    if (key == "localstore")
      EXPECT_EQ(text(value), "{}");
    else if (key == "veranstaltungen")
      EXPECT_EQ(value.size(), 1u);
    else
      EXPECT_EQ(text(value), "[]") << key;
  }
  const json& event = tables["veranstaltungen"][0];
  EXPECT_EQ(event["id"], "4711");
  EXPECT_EQ(event["dritte_titelzeile"], "Three");
  EXPECT_EQ(event.size(), 15u);
  // A field the event does not have is written as null and not left out, so it counts among the 15
  // members.
  EXPECT_TRUE(event["letzte_aenderung"].is_null());
}

TEST(VeltraExportObject, MasterListsComeFirstWhenNotEmpty) {
  show::ShowState state = event_show();
  state.scoring_tables[3] = show::ScoringTableDef{3, "A", "Tabelle A", "", "", R"({"x":1})"};
  // An empty master list counts as none: the row then comes from the show's own scoring table 3.
  state.master["wertungen"] = {};
  state.master["veranstalter"] = {json{{"id", 1}}};
  const json tables = build_veltra_export(state, false, std::nullopt);
  // The scoring rules stay a string holding JSON, with its quotation marks escaped, and do not
  // become a nested object.
  EXPECT_EQ(text(tables["wertungen"]),
            R"([{"bewertung_json":"{\"x\":1}","bezeichnung_de":"Tabelle A","bezeichnung_fr":"",)"
            R"("bezeichnung_it":"","code":"A","id":3}])");
  EXPECT_EQ(text(tables["veranstalter"]), R"([{"id":1}])");
  // A filled master list replaces the show's own tables and is not merged with them: row 99 stands
  // alone and row 3 is gone.
  state.master["wertungen"] = {json{{"id", 99}}};
  EXPECT_EQ(text(build_veltra_export(state, false, std::nullopt)["wertungen"]), R"([{"id":99}])");
}

TEST(VeltraExportObject, StartNumbersComeFromTheFirstClassInByteOrder) {
  show::ShowState state = event_show();
  show::Entry entry;
  entry.id = 1;
  state.entries[1] = entry;
  entry.id = 2;
  state.entries[2] = entry;
  state.classes["B"] = plain_class("B");
  state.classes["A"] = plain_class("A");
  state.classes["10"] = plain_class("10");
  state.classes["9"] = plain_class("9");
  // Entry 1 has number 12 in B and 7 in A, and A sorts first, so it gets 7. Entry 2 has 30 in
  // class 9 and 20 in class 10; ids compare as text, "10" comes before "9", and so it gets 20.
  // Sorting the ids as numbers would give 30.
  state.start_lists["B"] = {start(1, 1, 12)};
  state.start_lists["A"] = {start(1, 1, 7), start(2, 2, std::nullopt)};
  state.start_lists["9"] = {start(2, 1, 30)};
  state.start_lists["10"] = {start(2, 1, 20)};
  const json tables = build_veltra_export(state, false, std::nullopt);
  EXPECT_EQ(tables["nennungen"][0]["startnummer"], 7);
  EXPECT_EQ(tables["nennungen"][1]["startnummer"], 20);
  // Start rows class by class in byte order of the ids: 10, 9, A, B.
  std::vector<std::string> ids;
  for (const json& row : tables["starter"]) ids.push_back(row["id"]);
  EXPECT_EQ(ids, (std::vector<std::string>{"4711_s_10_2", "4711_s_9_2", "4711_s_A_1", "4711_s_A_2",
                                           "4711_s_B_1"}));
  // Row 3 is entry 2 in class A. Its start has no number of its own, and the 20 the entry got from
  // class 10 is not copied into it.
  EXPECT_TRUE(tables["starter"][3]["startnummer"].is_null());
  EXPECT_FALSE(tables["starter"][3].contains("equipe_reihenfolge"));
}

TEST(VeltraExportObject, PhasesGoToTheirOwnTableAndPresentationsNowhere) {
  show::ShowState state = event_show();
  state.classes["A"] = plain_class("A");
  state.classes["A"].phases = {"A1", "A2"};
  show::Class dressage = plain_class("A1");
  dressage.phase = show::Phase{"A", show::PhaseKind::Dressage};
  state.classes["A1"] = dressage;
  show::Class presentation = plain_class("A2");
  presentation.phase = show::Phase{"A", show::PhaseKind::Presentation};
  state.classes["A2"] = presentation;
  show::Entry entry;
  entry.id = 3;
  state.entries[3] = entry;
  state.start_lists["A1"] = {start(3, 1, std::nullopt)};
  // Only the presentation gives entry 3 a number, so the 44 expected below can come from nowhere
  // else.
  state.start_lists["A2"] = {start(3, 1, 44)};
  const json tables = build_veltra_export(state, false, std::nullopt);
  ASSERT_EQ(tables["pruefungen"].size(), 1u);
  ASSERT_EQ(tables["zwischenpruefungen"].size(), 1u);
  const json& phase = tables["zwischenpruefungen"][0];
  EXPECT_EQ(phase["code"], "cd");
  // The phase's number and its code are joined: A1 and cd give A1_cd.
  EXPECT_EQ(phase["nummer"], "A1_cd");
  EXPECT_EQ(phase["parent_pruefung_id"], "A");
  EXPECT_EQ(phase["sorter"], 0);
  EXPECT_FALSE(phase.contains("equipen"));
  EXPECT_FALSE(phase.contains("kombination"));
  // Entry 3 starts in both phases, but only the dressage start makes a row.
  ASSERT_EQ(tables["starter"].size(), 1u);
  // A start in a phase names the parent class as its class and the phase separately, while the row
  // id is built from the phase: 4711_s_A1_3.
  EXPECT_EQ(tables["starter"][0]["pruefung_id"], "A");
  EXPECT_EQ(tables["starter"][0]["zwischenpruefung_id"], "A1");
  EXPECT_EQ(tables["starter"][0]["id"], "4711_s_A1_3");
  // The presentation's start number still reaches the entry.
  EXPECT_EQ(tables["nennungen"][0]["startnummer"], 44);
  EXPECT_EQ(tables["pruefungen"][0]["kombination"], true);
}

TEST(VeltraExportObject, OfficialPersonsFromFederationAssignments) {
  show::ShowState state = event_show();
  // Each assignment tries one case: person 12 holds two roles, person 9 only a role beginning with
  // "co-", and person 8 has a role but gets no person record below.
  for (const auto& [id, person, role] :
       std::vector<std::tuple<std::string, std::uint64_t, std::string>>{
           {"a", 12, "DRI"}, {"b", 7, "DRI"}, {"c", 12, "RI"}, {"d", 9, "co-x"}, {"e", 8, "DRI"}}) {
    show::Assignment assignment;
    assignment.id = id;
    assignment.person = person;
    assignment.role = role;
    state.assignments[id] = assignment;
  }
  for (const std::uint64_t id : {7u, 9u, 12u}) {
    show::Person person;
    person.id = id;
    person.last_name = "P" + std::to_string(id);
    state.persons[id] = person;
  }
  show::Contact contact;
  contact.person = 7;
  contact.street = "Weg 1";
  state.contacts[7] = contact;
  const json open = build_veltra_export(state, false, std::nullopt);
  const json& persons = open["veranstaltungen"][0]["offizielle_personen"];
  // Persons 7 and 12 remain, in order of id and not of assignment. Person 12 is listed once
  // despite two roles, 9 is left out although a record exists, and 8 is left out for want of one.
  ASSERT_EQ(persons.size(), 2u);
  EXPECT_EQ(persons[0]["id"], 7);
  EXPECT_EQ(persons[1]["id"], 12);
  EXPECT_FALSE(persons[0].contains("strasse"));
  EXPECT_EQ(open["offizielle_zuweisungen"].size(), 4u);
  // The second argument asks for the private export. Only there does the street from the contact
  // appear, and an unknown birth date is written as null.
  const json closed = build_veltra_export(state, true, std::nullopt);
  const json& private_person = closed["veranstaltungen"][0]["offizielle_personen"][0];
  EXPECT_EQ(private_person["strasse"], "Weg 1");
  EXPECT_TRUE(private_person["geboren_am"].is_null());
}

TEST(VeltraExportObject, AccessKeyOnlyInAPrivateExportThatAsksForIt) {
  show::ShowState state = event_show();
  // With no assignments in the show, the official persons come from this stored event record. Its
  // own access key must never reach the export; members the writer does not know, such as `extra`,
  // are passed on.
  state.event->record = {{"access_key", "stored"},
                         {"offizielle_personen", json::array({{{"id", 3}, {"strasse", "Hof 2"}}})},
                         {"extra", 1}};
  // The row is copied out of the temporary export; a reference to it would dangle after this
  // statement.
  const json open = build_veltra_export(state, false, std::string("K"))["veranstaltungen"][0];
  EXPECT_FALSE(open.contains("access_key"));
  // The open export also strips private members from persons that were stored ready-made, leaving
  // just the id.
  EXPECT_EQ(text(open["offizielle_personen"]), R"([{"id":3}])");
  EXPECT_EQ(open["extra"], 1);
  const json closed = build_veltra_export(state, true, std::string("K"))["veranstaltungen"][0];
  EXPECT_EQ(closed["access_key"], "K");
  EXPECT_EQ(closed["offizielle_personen"][0]["strasse"], "Hof 2");
  // A private export without a key argument has no `access_key` at all: the stored one does not
  // step in.
  const json no_key = build_veltra_export(state, true, std::nullopt)["veranstaltungen"][0];
  EXPECT_FALSE(no_key.contains("access_key"));
}

TEST(VeltraExportObject, EntryRowsAndTheirPrivateData) {
  show::ShowState state = event_show();
  show::Person rider;
  rider.id = 20;
  rider.first_name = "Anna";
  rider.last_name = "M\xC3\xBCller";
  state.persons[20] = rider;
  state.horses[12] = show::Horse{12, "\xC3\x89lan", "", "", "", nullptr};
  show::Entry entry;
  entry.id = 1;
  entry.rider = 20;
  entry.horse = 12;
  entry.team = "7";
  // The entry's main horse, 12, is repeated in this list. The first other horse goes to
  // `pferd2_id`, and two horses cannot reach `pferd4_id`, which stays null.
  entry.other_horses = {11, 12};
  entry.fee_paid = *base::parse_decimal_input("25.00");
  entry.comment = "late";
  // The stored record holds an email that differs from the contact's, to show that the open export
  // drops it and the private one prefers the contact's.
  entry.record = {{"email", "a@b.c"}, {"own", true}};
  state.entries[1] = entry;
  show::Contact contact;
  contact.person = 20;
  contact.email = "anna@x.ch";
  state.contacts[20] = contact;
  show::Team team;
  team.id = "7";
  team.name = "Seven";
  state.teams["7"] = team;
  const json open = build_veltra_export(state, false, std::nullopt);
  const json& row = open["nennungen"][0];
  // Last name, first name and horse are joined and lowercased beyond ASCII too: the capital É of
  // the horse becomes é.
  EXPECT_EQ(row["sortable_name"], "m\xC3\xBCller anna \xC3\xA9lan");
  // Team ids are text in the show, but "7" is written as the number 7, here and in the team's own
  // row.
  EXPECT_EQ(row["equipe_id"], 7);
  EXPECT_EQ(row["pferd2_id"], 11);
  EXPECT_TRUE(row["pferd4_id"].is_null());
  EXPECT_EQ(text(row["nenngeld_bezahlt"]), "25");
  EXPECT_EQ(row["own"], true);
  // Private members are absent from an open export, not null, so a reader cannot tell whether a
  // value exists.
  for (const char* key : {"email", "kommentar", "bemerkungen", "begleit_person", "reiter_strasse"})
    EXPECT_FALSE(row.contains(key)) << key;
  ASSERT_EQ(open["equipen"].size(), 1u);
  EXPECT_EQ(open["equipen"][0]["id"], 7);
  EXPECT_EQ(open["equipen"][0]["nennungen"][0]["id"], 1);
  EXPECT_FALSE(open["equipen"][0].contains("startnummer"));
  const json closed = build_veltra_export(state, true, std::nullopt)["nennungen"][0];
  EXPECT_EQ(closed["email"], "anna@x.ch");
  EXPECT_EQ(closed["kommentar"], "late");
  // In the private export the same members are present even when unset, as an empty text or as
  // null depending on the member.
  EXPECT_EQ(closed["bemerkungen"], "");
  EXPECT_TRUE(closed["begleit_person"].is_null());
}

TEST(VeltraExportObject, ClassRowLayoutsAndIdealTime) {
  show::ShowState state = event_show();
  show::Class cls = plain_class("C");
  show::StartListLayout::StartTimes times;
  // Times of day are minutes after midnight: 450 is 07:30, written as 06:30 UTC on the first day
  // of 1970. The break from 720 to 780, 12:00 to 13:00, likewise becomes 11:00 to 12:00. The
  // one-hour shift holds although the class takes place in June.
  times.first = show::TimeOfDay{450};
  times.minutes = 2;
  times.breaks = {{720, 780}};
  cls.start_list.layout.value = times;
  cls.options.ideal_time = *base::parse_decimal_input("74.5");
  cls.options.not_covered = {"id", "pausen", "extra"};
  json row = class_row(state, cls, {}, 4711);
  EXPECT_EQ(row["type"], "time");
  EXPECT_EQ(row["zeit"], "1970-01-01T06:30:00.000Z");
  EXPECT_EQ(text(row["pausen"]),
            R"([{"end":"1970-01-01T12:00:00.000Z","start":"1970-01-01T11:00:00.000Z"}])");
  // A half second rounds to the even second: 74.5 becomes 74, written 01:14, while 75.5 below
  // becomes 76, written 01:16. Rounding halves up would give 01:15 here.
  EXPECT_EQ(row["idealzeit"], "01:14");
  // Flags the show does not model never replace the writer's own keys.
  EXPECT_EQ(row["id"], "C");
  EXPECT_EQ(row["extra"], true);
  EXPECT_EQ(row["platzpflege_nach"], 0);
  cls.options.ideal_time = *base::parse_decimal_input("75.5");
  show::StartListLayout::Blocks blocks;
  blocks.size = 10;
  blocks.headings = {"Gruppe 1", "Gruppe 2"};
  cls.start_list.layout.value = blocks;
  row = class_row(state, cls, {}, 4711);
  EXPECT_EQ(row["idealzeit"], "01:16");
  EXPECT_EQ(row["type"], "block");
  EXPECT_EQ(row["proBlock"], 10);
  // The block layout has no breaks, yet the key stays, with an empty list.
  EXPECT_EQ(text(row["pausen"]), "[]");
  EXPECT_FALSE(row.contains("zwischenpruefung_typ"));
}

TEST(VeltraExportObject, ClassTeamRowsKeepTheirPlaces) {
  show::ShowState state = event_show();
  for (const char* id : {"A", "B"}) {
    show::Team team;
    team.id = id;
    state.teams[id] = team;
  }
  show::Class cls = plain_class("C");
  // Team X is not in the show, so it makes no row, but it still uses up place 2: A keeps place 1
  // and B place 3. Numbering the rows after leaving X out would move B to 2.
  cls.teams = {"A", "X", "B"};
  const auto rows = class_team_rows(state, cls, 4711, {});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["reihenfolge"], 1);
  EXPECT_EQ(rows[1]["reihenfolge"], 3);
  EXPECT_EQ(rows[1]["id"], "B");
}

// A team class of size 3 (`jumping_team_show`): team T2 first, T1 second;
// of two teams one place. The members' own places place nobody: only T2 is
// placed, as the ranking tab and the upload count, although its member 13
// ranks first.
TEST(VeltraExportObject, ATeamClassCountsItsPlacedTeams) {
  const show::ShowState state = show::testing_support::jumping_team_show().state();
  // The show is const, so the class is looked up with at(), which throws if the shared test show
  // no longer has a class "t".
  const json row = class_row(state, state.classes.at("t"), {}, 4711);
  EXPECT_EQ(row["customKlassierte"], false);
  EXPECT_EQ(row["anzahlKlassiert"], 1);
}

}  // namespace export_object_test
}  // namespace corvano::veltra
