// Raw federation records lose their private data before they are kept.

#include "corvano/fedapi/redaction.hpp"

#include <gtest/gtest.h>

#include "corvano/base/json_value.hpp"

namespace corvano::fedapi {
namespace {

using nlohmann::json;

json parse_redaction(const char* text) {
  return base::json::parse_json_value(text);
}

TEST(FedRedaction, Entry) {
  // Only the top level of an entry is searched, so the email inside x stays and the record comes
  // back unchanged.
  const json plain = parse_redaction(R"({"id":1,"status":"definitiv","x":{"email":"a@b"}})");
  EXPECT_EQ(redact_entry_record(plain), plain);
  // Keys are compared exactly, which is why Email with a capital letter survives. pferde goes as a
  // whole, whatever its elements contain.
  const json full = parse_redaction(R"({"id":1,"status":"definitiv","reiter_strasse":"s","reiter_plz":"p",
      "telefon_privat":"t","telefon_mobil":"m","email":"e","geboren_am":"g","bemerkungen":"b",
      "begleit_person":"c","pferde":[{"email":"x"}],"kommentar":"k","Email":"kept"})");
  EXPECT_EQ(redact_entry_record(full), parse_redaction(R"({"id":1,"status":"definitiv","Email":"kept"})"));
}

TEST(FedRedaction, PersonAndHorse) {
  const json person = parse_redaction(R"({"vorname":"A","nachname":"B","ort":"C","land":"SUI","anrede":"Herr",
      "strasse":"s","postleitzahl":"1000","email":"e","telefon_privat":"t","telefon_mobil":"m",
      "telefon_arbeit":"w","sprache":"de","geboren_am":"1990-01-01"})");
  // Beyond the address and contact fields, the form of address, the language and the birth date go
  // too; four fields remain.
  EXPECT_EQ(redact_official_record(person),
            parse_redaction(R"({"vorname":"A","nachname":"B","ort":"C","land":"SUI"})"));
  const json horse = parse_redaction(R"({"name":"H","geboren_am":"2015-04-01","email":"e","strasse":"s"})");
  // A horse keeps geboren_am, the same key that is removed from a person, so the two functions are
  // not interchangeable.
  EXPECT_EQ(redact_horse_record(horse), parse_redaction(R"({"name":"H","geboren_am":"2015-04-01"})"));
}

TEST(FedRedaction, Event) {
  const json event = parse_redaction(R"({"id":1,"access_key":"secret","ort":"Bern",
      "offizielle_personen":[{"vorname":"A","email":"e","geboren_am":"g"},7],
      "beteiligungen":[{"person_id":3,"nummer":"079"},"x"]})");
  // The access key goes from the event itself, and the two lists are cleaned element by element:
  // officials lose email and birth date, participations their number. Elements that are not
  // objects, 7 and "x", keep their places.
  EXPECT_EQ(redact_event_record(event), parse_redaction(R"({"id":1,"ort":"Bern",
      "offizielle_personen":[{"vorname":"A"},7],"beteiligungen":[{"person_id":3},"x"]})"));
  const json odd =
      parse_redaction(R"({"access_key":"k","offizielle_personen":{"email":"e"},"beteiligungen":null})");
  // Only real lists are walked. An object or null under these keys passes through unchanged, and
  // the access key is removed all the same.
  EXPECT_EQ(redact_event_record(odd),
            parse_redaction(R"({"offizielle_personen":{"email":"e"},"beteiligungen":null})"));
  // Input that is not an object is returned as it came and does not throw.
  EXPECT_EQ(redact_event_record(parse_redaction("[1,2]")), parse_redaction("[1,2]"));
  EXPECT_EQ(redact_entry_record(parse_redaction("\"text\"")), parse_redaction("\"text\""));
}

}  // namespace
}  // namespace corvano::fedapi
