#pragma once
// The reading of single federation values. The federation's JSON is loose
// about types: an id may come as a number or as a text, a count as a text
// with a fraction, a name as a number. Every reader of its answers reads one
// value through these rules; a key missing from an object reads as null.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "corvano/base/decimal.hpp"

namespace corvano::fedapi {

// A non-negative JSON integer, or a text of decimal digits with an optional
// leading "+" (Unicode white space around it trimmed) that fits in 64 bits;
// none for everything else (floats, negative numbers, null, ...).
std::optional<std::uint64_t> id_from_value(const nlohmann::json& value);

// Null gives the empty text, a text itself, any other value its compact JSON
// text (12, 1.5, true, [1,2]).
std::string value_text(const nlohmann::json& value);

// A number's JSON text or a text itself; the empty text for anything else.
std::string scalar_text(const nlohmann::json& value);

// A number (by its JSON text) or a text read as decimal input (trimmed, a
// comma as the point); none when blank or unreadable, and for other values.
std::optional<base::Decimal> value_decimal(const nlohmann::json& value);

// A number's integer part (floats truncated toward zero, clamped to the
// signed range), or a text's leading optional sign and run of digits ("2.0"
// gives 2, "12abc" 12); none when there are no digits or the run overflows.
std::optional<std::int64_t> value_integer(const nlohmann::json& value);

// Null no; a boolean its value; a number when not zero; a text when not
// empty; arrays and objects yes.
bool is_set(const nlohmann::json& value);

// The member of an object under a key, or null when the value is no object
// or has no such member.
const nlohmann::json& member(const nlohmann::json& value, std::string_view key);
// The member when it is an array, else an empty array.
const nlohmann::json& list_member(const nlohmann::json& value, std::string_view key);
// `value_text` of the member.
std::string text_member(const nlohmann::json& value, std::string_view key);

// A 32-bit field read from a wider id. The federation's ids are 64-bit; an id
// above 4294967295 would alias another record if its high bits were dropped,
// so it is refused: throws `Failure` "{context}: {key} {id} does not fit in
// 32 bits".
std::uint32_t fit_u32(std::uint64_t id, std::string_view context, std::string_view key);
std::optional<std::uint32_t> fit_u32(std::optional<std::uint64_t> id, std::string_view context,
                                     std::string_view key);

}  // namespace corvano::fedapi
