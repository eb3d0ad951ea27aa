// The forms every table of a written Veltra file gives its values: decimals
// as numbers, ids as numbers or texts, days and times of day.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "corvano/base/json_value.hpp"
#include "corvano/veltra/export_writer.hpp"
#include "corvano/veltra/values.hpp"

namespace corvano::veltra {

nlohmann::json decimal_to_value(const base::Decimal& value) {
  const base::Decimal normal = base::trim_trailing_zeros(value);
  const std::string text = normal.to_string();
  if (normal.scale() == 0) {
    std::int64_t whole = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (error == std::errc() && end == text.data() + text.size()) {
      if (whole >= 0) return static_cast<std::uint64_t>(whole);
      return whole;
    }
  }
  return std::strtod(text.c_str(), nullptr);
}

nlohmann::json id_value(std::string_view text) {
  const bool canonical = !text.empty() &&
                         text.find_first_not_of("0123456789") == std::string_view::npos &&
                         (text.size() == 1 || text.front() != '0');
  if (canonical) {
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size()) return number;
  }
  return std::string(text);
}

std::string veltra_day_text(std::string_view date) {
  std::string_view day = date;
  // The tenth byte ends a character when the eleventh is not a continuation byte.
  if (date.size() >= 10 &&
      (date.size() == 10 || (static_cast<unsigned char>(date[10]) & 0xC0) != 0x80))
    day = date.substr(0, 10);
  return std::string(day) + "T00:00:00.000Z";
}

std::string veltra_time_text(std::uint16_t minutes) {
  const int shifted = ((static_cast<int>(minutes) - 60) % 1440 + 1440) % 1440;
  char text[32];
  std::snprintf(text, sizeof text, "1970-01-01T%02d:%02d:00.000Z", shifted / 60, shifted % 60);
  return text;
}

bool row_has_team_id(const nlohmann::json& row, std::string_view team_id) {
  const nlohmann::json& value = member(row, "equipe_id");
  if (value.is_null()) return false;
  return base::json::raw_json_equal(value, id_value(team_id));
}

}  // namespace corvano::veltra
