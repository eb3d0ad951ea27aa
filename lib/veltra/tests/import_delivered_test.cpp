// The event as delivered: the three federation answers rebuilt from the
// tables, and the federation readers taking them into a show that replays.

#include <gtest/gtest.h>

#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/event.hpp"
#include "corvano/fedapi/master_data.hpp"
#include "corvano/show/operation.hpp"
#include "corvano/show/state.hpp"
#include "corvano/veltra/delivered.hpp"

namespace corvano::veltra {
namespace import_delivered_test {

using nlohmann::json;

// Rebuilds the federation's answers from stored tables and compares them with the expected JSON:
// the master data, the officials, and the event with its persons and horses. event_answer parses a
// text and runs the rebuild, and persons reaches into the result. Most cases look at one rule
// each, such as which record of a rider wins or which keys are dropped. The last case passes all
// three answers to the federation readers and replays the operations, master data and officials
// first because reading the event needs both.
json parse(std::string_view text) {
  return base::json::parse_json_value(text);
}

json event_answer(std::string_view stores) {
  return veltra_to_delivered(parse(stores));
}

// The reference points into the answer passed in, so the result must be copied if that answer is a
// temporary.
const json& persons(const json& answer) {
  return answer.at("data").at("personen");
}

TEST(VeltraDelivered, MasterDataAndOfficialsWithoutBookkeeping) {
  // The stores include malformed ones on purpose: the number 3 among the disciplines becomes an
  // empty object, and a wertungen store that is an object becomes an empty list. A store that is
  // absent also gives an empty list, so the readers find every key they are given here.
  const json tables = parse(R"({"veranstaltungen": [{"id": 1}],
    "disziplinen": [{"id": 1, "code": "S", "updated_at": "x", "searchterms": "s"}, 3],
    "offizielle": [{"id": 9, "vorname": "Ana", "updated_at": "x"}], "wertungen": {}})");
  const json master = delivered_master_data(tables).at("data").at("stammdaten");
  EXPECT_EQ(master.size(), 9u);
  EXPECT_EQ(master.at("disziplinen"), parse(R"([{"id": 1, "code": "S"}, {}])"));
  EXPECT_EQ(master.at("wertungen"), json::array());
  EXPECT_EQ(master.at("etiketten_vorlagen"), json::array());
  EXPECT_EQ(delivered_officials(tables),
            parse(R"({"data": {"offizielle": [{"id": 9, "vorname": "Ana"}]}})"));
  EXPECT_EQ(delivered_officials(parse(R"({"veranstaltungen": [{}]})")),
            parse(R"({"data": {"offizielle": []}})"));
}

TEST(VeltraDelivered, EntriesNeedACreationTime) {
  // Each fragment brings its own trailing comma, so the empty one leaves the key out and still
  // gives valid JSON. Missing, null, false, 0 and empty text all count as no creation time, and
  // such an entry adds no rider and no horse either.
  for (const char* created : {"", R"("erstellt_am": null,)", R"("erstellt_am": false,)",
                              R"("erstellt_am": 0,)", R"("erstellt_am": "",)"}) {
    const json answer = event_answer(std::string(R"({"veranstaltungen": [{"id": 1}],
      "nennungen": [{"id": 4, )") + created +
                                     R"( "reiter_id": 12, "pferde": [{"pferd_id": 8}]}]})");
    EXPECT_EQ(answer.at("data").at("veranstaltung").at("nennungen"), json::array()) << created;
    EXPECT_EQ(persons(answer), json::array()) << created;
    EXPECT_EQ(answer.at("data").at("pferde"), json::array()) << created;
  }
}

TEST(VeltraDelivered, RidersFromTheirNewestEntry) {
  // Entries 1 and 2 share rider 12, and the later geaendert_am wins. Entries 4 and 5 both lack an
  // id and a change date, so they count as one person and the earlier one stays. The text id "12"
  // is a different person from the number 12.
  const json answer = event_answer(R"({"veranstaltungen": [{"id": 1}], "nennungen": [
    {"id": 1, "erstellt_am": "t", "reiter_id": 12, "reiter_vorname": "Old", "geaendert_am": "2024-01-01"},
    {"id": 2, "erstellt_am": "t", "reiter_id": 12, "reiter_vorname": "New", "geaendert_am": "2024-02-01",
     "reiter_plz": null, "reiter_laender": {"de": "Schweiz", "fr": "Suisse", "es": "Suiza"}},
    {"id": 3, "erstellt_am": "t", "reiter_id": "12", "reiter_laender": "CH"},
    {"id": 4, "erstellt_am": "t", "reiter_nachname": "Equal"},
    {"id": 5, "erstellt_am": "t", "reiter_nachname": "Later"}]})");
  // By id as a number: the string id and the missing one count as 0.
  EXPECT_EQ(persons(answer), parse(R"([
    {"id": "12"},
    {"id": null, "nachname": "Equal"},
    {"id": 12, "vorname": "New", "postleitzahl": null, "land_de": "Schweiz", "land_fr": "Suisse"}])"));
}

TEST(VeltraDelivered, OfficialsOnlyWhenTheyTakePart) {
  const char* base = R"({"veranstaltungen": [{"id": 1, "offizielle_personen": [
      {"id": 7, "vorname": "Ida", "strasse": "Weg 1", "rollen": [1]}, {"id": 12, "vorname": "Rider"},
      {"id": 8, "vorname": "Max"}])";
  const auto with = [&](const char* participations) {
    // persons returns a reference into a temporary answer. The lambda's deduced return type is a
    // value, so the JSON is copied before that temporary ends; returning a reference would leave
    // it dangling.
    return persons(event_answer(std::string(base) + participations +
                                R"(}], "nennungen": [{"id": 1, "erstellt_am": "t", "reiter_id": 12,
                                  "reiter_vorname": "Ria"}]})"));
  };
  // Participation matches by number, so the text "7" finds official 7, and official 8, who has
  // none, is left out. Person 12 is both official and rider, and the rider's data is used. The
  // roles are dropped.
  EXPECT_EQ(
      with(R"(, "beteiligungen": [{"person_id": "7"}, {"person_id": 12}])"),
      parse(R"([{"id": 7, "vorname": "Ida", "strasse": "Weg 1"}, {"id": 12, "vorname": "Ria"}])"));
  EXPECT_EQ(with(""), parse(R"([{"id": 12, "vorname": "Ria"}])"));
  EXPECT_EQ(with(R"(, "beteiligungen": [])"), parse(R"([{"id": 12, "vorname": "Ria"}])"));
}

TEST(VeltraDelivered, HorsesAndTheEntriesHorseKeys) {
  // The seven horses test each place in the list: a guest first, one without an id, and one more
  // than the entry has keys for.
  const json answer = event_answer(R"({"veranstaltungen": [{"id": 1}], "nennungen": [
    {"id": 2, "erstellt_am": "t", "reiter_id": 1, "pferd3_id": 99, "gastpferd_name": "kept",
     "pferde": [{"gastpferd": true, "pferdename": "Guest", "pferd_id": 70},
                {"pferd_id": 5, "pferdename": "Five"}, {"pferdename": "No id"},
                {"pferd_id": 71, "pferdename": "Ola", "pferd_besitzer": "B", "strasse": "x"},
                {"pferd_id": 72}, {"pferd_id": 73}, {"pferd_id": 74}]},
    {"id": 1, "erstellt_am": "t", "reiter_id": 1, "pferd_id": 60, "gastpferd_name": "own"}]})");
  const json& entries = answer.at("data").at("veranstaltung").at("nennungen");
  ASSERT_EQ(entries.size(), 2u);
  // Sorted by id; the entry without a horse list keeps its own keys.
  EXPECT_EQ(entries[0], parse(R"({"id": 1, "erstellt_am": "t", "reiter_id": 1, "pferd_id": 60,
                                  "gastpferd_name": "own"})"));
  // The place in the list sets the key: 71 is fourth and becomes pferd4_id. The third has no id,
  // so the old pferd3_id of 99 goes away, and the seventh gets no key. The guest's name replaces
  // the stored one, and its id 70 is not used.
  EXPECT_EQ(entries[1], parse(R"({"id": 2, "erstellt_am": "t", "reiter_id": 1, "pferd_id": 5,
    "pferd2_id": 5, "pferd4_id": 71, "pferd5_id": 72, "pferd6_id": 73, "gastpferd_name": "Guest"})"));
  // Horse 74 is listed although the entry has no key for it. The guest 70 and horse 5 are not, nor
  // is 60, which has no horse record.
  EXPECT_EQ(answer.at("data").at("pferde"), parse(R"([{"id": null, "name": "No id"},
    {"id": 71, "name": "Ola", "besitzer": "B"}, {"id": 72}, {"id": 73}, {"id": 74}])"));
}

TEST(VeltraDelivered, EventObjectAndLastChange) {
  const json answer = event_answer(R"({"veranstaltungen": [{"id": 1, "nr": "2024-07", "ort": "Aran",
      "access_key": "secret", "letzte_aenderung": null}],
    "ausschreibung_pruefungen": [{"id": 5, "nummer": "2", "preisgelder": [1]}, {"id": 3, "nummer": "1"}],
    "equipen": [{"id": 4, "name": "Rot", "mitglieder": [1]}]})");
  const json& event = answer.at("data").at("veranstaltung");
  EXPECT_EQ(event.at("nr"), "2024-07");
  EXPECT_FALSE(event.contains("access_key"));
  // Lists come back sorted by id and without their nested lists, here prize money and team
  // members.
  EXPECT_EQ(event.at("ausschreibung_pruefungen"),
            parse(R"([{"id": 3, "nummer": "1"}, {"id": 5, "nummer": "2"}])"));
  EXPECT_EQ(event.at("equipen"), parse(R"([{"id": 4, "name": "Rot"}])"));
  EXPECT_EQ(event.at("nennungen_fa"), json::array());
  // The last change moves to the top level of the answer. A stored null stays a null there, while
  // an event without the key gives no key at all, so contains is checked before at, which throws
  // on a missing key.
  EXPECT_TRUE(answer.contains("letzte_aenderung"));
  EXPECT_TRUE(answer.at("letzte_aenderung").is_null());
  EXPECT_FALSE(event_answer(R"({"veranstaltungen": [{"id": 1}]})").contains("letzte_aenderung"));
}

TEST(VeltraDelivered, TheFederationReadersMakeAShowThatReplays) {
  const json tables = parse(R"({"veranstaltungen": [{"id": 7, "nr": "4711", "von": "2024-05-01",
      "bis": "2024-05-02", "beteiligungen": [{"person_id": 31}]}],
    "nennungen": [{"id": 1, "erstellt_am": "t", "reiter_id": 12, "reiter_nachname": "Muster",
      "ausschreibung_pruefung_id": 100, "pferde": [{"pferd_id": 731, "pferdename": "Zora"}]}],
    "ausschreibung_pruefungen": [{"id": 100, "nummer": "1", "disziplin_id": 1,
      "datum": "2024-05-01T00:00:00.000Z"}],
    "offizielle": [{"id": 31, "vorname": "Bruno", "nachname": "Jaquet"}],
    "disziplinen": [{"id": 1, "code": "S"}]})");
  const fedapi::FedMasterData master =
      fedapi::fed_read_master_data(delivered_master_data(tables), 1);
  const auto officials = fedapi::fed_read_officials(delivered_officials(tables));
  int next = 0;
  // The id source is a counter captured by reference, which gives id-1, id-2 and so on. With the
  // fixed clock below, each run makes the same operations.
  auto changes = fedapi::fed_read_event_answer(veltra_to_delivered(tables), master, officials, 1,
                                               [&] { return "id-" + std::to_string(++next); });
  show::OfficeClock clock("test", [] { return std::uint64_t{1000}; });
  // The changes are moved into the operations and must not be read afterwards.
  const auto operations = show::make_operations(clock, std::nullopt, "a", std::move(changes));
  const show::ShowState state = show::rebuild_show_state(operations);
  EXPECT_TRUE(state.conflicts.empty());
  ASSERT_TRUE(state.event.has_value());
  EXPECT_EQ(state.event->number, "4711");
  EXPECT_EQ(state.entries.size(), 1u);
  EXPECT_EQ(state.horses.size(), 1u);
}

}  // namespace import_delivered_test
}  // namespace corvano::veltra
