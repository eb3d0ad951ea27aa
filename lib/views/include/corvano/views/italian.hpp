#pragma once
// The office's Italian texts: looked up from the French form of a fixed text
// in one constant table. A text the table does not hold stays French.

#include <optional>
#include <string_view>

namespace corvano::views {

// The Italian text of the row whose key is exactly the French text (bytes
// compared, nothing trimmed or folded), or none.
std::optional<std::string_view> lookup_italian_text(std::string_view french);

// The Italian form of a fixed text given in French and German: the French
// text itself when it holds no letter or the table has no row for it. The
// German text takes no part in the result.
std::string_view translate_to_italian(std::string_view french, std::string_view german);

// The number of rows of the table and the key of row `index`, in the table's
// order (by length, then bytes).
std::size_t italian_table_size();
std::string_view italian_table_key(std::size_t index);

}  // namespace corvano::views
