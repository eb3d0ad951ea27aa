#pragma once
// Writing a show as a Veltra export file: the header line "Veltra: 3.3.15",
// then the export object as compact JSON, percent-escaped byte by byte so the
// body is plain ASCII. The value forms below are shared by every table.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "corvano/base/decimal.hpp"
#include "corvano/show/state.hpp"

namespace corvano::veltra {

// The version every written file names.
inline constexpr std::string_view kWrittenVeltraVersion = "3.3.15";

// The whole text of the file for an export object. Never fails.
std::string write_veltra_export(const nlohmann::json& tables);

// The JSON text's bytes with every byte outside A-Z a-z 0-9 ! ' ( ) * - . _ ~
// written as "%" and two upper-case hexadecimal digits.
std::string percent_escape(std::string_view text);

// "<event number or show>_export_<date without dashes>.txt".
std::string veltra_export_file_name(const show::ShowState& state, std::string_view date);

// A decimal as a JSON number: an integer when whole (trailing zeros dropped)
// and within 64 bits, else the nearest double.
nlohmann::json decimal_to_value(const base::Decimal& value);

// An id held as text: a number when the text is the canonical decimal form of
// an unsigned 64-bit number (no sign, no leading zero), else the text itself.
// Only canonical texts become numbers, so "7", "+7" and "007" stay three ids.
nlohmann::json id_value(std::string_view text);

// A stored day: its first ten bytes (or the whole text when shorter or when
// the tenth byte does not end a character) and "T00:00:00.000Z".
std::string veltra_day_text(std::string_view date);

// A time of day as Veltra holds it: one hour earlier, wrapping past midnight,
// on 1970-01-01 ("1970-01-01T06:30:00.000Z" for 07:30).
std::string veltra_time_text(std::uint16_t minutes);

// The row's `equipe_id` is JSON-equal to `id_value` of the team's id text.
bool row_has_team_id(const nlohmann::json& row, std::string_view team_id);

// The export object of the show, its 21 tables by name. Throws `Failure`
// "the show has no event". With `private_export` false the stored records'
// private keys are taken out too; the access key is written only when given.
nlohmann::json build_veltra_export(const show::ShowState& state, bool private_export,
                                   const std::optional<std::string>& access_key);

}  // namespace corvano::veltra
