#pragma once
// Reading a command's arguments. `args` is normally a JSON object; a key that
// is absent, a key whose value is null, and every key of an `args` that is
// not an object read as absent. Only a non-negative JSON integer is an
// unsigned number; a text of digits is never a number and a number is never
// a text. Every reader that can fail throws `Failure` with the command's
// message, so a block reads its arguments in table order and the first
// failure ends the command before anything was done.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/show/model_judging.hpp"

namespace corvano::office {

class Office;

// The value under a key; null when absent or when `args` is no object.
const nlohmann::json& argument_value(const nlohmann::json& args, std::string_view key);

// A JSON string, exactly as sent; else "missing argument <key>".
std::string string_argument(const nlohmann::json& args, std::string_view key);
// A JSON string, else none (never an error).
std::optional<std::string> optional_text_argument(const nlohmann::json& args, std::string_view key);
// A JSON string, else the default.
std::string text_argument_or(const nlohmann::json& args, std::string_view key,
                             std::string_view fallback);
// JSON true; everything else (the text "true" and 1 included) is false.
bool flag_argument(const nlohmann::json& args, std::string_view key);
// JSON true or false, else none.
std::optional<bool> optional_flag_argument(const nlohmann::json& args, std::string_view key);

// A non-negative JSON integer as an unsigned 64-bit number, else none.
std::optional<std::uint64_t> unsigned_value(const nlohmann::json& value);
std::optional<std::uint64_t> unsigned_argument(const nlohmann::json& args, std::string_view key);
// An unsigned number that must fit 32 bits: none when it is no unsigned
// number; "<key>: <n> is larger than 4294967295" when it does not fit (it
// would address another record).
std::optional<std::uint32_t> u32_value(const nlohmann::json& value, std::string_view key);
std::optional<std::uint32_t> u32_argument(const nlohmann::json& args, std::string_view key);
// The same numbers where the argument is required: "missing argument <key>"
// when it is absent or no unsigned number.
std::uint64_t required_unsigned(const nlohmann::json& args, std::string_view key);
std::uint32_t required_u32(const nlohmann::json& args, std::string_view key);
// A JSON integer within the signed 64-bit range, else none.
std::optional<std::int64_t> signed_argument(const nlohmann::json& args, std::string_view key);

// A JSON array's string elements in order, others left out; when the key
// holds no array, fails with `message`.
std::vector<std::string> text_list_argument(const nlohmann::json& args, std::string_view key,
                                            std::string_view message);

// Every element an unsigned number, in order; the first that is not fails
// the whole list with "entries: numbers".
std::vector<std::uint64_t> collect_entry_numbers(const nlohmann::json& list);
// "entries" when it is a list (through `collect_entry_numbers`), else
// "entry" as a list of one, else "missing argument entry".
std::vector<std::uint64_t> entries_argument(const nlohmann::json& args);

// A sheet place: "aside" an unsigned number (the slot, which must fit 32
// bits: "aside: <n> is larger than 4294967295"), else "entry" an unsigned
// number with "judge" a text, else none.
std::optional<show::SheetPlace> sheet_place_argument(const nlohmann::json& value);

// A decimal from a JSON value: a string read as decimal input (trimmed, a
// comma as the decimal point; a text it can't read fails with the decimal
// reader's message), a number through its shortest decimal text. Any other
// value (null, a boolean, a list, an object) gives none.
std::optional<base::Decimal> decimal_from_json(const nlohmann::json& value);

// "<path as displayed>: <system message>".
std::string path_error_text(const std::filesystem::path& path, const std::error_code& error);
std::string path_error_text(const std::filesystem::path& path, std::string_view message);
// "<key>: <message>".
std::string keyed_error_text(std::string_view key, std::string_view message);

// The given text, else "<device id>-<now in Unix milliseconds>".
std::string default_timestamped_name(const std::optional<std::string>& given, Office& office);

// The event's access key from the token store ("access_key:<event id>"),
// none when there is no entry; the store's failure passes through. A key
// found is remembered, so the error log never writes it in clear.
std::optional<std::string> event_key_lookup(Office& office, std::uint64_t event_id);

}  // namespace corvano::office
