#pragma once
// Text steps of the start-order builders: Unicode upper-casing and the
// trimmed, upper-cased form of category texts.

#include <string>
#include <string_view>

namespace corvano::edits {

// The full Unicode upper-case mapping of a text.
std::string upper_case(std::string_view text);

}  // namespace corvano::edits
