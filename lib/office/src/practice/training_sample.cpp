// The built-in sample made ready for a practice show: its event moved so
// that it starts on a given day (the classes keep their spacing) and titled
// in the user's language.

#include <charconv>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/fedapi/swiss_date.hpp"
#include "corvano/fedapi/values.hpp"
#include "corvano/office/practice.hpp"

namespace corvano::office {
namespace {

using fedapi::member;

[[noreturn]] void not_a_date(std::string_view text) {
  base::fail("{} is not a date (YYYY-MM-DD)", text);
}

// The first ten bytes, or none when there are fewer or they end inside a
// character.
std::optional<std::string_view> first_ten_bytes(std::string_view text) {
  if (text.size() < 10) return std::nullopt;
  if (text.size() > 10 && (static_cast<unsigned char>(text[10]) & 0xC0) == 0x80)
    return std::nullopt;
  return text.substr(0, 10);
}

struct Titles {
  std::string_view number;
  std::string_view title;
};

Titles titles_of(std::string_view language) {
  if (language == "de") return {"ÜBUNG", "ÜBUNGSTURNIER CORVANO"};
  if (language == "it") return {"ESERCIZIO", "CONCORSO DI ESERCITAZIONE CORVANO"};
  return {"EXERCICE", "CONCOURS D'EXERCICE CORVANO"};
}

nlohmann::json take(nlohmann::json& sample, const char* key) {
  const auto found = sample.find(key);
  if (found == sample.end()) return nullptr;
  return std::move(*found);
}

}  // namespace

std::int64_t date_day_number(std::string_view text) {
  const auto date = first_ten_bytes(text);
  if (!date) not_a_date(text);
  std::int64_t parts[3] = {0, 0, 0};
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dash = date->find('-', start);
    const std::string_view piece =
        date->substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
    // A signed decimal integer: an optional sign and at least one digit.
    std::string_view digits = piece;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
      digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        count == 3)
      not_a_date(*date);
    parts[count++] = piece.front() == '-' ? -value : value;
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  if (count != 3) not_a_date(*date);
  return fedapi::days_from_civil({parts[0], parts[1], parts[2]});
}

void shift_date_field(nlohmann::json& value, std::int64_t days) {
  if (!value.is_string()) return;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.size() < 10) return;
  // Ten bytes that end inside a character are no date: the text stays.
  if (!first_ten_bytes(text)) return;
  const std::int64_t day = date_day_number(text);
  std::string moved =
      fedapi::civil_date_text(fedapi::civil_from_days(day + days)) + text.substr(10);
  value = std::move(moved);
}

FederationAnswers build_training_show(std::string_view today, std::string_view language) {
  nlohmann::json sample;
  try {
    sample = base::json::parse_json_value(practice_sample_text());
  } catch (const base::Failure& failure) {
    base::fail("practice event: {}", failure.message());
  }
  if (!sample.is_object()) throw base::Failure("practice event: not an object");
  nlohmann::json& event = sample["getVeranstaltung"]["data"]["veranstaltung"];
  const nlohmann::json& from = member(event, "von");
  const std::int64_t days =
      date_day_number(today) - date_day_number(from.is_string() ? from.get<std::string>() : "");
  for (const char* key : {"von", "bis", "nennschluss"}) {
    if (event.contains(key)) shift_date_field(event[key], days);
  }
  if (auto classes = event.find("ausschreibung_pruefungen");
      classes != event.end() && classes->is_array()) {
    for (nlohmann::json& item : *classes) {
      if (item.is_object() && item.contains("datum")) shift_date_field(item["datum"], days);
    }
  }
  const Titles titles = titles_of(language);
  event["nr"] = titles.number;
  event["erste_titelzeile"] = titles.title;
  return {take(sample, "getStammdaten"), take(sample, "getOffizielle"),
          take(sample, "getVeranstaltung")};
}

}  // namespace corvano::office
