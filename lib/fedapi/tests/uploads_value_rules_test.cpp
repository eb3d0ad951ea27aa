// The value rules of the upload bodies: decimals, ids, fixed places, dates,
// extra fields, officials, participations and the credentials object.

#include <gtest/gtest.h>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "uploads_support.hpp"

namespace corvano::fedapi {
namespace uploads_value_rules_test {

using base::Decimal;
using nlohmann::json;
using uploads_support::text_of;

// For texts known to be plain decimals: the result is taken without a check of its own.
Decimal dec(std::string_view text) {
  return base::parse_decimal_plain(text).value();
}

// Zeros at the end are dropped, and a number that is then whole is sent as an integer: "7.000"
// gives 7, not 7.0. Comparing the written text is what tells the two apart. The largest integer
// sent this way is 2^63 - 1.
TEST(FedUploadValues, DecimalRule) {
  const std::pair<const char*, const char*> cases[] = {
      {"7.000", "7"},
      {"4.50", "4.5"},
      {"0.10", "0.1"},
      {"66.667", "66.667"},
      {"-3.00", "-3"},
      {"-0.5", "-0.5"},
      {"0", "0"},
      {"0.000", "0"},
      {"9223372036854775807", "9223372036854775807"},
      // Beyond a signed 64-bit integer: a float, when its text is exact.
      {"100000000000000000000", "1e20"},
      {"150000000000000000000000", "1.5e23"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(text_of(fed_decimal_value(dec(input))), expected) << input;
  }
}

// The first two have more digits than a double keeps. The third, 2^63, fits a double exactly but
// is written in short form as 9.223372036854776e18, whose digits differ, so it is refused too.
// What counts is the text that would be sent, which is why 1e20 passes above.
TEST(FedUploadValues, DecimalsAFloatCannotCarryAreRefused) {
  for (const char* input :
       {"0.12345678901234567891", "12345678901234567.5", "9223372036854775808"}) {
    try {
      fed_decimal_value(dec(input));
      ADD_FAILURE() << input << " was sent";
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.message(),
                base::fill("{} cannot be sent to Redaz Ozaruzevez without losing digits", input));
    }
  }
}

// Digits with at most one plus before them become a number, so leading zeros are lost: "0042"
// gives 42. Whatever else comes in stays a text as it was, including a blank in front, a minus
// sign, and a number above 2^64 - 1.
TEST(FedUploadValues, IdTextRule) {
  const std::pair<const char*, const char*> cases[] = {
      {"12", "12"},
      {"0042", "42"},
      {"+17", "17"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "\"18446744073709551616\""},
      {"T7", "\"T7\""},
      {"+", "\"+\""},
      {"++1", "\"++1\""},
      {"-5", "\"-5\""},
      {"", "\"\""},
      {" 12", "\" 12\""},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(text_of(fed_id_value(input)), expected) << input;
  }
}

// Extra places are cut, not rounded: 63.456 with one place gives 63.4, where rounding would give
// 63.5. Missing places are filled with zeros, and a value cut down to zero loses its minus sign.
TEST(FedUploadValues, FixedPlaces) {
  const std::tuple<const char*, std::uint32_t, const char*> cases[] = {
      {"70", 2, "70.00"}, {"63.456", 1, "63.4"},  {"-0.5", 2, "-0.50"},  {"12.345", 2, "12.34"},
      {"7", 0, "7"},      {"121.50", 1, "121.5"}, {"-0.001", 2, "0.00"}, {"3.1", 3, "3.100"},
  };
  for (const auto& [input, places, expected] : cases) {
    EXPECT_EQ(fed_fixed_places(dec(input), places), expected) << input << " " << places;
  }
}

// A date becomes midnight in UTC. Extra fields keep their given order, "b" before "a", and no
// fields give an empty array, not null.
TEST(FedUploadValues, DatesAndExtraFields) {
  EXPECT_EQ(fed_date_text("2024-05-01"), "2024-05-01T00:00:00.000Z");
  EXPECT_EQ(text_of(fed_extra_fields_value({})), "[]");
  EXPECT_EQ(text_of(fed_extra_fields_value({{"b", "2"}, {"a", "1"}})),
            R"([{"key":"b","value":"2"},{"key":"a","value":"1"}])");
}

// The context is filled by position, so changing the order of its fields would send the values
// under the wrong keys.
TEST(FedUploadValues, CredentialsObject) {
  EXPECT_EQ(text_of(fed_credentials_object({"key", "day", "v1"})),
            R"({"access_key":"key","veltra_key":"day","veltra_version":"v1"})");
}

// Sets only what every case needs; class, letter, role id and event flags stay at their defaults,
// so that a test shows the effect of each one it sets. The id should equal the key under which the
// assignment is stored.
show::Assignment assignment(std::string id, std::string role) {
  show::Assignment a;
  a.id = std::move(id);
  a.person = 5;
  a.role = std::move(role);
  return a;
}

// The assignments go in as a2, a1, a0 and come out in the order of their ids. An unset letter is
// sent as an empty text and an unset role id as null.
TEST(FedUploadValues, OfficialsOfAClass) {
  show::ShowState state;
  show::Assignment judge = assignment("a2", "DRI");
  judge.class_id = "c";
  judge.letter = "E";
  judge.role_id = 4;
  state.assignments["a2"] = judge;
  show::Assignment bare = assignment("a1", "co");
  bare.class_id = "c";
  state.assignments["a1"] = bare;
  // The role "co-7" keeps this assignment out, while plain "co" above is sent: the hyphen makes
  // the difference.
  show::Assignment local = assignment("a0", "co-7");
  local.class_id = "c";
  state.assignments["a0"] = local;
  show::Assignment other = assignment("a3", "DRI");
  other.class_id = "d";
  state.assignments["a3"] = other;
  EXPECT_EQ(text_of(fed_class_officials(state, "c")),
            R"([{"buchstabe":"","funktion_id":null,"id":"a1","person_id":5},)"
            R"({"buchstabe":"E","funktion_id":4,"id":"a2","person_id":5}])");
}

// Sent are assignments marked as on the event, without a class and without a "co-" role. Of the
// six, p1 and p2 remain; p5 shows that an unset mark counts like false.
TEST(FedUploadValues, EventParticipations) {
  show::ShowState state;
  show::Assignment full = assignment("p1", "TD");
  full.on_event = true;
  full.days = 2;
  full.fed_id = 900;
  // A false that was set is sent, while unset fields are left out, as p2 shows. The officials of a
  // class instead keep their keys, with null or an empty text.
  full.readonly = false;
  full.role_id = 11;
  // Too large for 32 bits, so it must pass through as a 64-bit number.
  full.updated_at = 1700000000000;
  full.event = 77;
  full.responsible = true;
  state.assignments["p1"] = full;
  show::Assignment plain = assignment("p2", "co");
  plain.on_event = true;
  state.assignments["p2"] = plain;
  show::Assignment in_class = assignment("p3", "TD");
  in_class.on_event = true;
  in_class.class_id = "c";
  state.assignments["p3"] = in_class;
  show::Assignment off = assignment("p4", "TD");
  off.on_event = false;
  state.assignments["p4"] = off;
  state.assignments["p5"] = assignment("p5", "TD");
  show::Assignment local = assignment("p6", "co-1");
  local.on_event = true;
  state.assignments["p6"] = local;
  EXPECT_EQ(text_of(fed_event_participations(state)),
            R"([{"anzahl_einsatztage":2,"auf_veranstaltung":true,"equis_id":900,"id":"p1",)"
            R"("person_id":5,"readonly":false,"rolle_id":11,"updated_at":1700000000000,)"
            R"("veranstaltung_id":77,"verantwortlicher":true},)"
            R"({"auf_veranstaltung":true,"id":"p2","person_id":5}])");
}

TEST(FedUploadValues, PhaseWords) {
  using show::PhaseKind;
  // The same words select a horse's phases in the start lists, where "hindernis" in "einsaetze"
  // stands for the cones, so changing one also changes which horses are sent.
  const std::pair<PhaseKind, const char*> cases[] = {
      {PhaseKind::Dressage, "dressur"},
      {PhaseKind::Jumping, "springen"},
      {PhaseKind::Cross, "cross"},
      {PhaseKind::Marathon, "gelaende"},
      {PhaseKind::Cones, "hindernis"},
      {PhaseKind::Derby, "derby"},
      {PhaseKind::Open, "offene"},
      {PhaseKind::Multitest, "multitest"},
      {PhaseKind::Presentation, "praesentation"},
  };
  for (const auto& [kind, word] : cases) EXPECT_EQ(phase_word(kind), word);
}

}  // namespace uploads_value_rules_test
}  // namespace corvano::fedapi
