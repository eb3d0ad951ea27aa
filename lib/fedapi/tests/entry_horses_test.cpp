// The horse objects of an entry and the placeholder horse.

#include "corvano/fedapi/entry_horses.hpp"

#include <gtest/gtest.h>

#include "corvano/base/json_value.hpp"
#include "corvano/show/placeholder_horse.hpp"

namespace corvano::fedapi {
namespace {

using nlohmann::json;

json parse(const char* text) {
  return base::json::parse_json_value(text);
}

// Passed in as the phases of the class; the reader is expected to copy them whole into "einsaetze"
// of each horse object.
const std::vector<json> kPhases = {json("Dressur"), json("Marathon"), json("Hindernisfahren")};

// The three named horses differ on purpose in the test data: 11 has full details, some of them
// null, plus an "extra" key that must not be copied, while 12 and 13 have just a name. The
// placeholder sits in the same table, under the id that the tests below use as 5.
HorseTable table_with_placeholder() {
  HorseTable horses;
  horses.emplace(show::kPlaceholderHorse, fed_pseudo_horse());
  horses.emplace(11, parse(R"({"id":11,"name":"Aramis","besitzer":"X","mitbesitzer":null,
      "zuechter":"Z","vater_name":"V","mutter_name":"M","vater_der_mutter_name":"VM",
      "signalement_label":"CH,F,2015","hat_pony_startbewilligung":false,
      "pony_groessenkategorie":null,"extra":1})"));
  horses.emplace(12, parse(R"({"id":12,"name":"Bella"})"));
  horses.emplace(13, parse(R"({"id":13,"name":"Cora"})"));
  return horses;
}

TEST(FedEntryHorses, GuestHorse) {
  const auto horses = table_with_placeholder();
  const auto list =
      fed_read_entry_horses(parse(R"({"pferd_id":5,"gastpferd_name":"Gast"})"), horses, kPhases);
  ASSERT_EQ(list.size(), 1u);
  // The guest form carries a fixed set of 13 keys. Details are empty texts and not nulls, and
  // "gastpferd" marks the horse as a guest; the entry's horse id 5 is kept.
  EXPECT_EQ(list[0], json({{"pferdename", "Gast"},
                           {"gastpferd", true},
                           {"pferd_signalement", ""},
                           {"pferd_besitzer", ""},
                           {"pferd_mitbesitzer", ""},
                           {"pferd_zuechter", ""},
                           {"hat_pony_startbewilligung", false},
                           {"pony_groessenkategorie", ""},
                           {"vater_name", ""},
                           {"mutter_name", ""},
                           {"vater_der_mutter_name", ""},
                           {"pferd_id", 5},
                           {"einsaetze", kPhases}}));

  // Without a guest name, the placeholder itself in the delivered form.
  const auto placeholder =
      fed_read_entry_horses(parse(R"({"pferd_id":5,"gastpferd_name":""})"), horses, {});
  ASSERT_EQ(placeholder.size(), 1u);
  // Here the placeholder is treated like a delivered horse: null details stay null, there is no
  // "gastpferd" key, and co-owner and breeder are missing because its record has no such keys.
  // Passing no phases gives an empty array.
  EXPECT_EQ(placeholder[0], json({{"pferdename", "PSEUDOPFERD"},
                                  {"pferd_signalement", "Z,schF,16,LETT"},
                                  {"pferd_besitzer", "PseudoReiter, Bern 22"},
                                  {"hat_pony_startbewilligung", false},
                                  {"pony_groessenkategorie", nullptr},
                                  {"vater_name", nullptr},
                                  {"mutter_name", nullptr},
                                  {"vater_der_mutter_name", nullptr},
                                  {"pferd_id", 5},
                                  {"einsaetze", json::array()}}));

  // A guest name turns every known horse into the guest form.
  const auto two = fed_read_entry_horses(
      parse(R"({"pferd_id":5,"pferd2_id":12,"gastpferd_name":"Gast"})"), horses, {});
  ASSERT_EQ(two.size(), 2u);
  // The second horse, Bella with id 12, also appears under the guest's name and with id 5, so its
  // own id is gone from the list.
  EXPECT_EQ(two[1]["pferd_id"], 5);
  EXPECT_EQ(two[1]["pferdename"], "Gast");
}

TEST(FedEntryHorses, DeliveredHorses) {
  const auto horses = table_with_placeholder();
  const auto list = fed_read_entry_horses(
      parse(R"({"pferd_id":11,"pferd2_id":"12","pferd3_id":13,"pferd4_id":null,"pferd5_id":0,
          "pferd6_id":99})"),
      horses, kPhases);
  // Six slots give three horses: "12" as text is accepted, while null, 0 and the unknown 99 are
  // dropped without leaving gaps.
  ASSERT_EQ(list.size(), 3u);
  // Keys are renamed on the way, such as "name" to "pferdename" and "besitzer" to
  // "pferd_besitzer". A null co-owner is carried over as null.
  EXPECT_EQ(list[0], json({{"pferdename", "Aramis"},
                           {"pferd_signalement", "CH,F,2015"},
                           {"pferd_besitzer", "X"},
                           {"pferd_mitbesitzer", nullptr},
                           {"pferd_zuechter", "Z"},
                           {"hat_pony_startbewilligung", false},
                           {"pony_groessenkategorie", nullptr},
                           {"vater_name", "V"},
                           {"mutter_name", "M"},
                           {"vater_der_mutter_name", "VM"},
                           {"pferd_id", 11},
                           {"einsaetze", kPhases}}));
  // Details absent from the record stay absent; they are not filled in with null or empty text.
  EXPECT_EQ(list[1], json({{"pferdename", "Bella"}, {"pferd_id", 12}, {"einsaetze", kPhases}}));
  EXPECT_EQ(list[2]["pferd_id"], 13);

  // Zero, null, empty text, an id not in the table and a missing key give an empty list and no
  // failure.
  for (const char* entry : {R"({"pferd_id":0})", R"({"pferd_id":null})", R"({"pferd_id":""})",
                            R"({"pferd_id":77})", R"({})"})
    EXPECT_TRUE(fed_read_entry_horses(parse(entry), horses, kPhases).empty()) << entry;
}

TEST(FedEntryHorses, PlaceholderRecord) {
  const json horse = fed_pseudo_horse();
  // The count guards against added keys, and the text comparison pins the values and the
  // difference between null and absent. The expected keys are in alphabetical order because
  // nlohmann's default object sorts them.
  EXPECT_EQ(horse.size(), 15u);
  EXPECT_EQ(base::json::json_value_to_text(horse),
            R"({"besitzer":"PseudoReiter, Bern 22","beziehungen":[{"code":"EIG","person_id":5}],)"
            R"("geaendert_am":"2017-01-03T19:09:50+01:00","geboren_am":"2001-01-01",)"
            R"("hat_pony_startbewilligung":false,"id":5,"mutter_name":null,"name":"PSEUDOPFERD",)"
            R"("pony":false,"pony_groessenkategorie":null,"signalement_label":"Z,schF,16,LETT",)"
            R"("ueln":"756012000000005","vater_der_mutter_name":null,"vater_name":null,)"
            R"("zuchtnummer":null})");
}

}  // namespace
}  // namespace corvano::fedapi
