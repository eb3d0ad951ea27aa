#pragma once
// The form in which searches compare texts: lower-cased like the collation
// key (full Unicode mapping, character by character), the accented small
// Latin-1 letters folded to their base letters, ø to o as well (æ, ð and þ
// stay), so that "Muller" finds "Müller" and "Geneve" finds "Genève".

#include <string>
#include <string_view>

namespace corvano::base {

// The search form of a text.
std::string search_form(std::string_view text);

// The search form of one character, appended.
void append_search_form(std::string& out, char32_t cp);

}  // namespace corvano::base
