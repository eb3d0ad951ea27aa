// The event update (counts per published class, finalised classes with
// their officials, the event's participations) and the withdrawal of start
// lists.

#include <gtest/gtest.h>

#include "../../show/tests/support/rows_show.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "uploads_support.hpp"

namespace corvano::fedapi {
namespace uploads_event_update_test {

using nlohmann::json;
using show::testing_support::dec;
using show::testing_support::RowsShow;
using uploads_support::expected;
using uploads_support::kContext;
using uploads_support::text_of;

// Person 7 is the same throughout, so assignments differ by id, class and role. The letter and the
// role id stay unset and are expected as "" and null. Without a class id the assignment can stand
// for the event itself.
show::Assignment official(std::string id, std::optional<std::string> class_id, std::string role) {
  show::Assignment assignment;
  assignment.id = std::move(id);
  assignment.class_id = std::move(class_id);
  assignment.person = 7;
  assignment.role = std::move(role);
  return assignment;
}

TEST(FedEventUpdate, CountsFinalClassesAndParticipations) {
  RowsShow show;
  // Ids and numbers run in opposite directions: the numbers -1, 2 and 10 must give the ids 30, 20,
  // 10. Sorting by id would reverse this, and sorting the numbers as text would put "10" before
  // "2".
  show.published(20, "2", "CS");
  show.published(10, "10", "CS");
  show.published(30, "-1", "CS");
  // Entries 1, 2 and 3 are on the waiting list and entries 2 and 4 hold organiser places, so entry
  // 2 counts in both. The waiting list cost is 50 + 25.50 = 75.5. The 99 paid for entry 5 stays
  // out because that entry is not waiting.
  show::Entry& waiting = show.entry(1, 20);
  waiting.waiting_list = true;
  waiting.fee_paid = dec("50");
  show::Entry& both = show.entry(2, 20);
  both.waiting_list = true;
  both.organiser_place = true;
  both.fee_paid = dec("25.50");
  show.entry(3, 20).waiting_list = true;
  show.entry(4, 20).organiser_place = true;
  show.entry(5, 20).fee_paid = dec("99");
  // Of these three classes the update is expected to send "c" alone. "r" is still running, and "l"
  // is final but its one official has the role "co-1", which is not sent.
  show.add_class("c", 20, "2").status = show::ClassStatus::Final;
  show.add_class("r", 20, "3").status = show::ClassStatus::Running;
  show.add_class("l", 10, "10").status = show::ClassStatus::Final;
  show::ShowState state = show.state();
  show::Assignment judge = official("a2", "c", "DRI");
  judge.letter = "C";
  judge.role_id = 3;
  // Stored before "a1", yet expected after it: the officials of a class go out in the order of
  // their ids.
  state.assignments["a2"] = judge;
  state.assignments["a1"] = official("a1", "c", "TD");
  state.assignments["a3"] = official("a3", "r", "DRI");
  state.assignments["a4"] = official("a4", "l", "co-1");
  show::Assignment event = official("e1", std::nullopt, "TD");
  // This assignment has no class and is marked as on the event, so it belongs in
  // "veranstaltungsbeteiligungen" and not among a class's officials.
  event.on_event = true;
  event.event = 900;
  state.assignments["e1"] = event;

  EXPECT_EQ(text_of(fed_build_event_update(state, kContext)), expected(R"({
    "access_key": "key", "veltra_key": "day", "veltra_version": "v1",
    "ausschreibung_pruefungen": [
      {"id": 30, "anzahl_nennungen": 0, "anzahl_veranstalter_plaetze": 0,
       "anzahl_warteliste": 0, "kosten_warteliste": 0},
      {"id": 20, "anzahl_nennungen": 5, "anzahl_veranstalter_plaetze": 2,
       "anzahl_warteliste": 3, "kosten_warteliste": 75.5},
      {"id": 10, "anzahl_nennungen": 0, "anzahl_veranstalter_plaetze": 0,
       "anzahl_warteliste": 0, "kosten_warteliste": 0}],
    "pruefungen": [
      {"ausschreibung_pruefung_id": "20", "nummer": "2", "offizielle": [
        {"id": "a1", "person_id": 7, "funktion_id": null, "buchstabe": ""},
        {"id": "a2", "person_id": 7, "funktion_id": 3, "buchstabe": "C"}]}],
    "veranstaltungsbeteiligungen": [
      {"id": "e1", "person_id": 7, "auf_veranstaltung": true, "veranstaltung_id": 900}],
    "delete_veranstaltungsbeteiligungen": []})"));

  // Whole fees give an integer.
  state.entries.at(2).fee_paid = dec("50.00");
  // The waiting fees are now 50 + 50.00 = 100. The dumped text tells 100 from 100.0, which a json
  // comparison would treat as equal. Index 1 is published class 20, second in the order by number.
  EXPECT_EQ(
      fed_build_event_update(state, kContext)["ausschreibung_pruefungen"][1]["kosten_warteliste"]
          .dump(),
      "100");
}

// Blanks around a number and a leading plus sign are accepted, so "+1", "2", " 3 " and "10" come
// first, by value. The empty text, "B" and a number too large for 64 bits do not count as numbers.
// They follow, ordered by id alone: 2, 4, 7, 9.
TEST(FedEventUpdate, PublishedClassesByNumberThenId) {
  RowsShow show;
  show.published(5, "10", "CS");
  show.published(6, "2", "CS");
  show.published(7, "B", "CS");
  show.published(3, " 3 ", "CS");
  show.published(4, "B", "CS");
  show.published(8, "+1", "CS");
  show.published(9, "99999999999999999999", "CS");
  show.published(2, "", "CS");
  const json body = fed_build_event_update(show.state(), kContext);
  std::vector<std::uint64_t> ids;
  for (const json& item : body["ausschreibung_pruefungen"]) ids.push_back(item["id"]);
  EXPECT_EQ(ids, (std::vector<std::uint64_t>{8, 6, 3, 5, 2, 4, 7, 9}));
}

// The published class decides first, so "5" under published number 1 leads. Within published class
// 20 the class with a position comes before those without one, although its number is 9. The rest
// follow by number, against the order of their ids x, y, z.
TEST(FedEventUpdate, FinalClassesByPublishedPositionAndNumber) {
  RowsShow show;
  show.published(20, "2", "CS");
  show.published(10, "1", "CS");
  show.add_class("x", 20, "1b").status = show::ClassStatus::Final;
  show.add_class("y", 20, "1a").status = show::ClassStatus::Final;
  show.add_class("z", 20, "1").status = show::ClassStatus::Final;
  show::Class& placed = show.add_class("w", 20, "9");
  placed.status = show::ClassStatus::Final;
  placed.position = 3;
  show.add_class("v", 10, "5").status = show::ClassStatus::Final;
  show::ShowState state = show.state();
  for (const char* id : {"x", "y", "z", "w", "v"}) {
    // Gives every class one official in a role that the first test sees sent, since a final class
    // whose officials are not sent is missing from the update.
    state.assignments[std::string("a") + id] = official(std::string("a") + id, id, "TD");
  }
  const json body = fed_build_event_update(state, kContext);
  std::vector<std::string> numbers;
  for (const json& item : body["pruefungen"]) {
    numbers.push_back(item["nummer"]);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"5", "9", "1", "1a", "1b"}));
}

// The four lists must be present as empty arrays even when there is nothing to send. The keys
// stand in alphabetical order because json keeps its object keys sorted.
TEST(FedEventUpdate, AnEmptyShow) {
  EXPECT_EQ(text_of(fed_build_event_update(show::ShowState{}, kContext)),
            R"({"access_key":"key","ausschreibung_pruefungen":[],)"
            R"("delete_veranstaltungsbeteiligungen":[],"pruefungen":[],"veltra_key":"day",)"
            R"("veltra_version":"v1","veranstaltungsbeteiligungen":[]})");
}

// The key holds a blank and an ampersand and must come back unchanged, so the builder hands over
// raw values without URL encoding. The version "v1" is not part of the query.
TEST(FedEventUpdate, Withdrawal) {
  const FedQueryCall call = fed_build_startlists_delete(4711, {"a key&", "day", "v1"});
  EXPECT_EQ(call.path, "/deleteStartlisten/4711");
  EXPECT_EQ(call.query, (std::vector<std::pair<std::string, std::string>>{{"access_key", "a key&"},
                                                                          {"veltra_key", "day"}}));
}

}  // namespace uploads_event_update_test
}  // namespace corvano::fedapi
