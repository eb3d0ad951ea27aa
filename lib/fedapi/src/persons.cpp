/*
 * Turns federation records into the show's person, contact and horse values, resolves the rider or
 * horse named in a call's arguments, and matches persons and horses against a typed query. For an
 * id the registry is asked first: a hit carries the record as read, a miss passes the bare id on
 * as one of the show's own. For a search, search_query_words splits the query and its words go to
 * the match functions, which put their own text through the same base::search_form.
 */
#include "corvano/fedapi/persons.hpp"

#include <unicode/uchar.h>

#include "corvano/base/failure.hpp"
#include "corvano/base/search_form.hpp"
#include "corvano/base/utf8.hpp"
#include "corvano/fedapi/values.hpp"

namespace corvano::fedapi {
namespace {

constexpr const char* kNoRider = "a rider of the show or of Redaz Ozaruzevez's registry";
constexpr const char* kNoHorse =
    "a horse of the show or of Redaz Ozaruzevez's registry, or a guest horse";

// Only a non-negative JSON integer names a record; a text of digits does not.
std::optional<std::uint64_t> json_unsigned(const nlohmann::json& value) {
  // Unsigned values are read first because those above the signed 64-bit maximum would not survive
  // the signed read below. That second read serves integers stored as signed, such as one built
  // from a C++ int.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  return std::nullopt;
}

// Words may match in any order and inside longer words. An empty list gives true, so a blank query
// matches everything.
bool contains_all(const std::vector<std::string>& words, const std::string& text) {
  for (const std::string& word : words) {
    if (text.find(word) == std::string::npos) return false;
  }
  return true;
}

}  // namespace

std::pair<show::Person, show::Contact> fed_read_person(std::uint64_t id,
                                                       const nlohmann::json& record) {
  show::Person person;
  // The id comes from the caller, not from the record.
  person.id = id;
  person.first_name = text_member(record, "vorname");
  person.last_name = text_member(record, "nachname");
  person.town = text_member(record, "ort");
  person.nationality = text_member(record, "land");
  person.club = text_member(record, "vereinsname");
  person.licences = text_member(record, "lizenzen");
  person.youth = text_member(record, "nachwuchsreiter");

  show::Contact contact;
  contact.person = id;
  contact.salutation = text_member(record, "anrede");
  contact.street = text_member(record, "strasse");
  contact.postcode = text_member(record, "postleitzahl");
  // "land" is read twice: it fills both the person's nationality and the contact's country.
  contact.country = text_member(record, "land");
  contact.email = text_member(record, "email");
  contact.phone_private = text_member(record, "telefon_privat");
  contact.phone_mobile = text_member(record, "telefon_mobil");
  contact.language = text_member(record, "sprache");
  const nlohmann::json& born = member(record, "geboren_am");
  if (born.is_string()) {
    const std::string& text = born.get_ref<const std::string&>();
    // Ten bytes make the date part; a cut inside a character gives no date.
    if (text.size() >= 10 &&
        (text.size() == 10 || (static_cast<unsigned char>(text[10]) & 0xC0) != 0x80))
      contact.birth_date = text.substr(0, 10);
  }
  return {std::move(person), std::move(contact)};
}

show::Horse fed_read_horse(std::uint64_t id, const nlohmann::json& record) {
  show::Horse horse;
  horse.id = id;
  horse.name = text_member(record, "name");
  horse.signalement = text_member(record, "signalement_label");
  horse.owner = text_member(record, "besitzer");
  horse.breeder = text_member(record, "zuechter");
  // Keeps the whole record beside the fields read from it, including the members not read here.
  horse.record = record;
  return horse;
}

RiderArg registry_rider_arg(const RegistryLookup& registry, const nlohmann::json& rider) {
  const auto id = json_unsigned(member(rider, "person"));
  if (!id) throw base::Failure(kNoRider);
  if (auto record = registry.find_person_record(*id)) {
    auto [person, contact] = fed_read_person(*id, *record);
    return RegistryRider{std::move(person), std::move(contact)};
  }
  // An id the registry does not hold is passed on unchecked; whether the show has that person is
  // left to the caller.
  return ShowPerson{*id};
}

HorseArg registry_horse_arg(const RegistryLookup& registry, const nlohmann::json& arguments) {
  const nlohmann::json& guest = member(arguments, "guest");
  // A guest text wins over a horse id when both are given, and an empty text also counts as a
  // guest.
  if (guest.is_string()) return Guest{guest.get<std::string>()};
  const auto id = json_unsigned(member(arguments, "horse"));
  if (!id) throw base::Failure(kNoHorse);
  if (auto record = registry.find_horse_record(*id))
    return RegistryHorse{fed_read_horse(*id, *record)};
  return ShowHorse{*id};
}

std::vector<std::string> search_query_words(std::string_view query) {
  // The query is folded before it is split, and the words are copied out because this text ends
  // with the function.
  const std::string lowered = base::search_form(query);
  std::vector<std::string> words;
  std::string word;
  const std::string_view text = lowered;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const char32_t cp = base::decode_utf8(text, pos);
    if (u_isUWhiteSpace(static_cast<UChar32>(cp))) {
      if (!word.empty()) words.push_back(std::move(word));
      // Clearing gives the moved-from string a known empty state before the next word.
      word.clear();
    } else {
      word.append(text.substr(start, pos - start));
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool person_search_text(const std::vector<std::string>& words, const show::Person& person) {
  // The id is part of the text, so 1234 is found by "1234" and also by "23".
  const std::string text =
      base::search_form(person.first_name + " " + person.last_name + " " + person.town + " " +
                        person.club + " " + std::to_string(person.id));
  return contains_all(words, text);
}

bool horse_search_text(const std::vector<std::string>& words, const show::Horse& horse) {
  const std::string text =
      base::search_form(horse.name + " " + horse.owner + " " + std::to_string(horse.id));
  return contains_all(words, text);
}

}  // namespace corvano::fedapi
