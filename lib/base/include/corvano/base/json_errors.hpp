#pragma once
// The readers' error texts, for the engine and for hand-made forms. Each
// throws a `ReadError` (no position; a text reader around it adds one).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/json_content.hpp"

namespace corvano::base::json {

// What was found: "null", "boolean `true`", "integer `5`", "floating point
// `2.0`", "string \"ab\"", "sequence", "map".
std::string describe(const Content& found);

[[noreturn]] void fail_invalid_type(std::string_view found, std::string_view expected);
[[noreturn]] void fail_invalid_value(std::string_view found, std::string_view expected);
[[noreturn]] void fail_invalid_length(std::size_t length, std::string_view expected);
[[noreturn]] void fail_missing_field(std::string_view key);
[[noreturn]] void fail_duplicate_field(std::string_view key);
// "unknown variant `x`, expected `a`" / "`a` or `b`" / "one of `a`, `b`, `c`"
// ("there are no variants" for none).
[[noreturn]] void fail_unknown_variant(std::string_view name,
                                       const std::vector<std::string>& expected);

// "struct X with N elements" / "... with 1 element".
std::string with_elements(std::string_view shape, std::size_t count);
// "N elements in sequence" / "1 element in sequence".
std::string elements_in_sequence(std::size_t count);

}  // namespace corvano::base::json
