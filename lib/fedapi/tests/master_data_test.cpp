// The master data, the officials and the role title table.

#include "corvano/fedapi/master_data.hpp"

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::fedapi {
namespace {

using nlohmann::json;

json parse_master_data(const std::string& text) {
  return base::json::parse_json_value(text);
}

// The argument is pasted into the answer's text, so it must be one complete JSON value: "{}"
// becomes {"data":{"stammdaten":{}}}.
json master_answer(const std::string& stammdaten) {
  return parse_master_data(R"({"data":{"stammdaten":)" + stammdaten + "}}");
}

// Turns a throw into its message so that tests can compare plain text. A run that returns normally
// yields "no failure", which differs from the expected messages; an exception other than
// base::Failure passes through and fails the test.
std::string failure_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const base::Failure& failure) {
    return failure.message();
  }
  return "no failure";
}

TEST(FedMasterData, RefusesAnswersWithoutMasterData) {
  // Both levels must be objects: null or missing data, a list in place of data and a list in place
  // of stammdaten all end in the same message.
  for (const char* answer : {"null", "{}", R"({"data":null})", R"({"data":{"stammdaten":[]}})",
                             R"({"data":[{"stammdaten":{}}]})"})
    EXPECT_EQ(failure_of([&] { fed_read_master_data(parse_master_data(answer), 0); }),
              "getStammdaten: no master data in the response")
        << answer;
  // An empty stammdaten object is accepted, unlike a missing one. Absent lists leave their vectors
  // and code maps empty, and master gets no key for them.
  const FedMasterData empty = fed_read_master_data(master_answer("{}"), 5);
  EXPECT_TRUE(empty.scoring_tables.empty() && empty.programmes.empty() && empty.reasons.empty() &&
              empty.categories.empty() && empty.roles.empty() && empty.master.empty() &&
              empty.discipline_codes.empty() && empty.category_codes.empty() &&
              empty.event_role_codes.empty());
}

TEST(FedMasterData, ReadsEveryList) {
  // The 1234 passed along with this answer comes back as updated_at in the kept records. Usable
  // and unusable ids are mixed on purpose, so the typed lists end up shorter than the kept ones.
  const FedMasterData master = fed_read_master_data(master_answer(R"({
      "veranstaltungsfunktionen":[{"id":30,"code":"OK","bezeichnung_de":"OK-Präsident",
          "bezeichnung_fr":"Président CO","bezeichnung_it":"Presidente CO"}],
      "disziplinen":[{"id":1,"code":"CS"},{"id":2,"code":"CD"},{"id":2,"code":"CA"},{"id":-1,"code":"X"}],
      "wertungen":{"id":1},
      "programme":[{"id":" 42 ","name":"FB 04","max_punkte":"12,5","programm_json":{"tabellen":[]},
          "disziplin_id":2},{"id":43,"max_punkte":80},{"id":44,"max_punkte":null},{"id":4.0},
          {"id":""}],
      "aufgabegruende":[{"id":"+7","disziplin_id":1,"bezeichnung_de":"ausgeschieden"},
          {"id":8,"disziplin_id":9,"bezeichnung_de":"aufgegeben"}],
      "pruefungskategorien":[{"id":50,"code":"R100","programm_id":"42","updated_at":"2020-01-01"},
          null],
      "pruefungsfunktionen":[{"id":20,"code":"RI","bezeichnung_de":"Richter"}]
  })"),
                                                    1234);
  // wertungen is an object here, not a list, so it counts as absent: no table is read and the key
  // is not kept.
  EXPECT_TRUE(master.scoring_tables.empty());
  EXPECT_FALSE(master.master.contains("wertungen"));
  // Id 2 is listed twice and the later code wins, CA over CD. The element with id -1 adds nothing,
  // which leaves ids 1 and 2.
  EXPECT_EQ(master.discipline_codes.at(2), "CA");
  EXPECT_EQ(master.discipline_codes.size(), 2u);

  // Five elements go in and three come out: " 42 " is trimmed and read as 42, while 4.0 and the
  // empty text do not count as ids.
  ASSERT_EQ(master.programmes.size(), 3u);
  EXPECT_EQ(master.programmes[0].id, 42u);
  EXPECT_EQ(master.programmes[0].name, "FB 04");
  // Points may be text with a decimal comma, a number or null: "12,5" becomes 12.5, 80 stays 80
  // and null becomes 0.
  EXPECT_EQ(master.programmes[0].max_points.to_string(), "12.5");
  EXPECT_EQ(master.programmes[0].definition, R"({"tabellen":[]})");
  EXPECT_EQ(master.programmes[0].discipline_id, 2u);
  EXPECT_EQ(master.programmes[1].max_points.to_string(), "80");
  EXPECT_EQ(master.programmes[2].max_points.to_string(), "0");
  EXPECT_EQ(master.programmes[2].definition, "");
  EXPECT_EQ(master.programmes[2].discipline_id, std::nullopt);
  // Elements without an id stay in the kept lists.
  EXPECT_EQ(master.master.at("programme").size(), 5u);
  // The stamp is added even to a record whose id cannot be used.
  EXPECT_EQ(master.master.at("programme")[3], parse_master_data(R"({"id":4.0,"updated_at":1234})"));

  ASSERT_EQ(master.reasons.size(), 2u);
  // A leading plus is allowed in an id given as text, so "+7" is 7.
  EXPECT_EQ(master.reasons[0].id, 7u);
  // The reason carries the discipline's code, found through disziplin_id: 1 leads to CS, while 9
  // is not among the disciplines and leaves the field unset.
  EXPECT_EQ(master.reasons[0].discipline, "CS");
  EXPECT_EQ(master.reasons[1].discipline, std::nullopt);

  ASSERT_EQ(master.categories.size(), 1u);
  EXPECT_EQ(master.categories[0].programme, 42u);
  // The number passed in replaces the date text the record came with, both in the typed category
  // and in the kept list.
  EXPECT_EQ(master.categories[0].record["updated_at"], 1234);
  EXPECT_EQ(master.master.at("pruefungskategorien")[0]["updated_at"], 1234);
  // A null element gives no category, yet in the kept list it turns into an object that holds only
  // the stamp.
  EXPECT_EQ(master.master.at("pruefungskategorien")[1], parse_master_data(R"({"updated_at":1234})"));
  EXPECT_EQ(master.category_codes.at(50), "R100");

  ASSERT_EQ(master.roles.size(), 2u);
  // Class roles come before event roles, although the answer's text names the event list first.
  // in_class tells the two apart.
  EXPECT_TRUE(master.roles[0].in_class);
  EXPECT_EQ(master.roles[0].code, "RI");
  EXPECT_FALSE(master.roles[1].in_class);
  EXPECT_EQ(master.roles[1].name_fr, "Président CO");
  EXPECT_EQ(master.event_role_codes.at(30), "OK");
}

TEST(FedMasterData, ScoringTablesAndWideIds) {
  const FedMasterData master = fed_read_master_data(master_answer(R"({"wertungen":[
      {"id":3,"code":"A","bezeichnung_de":"Fehler/Zeit","bezeichnung_fr":"Fautes/temps",
       "bezeichnung_it":"Errori/tempo","bewertung_json":{"bloecke":[], "x": 1}},
      {"id":4,"bewertung_json":null},{"id":5,"bewertung_json":"{ \"a\" : 1 }"}]})"),
                                                    0);
  ASSERT_EQ(master.scoring_tables.size(), 3u);
  // A definition is stored as text. An object is written out compactly, null gives an empty text,
  // and a value that is already text keeps its own spacing, as table 5 shows.
  EXPECT_EQ(master.scoring_tables[0].definition, R"({"bloecke":[],"x":1})");
  EXPECT_EQ(master.scoring_tables[0].name_it, "Errori/tempo");
  EXPECT_EQ(master.scoring_tables[1].definition, "");
  EXPECT_EQ(master.scoring_tables[2].definition, "{ \"a\" : 1 }");

  // 4294967297 is 2^32 + 1. Cut to 32 bits it would pass for id 1, so the whole read fails and the
  // message names the list and the field.
  EXPECT_EQ(failure_of([] {
              fed_read_master_data(master_answer(R"({"wertungen":[{"id":4294967297}]})"), 0);
            }),
            "getStammdaten: wertungen: id 4294967297 does not fit in 32 bits");
  // The limit also holds for references and for digits given as text: 4294967296 is 2^32 and would
  // wrap to 0.
  EXPECT_EQ(failure_of([] {
              fed_read_master_data(
                  master_answer(R"({"programme":[{"id":1,"disziplin_id":"4294967296"}]})"), 0);
            }),
            "getStammdaten: programme: disziplin_id 4294967296 does not fit in 32 bits");
}

TEST(FedOfficials, Reads) {
  for (const char* answer : {"{}", R"({"data":{"offizielle":{}}})", R"({"data":{}})"})
    EXPECT_EQ(failure_of([&] { fed_read_officials(parse_master_data(answer)); }),
              "getOffizielle: no officials in the response");
  // An empty list is a valid answer with nobody in it; only a missing list, or something other
  // than a list, is a failure.
  EXPECT_TRUE(fed_read_officials(parse_master_data(R"({"data":{"offizielle":[]}})")).empty());

  const auto officials = fed_read_officials(parse_master_data(R"({"data":{"offizielle":[
      {"id":4294967297,"vorname":"Urs","nachname":"Keller","ort":"Olten","kanton":"SO",
       "rollen":[{"rolle_bezeichnung_de":"Steward"},7]},
      {"vorname":"no id"},
      {"id":"12","rollen":"none"}]}})"));
  ASSERT_EQ(officials.size(), 2u);
  // Person ids may exceed 32 bits, unlike the master data ids above. The element without an id was
  // skipped, so "12" follows directly.
  EXPECT_EQ(officials[0].person, 4294967297u);
  EXPECT_EQ(officials[0].canton, "SO");
  // Each element of rollen fills one place in all three languages, with an empty text where a
  // title is missing. The stray 7 therefore still takes a place, and the lists stay aligned by
  // index.
  EXPECT_EQ(officials[0].roles, (std::vector<std::string>{"Steward", ""}));
  EXPECT_EQ(officials[0].roles_fr, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(officials[0].roles_it, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(officials[1].person, 12u);
  EXPECT_TRUE(officials[1].roles.empty());
}

TEST(FedRoleTitles, Lookup) {
  // The size and both ends are pinned, so adding, dropping or moving titles at the ends of the
  // table shows up here.
  EXPECT_EQ(role_titles().size(), 111u);
  EXPECT_EQ(role_titles().front().title_de, "Ausbilder Brevet klassisch");
  EXPECT_EQ(role_titles().back().title_de, "J+S Leiter:in Voltige");

  // Spaces, tabs and no-break spaces are trimmed at the ends, and runs of them inside count as one
  // space. Letter case still has to match, as the lower-case look-up below shows.
  const auto judge = role_by_german_title(" \u00a0Dressurrichter \t  L  ");
  ASSERT_TRUE(judge);
  EXPECT_EQ(judge->title_de, "Dressurrichter L");
  EXPECT_EQ(judge->title_fr, "Juge de dressage L");
  EXPECT_EQ(judge->order, 5090u);
  EXPECT_FALSE(role_by_german_title("dressurrichter l"));
  EXPECT_FALSE(role_by_german_title("   "));
  // An order of 0 is a real value and differs from having no order, which is the case for Steward.
  EXPECT_EQ(role_by_german_title("Passbeauftragter Zucht/Zoll")->order, 0u);
  EXPECT_EQ(role_by_german_title("Steward")->order, std::nullopt);
  EXPECT_EQ(role_by_german_title("Springen Jurypräsident")->title_it,
            "Presidente di giuria di salto");
}

}  // namespace
}  // namespace corvano::fedapi
