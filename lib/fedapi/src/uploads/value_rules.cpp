// The value rules every upload body shares: the credentials object it starts
// from, how decimals and ids become JSON values, the fixed-place and date
// texts, the extra fields, and the officials and event participations taken
// from the show's assignments.

#include <charconv>
#include <cmath>
#include <system_error>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/fedapi/uploads.hpp"
#include "corvano/show/model_queries.hpp"

namespace corvano::fedapi {

std::string_view fed_language_code(FedLanguage language) {
  switch (language) {
    case FedLanguage::French:
      return "fr";
    case FedLanguage::Italian:
      return "it";
    // German leaves the switch and shares the final return, so a value outside the three
    // enumerators gives "de" as well.
    case FedLanguage::German:
      break;
  }
  return "de";
}

nlohmann::json fed_credentials_object(const FedCallContext& context) {
  return {{"access_key", context.access_key},
          {"veltra_key", context.veltra_key},
          {"veltra_version", context.veltra_version}};
}

// A float is sent only when it names the decimal exactly: its shortest text
// must read back as the same number, else the federation would store another
// value than the one the office holds.
nlohmann::json fed_decimal_value(const base::Decimal& value) {
  // Trimming decides the JSON type: 2.00 becomes scale 0 and is sent as the integer 2, while 35.50
  // becomes 35.5 and is sent as a float.
  const base::Decimal normal = base::trim_trailing_zeros(value);
  if (normal.scale() == 0) {
    // A whole number beyond the signed 64-bit range falls through to the float path and must pass
    // the round trip below.
    if (const auto whole = normal.to_i64()) return *whole;
  }
  const std::string text = normal.to_string();
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Text that does not read completely as a finite double gives null, whereas lost digits further
  // down raise a failure.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) {
    return nullptr;
  }
  const std::optional<base::Decimal> read =
      base::parse_decimal_plain(base::json::format_float_plain(number));
  if (!read || !(*read == normal)) {
    base::fail("{} cannot be sent to Redaz Ozaruzevez without losing digits", text);
  }
  return number;
}

// Gives a number when the text is plain digits after at most one plus, else the text unchanged.
// "+42" and "0042" become 42; "-5", "++5", "4a", the empty text and values above 64 bits stay
// strings, with their original plus if they had one.
nlohmann::json fed_id_value(std::string_view text) {
  std::string_view digits = text;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  std::uint64_t number = 0;
  if (!digits.empty() && digits.front() != '+' && digits.front() != '-') {
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc() && end == digits.data() + digits.size()) return number;
  }
  return std::string(text);
}

std::string fed_fixed_places(const base::Decimal& value, std::uint32_t places) {
  // Extra digits are cut, not rounded: 12.349 with two places gives "12.34". Missing ones are
  // padded: 5 gives "5.00" and 5.1 gives "5.10".
  const base::Decimal cut = base::truncate_places(value, places);
  std::string text = cut.to_string();
  std::uint32_t have = cut.scale();
  // A scale of 0 means the text has no point yet, so one is needed before zeros are added;
  // otherwise 5 would turn into 500.
  if (have == 0 && places > 0) text += '.';
  for (; have < places; ++have) text += '0';
  return text;
}

std::string fed_date_text(std::string_view date) {
  // Appends midnight without checking or converting, so the date must come without a time part.
  return std::string(date) + "T00:00:00.000Z";
}

nlohmann::json fed_extra_fields_value(const std::vector<show::ExtraField>& fields) {
  // Starting from an array makes an empty field list [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (const show::ExtraField& field : fields) {
    list.push_back({{"key", field.key}, {"value", field.value}});
  }
  return list;
}

nlohmann::json fed_official_object(const show::Assignment& assignment) {
  nlohmann::json official = {{"id", assignment.id},
                             {"person_id", assignment.person},
                             {"buchstabe", assignment.letter.value_or("")}};
  // The key is present even without a role, as null; fed_participation_object leaves unset keys
  // out instead.
  official["funktion_id"] = assignment.role_id ? nlohmann::json(*assignment.role_id) : nullptr;
  return official;
}

nlohmann::json fed_class_officials(const show::ShowState& state, const std::string& class_id) {
  nlohmann::json officials = nlohmann::json::array();
  for (const auto& [id, assignment] : state.assignments) {
    if (assignment.class_id == class_id && show::is_federation_id(assignment)) {
      officials.push_back(fed_official_object(assignment));
    }
  }
  return officials;
}

nlohmann::json fed_participation_object(const show::Assignment& assignment) {
  nlohmann::json item = {{"id", assignment.id}, {"person_id", assignment.person}};
  const auto put = [&item](const char* key, const auto& field) {
    // Tests whether the optional holds a value, so a stored false or 0 is still written.
    if (field) item[key] = *field;
  };
  put("anzahl_einsatztage", assignment.days);
  put("auf_veranstaltung", assignment.on_event);
  put("equis_id", assignment.fed_id);
  put("readonly", assignment.readonly);
  put("rolle_id", assignment.role_id);
  put("updated_at", assignment.updated_at);
  put("veranstaltung_id", assignment.event);
  put("verantwortlicher", assignment.responsible);
  return item;
}

nlohmann::json fed_event_participations(const show::ShowState& state) {
  nlohmann::json participations = nlohmann::json::array();
  for (const auto& [id, assignment] : state.assignments) {
    // An unset on_event does not equal true and is skipped. Requiring no class keeps this list
    // disjoint from the one fed_class_officials builds.
    if (!assignment.class_id && assignment.on_event == true && show::is_federation_id(assignment)) {
      participations.push_back(fed_participation_object(assignment));
    }
  }
  return participations;
}

std::string_view phase_word(show::PhaseKind kind) {
  return show::phase_federation_name(kind);
}

}  // namespace corvano::fedapi
