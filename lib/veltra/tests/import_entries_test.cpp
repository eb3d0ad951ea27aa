// The entries chapter of the import: entries, riders, contacts, horses and
// notes read from `nennungen`.

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/veltra/import.hpp"

namespace corvano::veltra {
namespace import_entries_test {

// Runs lists of entry records through the import and checks the event it yields, the private data
// kept apart from it, and the notes. import_entries adds the records to a minimal event and
// unpacks the first two operations, while failure_of does the same for input that must be refused
// and returns the message. The cases cover riders, contacts, horses, single fields and repeated
// ids. A recurring rule is that private data goes to the separate delivery and is removed from the
// shared copies.
nlohmann::json parse(std::string_view text) {
  return base::json::parse_json_value(text);
}

struct Imported {
  show::EventImported event;
  show::PrivateDataDelivered private_data;
  std::vector<std::string> notes;
};

Imported import_entries(std::string_view entries) {
  nlohmann::json tables = parse(R"({"veranstaltungen": [{"id": 7, "nr": 4711}]})");
  tables["nennungen"] = parse(entries);
  auto imported = veltra_to_operations(tables);
  // The order is part of what is checked: the event must be operation 0 and the private data
  // operation 1. at throws if one is missing, and std::get throws if it holds another change.
  return {std::get<show::EventImported>(imported.operations.at(0).change),
          std::get<show::PrivateDataDelivered>(imported.operations.at(1).change), imported.notes};
}

// Returns an empty text when nothing fails, so a case that expects a message also fails if the
// import goes through.
std::string failure_of(std::string_view entries) {
  try {
    import_entries(entries);
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "";
}

TEST(VeltraImportEntries, Rider) {
  // A leading plus is accepted, but "12.0", -12 and null are no rider id. An entry without a rider
  // stops the whole import, rather than being noted and skipped.
  EXPECT_EQ(import_entries(R"([{"id": 1, "reiter_id": "+12"}])").event.entries.at(0).rider, 12u);
  for (const char* rider : {"\"12.0\"", "-12", "null"})
    EXPECT_EQ(failure_of(std::string(R"([{"id": 77, "reiter_id": )") + rider + "}]"),
              "entry 77 without rider")
        << rider;
}

TEST(VeltraImportEntries, FirstRecordOfAPersonStays) {
  const auto imported = import_entries(R"([
    {"id": 1, "reiter_id": 12, "reiter_ort": "Aubonne"},
    {"id": 2, "reiter_id": 12, "reiter_ort": "Bulle", "reiter_nachname": "Muster",
     "reiter_strasse": "Weg 1", "email": "m@example.invalid"}])");
  // Both entries name rider 12. The town comes from the first record, but the contact comes from
  // the second, since the first holds no private datum. The second entry keeps its differing data
  // in rider_on_entry, so nothing is lost.
  ASSERT_EQ(imported.event.persons.size(), 1u);
  EXPECT_EQ(imported.event.persons[0].town, "Aubonne");
  ASSERT_EQ(imported.private_data.contacts.size(), 1u);
  EXPECT_EQ(imported.private_data.contacts[0].street, "Weg 1");
  EXPECT_FALSE(imported.event.entries[0].rider_on_entry.has_value());
  ASSERT_TRUE(imported.event.entries[1].rider_on_entry.has_value());
  EXPECT_EQ(imported.event.entries[1].rider_on_entry->town, "Bulle");
  // The shared copy of the record keeps no private datum.
  EXPECT_FALSE(imported.event.entries[1].record.contains("email"));
  EXPECT_EQ(imported.event.entries[1].record.at("reiter_ort"), "Bulle");
}

TEST(VeltraImportEntries, Horses) {
  const auto imported = import_entries(R"([
    {"id": 1, "reiter_id": 1, "pferde": [{"pferd_id": 5, "pferdename": "Gast"}]},
    {"id": 2, "reiter_id": 1, "pferd_id": 0},
    {"id": 3, "reiter_id": 1, "pferd_id": "731"},
    {"id": 4, "reiter_id": 1, "pferde": [{"pferd_id": null},
      {"pferd_id": 732, "pferdename": "Zora", "pferd_besitzer": "X", "strasse": "Weg 2"}]}])");
  const auto& entries = imported.event.entries;
  // Horse 5 is named on the entry as a guest and does not enter the event's horse list.
  EXPECT_EQ(entries[0].horse, 5u);
  EXPECT_EQ(entries[0].guest_horse, "Gast");
  EXPECT_EQ(entries[0].horses_on_entry.size(), 1u);
  EXPECT_FALSE(entries[1].horse.has_value());
  EXPECT_EQ(entries[2].horse, 731u);
  // Only the first place in the list gives the entry's horse. It has no id here, so the entry has
  // none, although 732 stands second and is still taken into the event's horses.
  EXPECT_FALSE(entries[3].horse.has_value());
  ASSERT_EQ(imported.event.horses.size(), 1u);
  EXPECT_EQ(imported.event.horses[0].id, 732u);
  EXPECT_EQ(imported.event.horses[0].record,
            parse(R"({"id": 732, "name": "Zora", "besitzer": "X"})"));
  // A horse's copy in the entry keeps no person's address.
  EXPECT_FALSE(entries[3].horses_on_entry[1].contains("strasse"));
}

TEST(VeltraImportEntries, Fields) {
  const auto imported = import_entries(R"([
    {"id": 1, "reiter_id": 1, "kein_start": true, "status": "x", "stufe": 2,
     "pferd2_id": 0, "pferd3_id": "44", "pferd4_id": "x", "nenner_id": 0, "geaendert_am": ""},
    {"id": 2, "reiter_id": 1, "status": "zurueckgewiesen", "stufe": "2"},
    {"id": 3, "reiter_id": 1, "status": "Abgemeldet", "stufe": 2.5, "equipe_id": 9},
    {"id": 4, "reiter_id": 1, "kein_start": false, "status": "abgemeldet",
     "programm_id": 4294967297, "nenngeld_bezahlt": "25.50", "gwp_reiter": "x"}])");
  const auto& e = imported.event.entries;
  EXPECT_EQ(e[0].status, show::EntryStatus::NotStarting);
  EXPECT_EQ(e[0].stage, 2);
  // Of the further horse keys, 0 and "x" are left out and the text "44" is read as 44. A zero in
  // nenner_id, by contrast, is kept as 0.
  EXPECT_EQ(e[0].other_horses, std::vector<std::uint64_t>{44});
  EXPECT_EQ(e[0].entered_by, 0u);
  EXPECT_EQ(e[0].fed_changed_at, "");
  EXPECT_EQ(e[1].status, show::EntryStatus::NotStarting);
  EXPECT_TRUE(e[1].waiting_list);
  // The stage needs a whole JSON number: 2 is taken, but the text "2" and 2.5 are not.
  EXPECT_FALSE(e[1].stage.has_value());
  EXPECT_FALSE(e[1].entered_by.has_value());
  EXPECT_FALSE(e[1].fed_changed_at.has_value());
  // Status texts are case-sensitive: "Abgemeldet" leaves the entry as entered, and "abgemeldet"
  // withdraws it even though kein_start is false.
  EXPECT_EQ(e[2].status, show::EntryStatus::Entered);
  EXPECT_FALSE(e[2].stage.has_value());
  EXPECT_EQ(e[2].team, "9");
  EXPECT_EQ(e[3].status, show::EntryStatus::NotStarting);
  // The programme keeps the low 32 bits: 4294967297 is 2^32 + 1, which gives 1.
  EXPECT_EQ(e[3].programme, 1u);
  EXPECT_EQ(e[3].fee_paid, base::parse_decimal_plain("25.50"));
  EXPECT_FALSE(e[3].winning_points.rider.has_value());
}

TEST(VeltraImportEntries, NotesAndBirthDates) {
  const auto imported = import_entries(R"([
    {"id": 1, "reiter_id": 1, "reiter_nachname": "A", "bemerkungen": "", "begleit_person": "",
     "geboren_am": "1990-05-12T00:00:00.000Z"},
    {"id": 2, "reiter_id": 2, "reiter_nachname": "B", "begleit_person": "Eva",
     "geboren_am": "1990"},
    {"id": 3, "reiter_id": 3, "reiter_nachname": "C", "geboren_am": 1990},
    {"id": 4, "reiter_id": 4, "reiter_nachname": "D", "geboren_am": "1990-05-1\u00e9"}])");
  // Entry 1 has only empty remarks and an empty companion, so it gets no note. Entry 2 has a
  // companion, and its missing remarks become an empty text.
  ASSERT_EQ(imported.private_data.notes.size(), 1u);
  EXPECT_EQ(imported.private_data.notes[0].entry, 2u);
  EXPECT_EQ(imported.private_data.notes[0].remarks, "");
  EXPECT_EQ(imported.private_data.notes[0].companion, "Eva");
  const auto& contacts = imported.private_data.contacts;
  // A birth date is the first ten bytes of the text, so "1990" is too short and the number 1990 is
  // no text. In the last record the accented letter takes bytes ten and eleven in UTF-8.
  EXPECT_EQ(contacts[0].birth_date, "1990-05-12");
  EXPECT_FALSE(contacts[1].birth_date.has_value());
  EXPECT_FALSE(contacts[2].birth_date.has_value());
  // Ten bytes that would cut the last character in two are no date.
  EXPECT_FALSE(contacts[3].birth_date.has_value());
}

TEST(VeltraImportEntries, SecondRecordOfAnIdIsNoted) {
  const auto imported = import_entries(R"([
    {"id": 1, "reiter_id": 1, "comment": "a"}, {"id": 1, "reiter_id": 2}])");
  // The first record wins even though the second names another rider, so rider 2 has no entry.
  ASSERT_EQ(imported.event.entries.size(), 1u);
  EXPECT_EQ(imported.event.entries[0].rider, 1u);
  EXPECT_EQ(imported.notes,
            std::vector<std::string>{"entry 1: a second record with this id is left out"});
}

}  // namespace import_entries_test
}  // namespace corvano::veltra
