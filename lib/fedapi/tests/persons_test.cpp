// Person and horse records, the registry arguments and the search texts.

#include "corvano/fedapi/persons.hpp"

#include <gtest/gtest.h>

#include <map>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"

namespace corvano::fedapi {
namespace {

using nlohmann::json;

json parse_persons(const char* text) {
  return base::json::parse_json_value(text);
}

// A registry held in two maps that a test fills before the look-up. An id that is not in the map
// gives nullopt, and that is what makes the argument readers fall back to a person or horse of the
// show.
class FakeRegistry : public RegistryLookup {
 public:
  std::map<std::uint64_t, json> persons, horses;
  std::optional<json> find_person_record(std::uint64_t id) const override {
    const auto found = persons.find(id);
    if (found == persons.end()) return std::nullopt;
    return found->second;
  }
  std::optional<json> find_horse_record(std::uint64_t id) const override {
    const auto found = horses.find(id);
    if (found == horses.end()) return std::nullopt;
    return found->second;
  }
};

TEST(FedPersons, PersonAndContact) {
  // One record is split into the person and the contact details. The record holds no id, so both
  // parts take theirs from the first argument.
  const auto [person, contact] =
      fed_read_person(7, parse_persons(R"({"vorname":"Anna","nachname":"Muster","ort":"Thun","land":"SUI",
          "vereinsname":"RV Thun","lizenzen":["R","B"],"nachwuchsreiter":true,"anrede":"Frau",
          "strasse":"Weg 1","postleitzahl":"3600","email":"a@m.ch","telefon_privat":"033",
          "telefon_mobil":"079","sprache":"de","geboren_am":"1999-04-05T00:00:00+02:00"})"));
  EXPECT_EQ(person.id, 7u);
  EXPECT_EQ(person.first_name, "Anna");
  // Licences and the youth flag are kept as JSON text, not as a list or a bool; a missing flag is
  // an empty text.
  EXPECT_EQ(person.licences, "[\"R\",\"B\"]");
  EXPECT_EQ(person.youth, "true");
  EXPECT_EQ(person.nationality, "SUI");
  EXPECT_EQ(contact.person, 7u);
  // land is used twice, as the person's nationality and as the country of the address.
  EXPECT_EQ(contact.country, "SUI");
  EXPECT_EQ(contact.street, "Weg 1");
  // The date is taken from the text as written, without converting the time zone. In UTC this
  // moment is still 4 April, 22:00, which would shift the birthday by a day.
  EXPECT_EQ(contact.birth_date, "1999-04-05");

  EXPECT_EQ(fed_read_person(1, parse_persons(R"({"geboren_am":null})")).second.birth_date, std::nullopt);
  // A text too short to hold a full date gives no birth date, just like null.
  EXPECT_EQ(fed_read_person(1, parse_persons(R"({"geboren_am":"1999"})")).second.birth_date, std::nullopt);
  EXPECT_EQ(fed_read_person(1, parse_persons(R"({"geboren_am":"1999-04-05"})")).second.birth_date,
            "1999-04-05");
  // A JSON null in place of the record is read as a person with empty fields and does not throw.
  EXPECT_EQ(fed_read_person(1, json()).first.youth, "");

  const show::Horse horse =
      fed_read_horse(9, parse_persons(R"({"name":"Zora","signalement_label":"S","besitzer":"O",
          "zuechter":"B","extra":[1]})"));
  EXPECT_EQ(horse.name, "Zora");
  EXPECT_EQ(horse.owner, "O");
  EXPECT_EQ(horse.breeder, "B");
  // The horse keeps its whole record, so fields without a member of their own, such as extra, are
  // not lost.
  EXPECT_EQ(horse.record["extra"], json::array({1}));
}

TEST(FedPersons, RegistryArguments) {
  FakeRegistry registry;
  registry.persons[3] = parse_persons(R"({"id":3,"vorname":"Lea","email":"l@x.ch"})");
  registry.horses[4] = parse_persons(R"({"id":4,"name":"Nuit"})");

  // The registry is asked first: id 3 is found and brings person and contact along, while 12 below
  // is unknown there and comes back as a bare id of the show.
  const RiderArg rider = registry_rider_arg(registry, parse_persons(R"({"person":3})"));
  ASSERT_TRUE(std::holds_alternative<RegistryRider>(rider));
  EXPECT_EQ(std::get<RegistryRider>(rider).person.first_name, "Lea");
  EXPECT_EQ(std::get<RegistryRider>(rider).contact.email, "l@x.ch");
  const RiderArg show_person = registry_rider_arg(registry, parse_persons(R"({"person":12})"));
  EXPECT_EQ(std::get<ShowPerson>(show_person).id, 12u);
  // The id must be a non-negative whole JSON number; digits as text are refused here, although
  // look-up answers accept them.
  for (const char* bad :
       {R"({"person":"12"})", R"({"person":-1})", R"({"person":1.5})", R"({})", "null"}) {
    try {
      registry_rider_arg(registry, parse_persons(bad));
      // Reached only when nothing was thrown. It records the failure and lets the loop go on with
      // the next text.
      ADD_FAILURE() << bad;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.message(), "a rider of the show or of Redaz Ozaruzevez's registry");
    }
  }

  // A guest text wins over a horse id in the same argument, even when the name is empty. A guest
  // of null does not count as text and is refused below.
  const HorseArg guest = registry_horse_arg(registry, parse_persons(R"({"guest":"","horse":5})"));
  EXPECT_EQ(std::get<Guest>(guest).name, "");
  EXPECT_EQ(
      std::get<RegistryHorse>(registry_horse_arg(registry, parse_persons(R"({"horse":4})"))).horse.name,
      "Nuit");
  EXPECT_EQ(std::get<ShowHorse>(registry_horse_arg(registry, parse_persons(R"({"horse":8})"))).id, 8u);
  for (const char* bad : {R"({"horse":"8"})", R"({"guest":null})", R"({})"}) {
    try {
      registry_horse_arg(registry, parse_persons(bad));
      ADD_FAILURE() << bad;
    } catch (const base::Failure& failure) {
      EXPECT_EQ(failure.message(),
                "a horse of the show or of Redaz Ozaruzevez's registry, or a guest horse");
    }
  }
}

TEST(FedPersons, SearchTexts) {
  show::Person person;
  person.id = 1234;
  person.first_name = "Élodie";
  person.last_name = "MÜLLER";
  person.town = "Bern";
  EXPECT_TRUE(person_search_text(search_query_words("müller"), person));
  // Words match as parts of the text and in any order: "ller" is found in the last name, "ÉLO" in
  // the first. Case is ignored for accented letters too.
  EXPECT_TRUE(person_search_text(search_query_words("  ller  ÉLO "), person));
  EXPECT_TRUE(person_search_text(search_query_words("23"), person));
  // Folding turns ü into u, not ue, so the spelled-out form does not match.
  EXPECT_FALSE(person_search_text(search_query_words("mueller"), person));
  // Accents are folded on both sides.
  EXPECT_TRUE(person_search_text(search_query_words("Muller elodie"), person));
  EXPECT_TRUE(person_search_text(search_query_words("MUL"), person));
  EXPECT_TRUE(person_search_text({}, person));

  show::Person only_id;
  only_id.id = 7;
  // Passed without search_query_words, the word keeps its four leading spaces and must still match
  // a person who has nothing but an id.
  EXPECT_TRUE(person_search_text({"    7"}, only_id));

  show::Horse horse;
  horse.id = 99;
  horse.name = "Quick-Step";
  horse.owner = "Rossi";
  // The words may be spread over several fields, here name, owner and id.
  EXPECT_TRUE(horse_search_text(search_query_words("QUICK rossi 99"), horse));
  EXPECT_FALSE(horse_search_text(search_query_words("bern"), horse));
}

}  // namespace
}  // namespace corvano::fedapi
