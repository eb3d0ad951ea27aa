#pragma once
// The JSON value (nlohmann::json: objects ordered by key bytes; unsigned,
// signed and float numbers kept apart), parsed from text by our own reader and
// written by our own writers.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace corvano::base::json {

// Parses a whole text (one value, then only blanks) into a JSON value. A key
// given twice keeps its later value. Nesting is limited to 127 levels. Throws
// `Failure` with the reader's syntax texts and " at line L column C"
// ("expected value at line 1 column 1", "recursion limit exceeded at ...").
nlohmann::json parse_json_value(std::string_view text);

// Compact text of a value, keys in its (byte) order.
std::string json_value_to_text(const nlohmann::json& value);
// Indented text of a value: two spaces per level, "key": value, no line
// break after the last bracket.
std::string json_value_to_indented_text(const nlohmann::json& value);

// Equality of raw values that keeps the form of numbers: an unsigned integer,
// a negative integer and a float are never equal to each other (1 and 1.0
// differ, 100.0 and 1e2 are equal, 0.0 equals -0.0); objects by member names
// and values.
bool raw_json_equal(const nlohmann::json& a, const nlohmann::json& b);

}  // namespace corvano::base::json
