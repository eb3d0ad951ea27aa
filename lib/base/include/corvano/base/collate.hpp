#pragma once
// The one order of names that people read: lower-cased (full Unicode
// mapping), the small Latin-1 accented letters folded to their base letters,
// keys compared by bytes, and the texts themselves as the last tie-break, so
// the order is total.

#include <compare>
#include <string>
#include <string_view>

namespace corvano::base {

// The collation key of a text.
std::string collation_key(std::string_view text);

// Less, equal (only for the same bytes) or greater.
std::strong_ordering collate_compare(std::string_view a, std::string_view b);

// Byte order of two texts, a prefix first (unsigned bytes).
std::strong_ordering byte_compare(std::string_view a, std::string_view b);

}  // namespace corvano::base
