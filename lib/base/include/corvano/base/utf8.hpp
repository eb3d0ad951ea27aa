#pragma once
// UTF-8 decoding and encoding of code points, and the quoted (debug) form of
// a text that messages show.

#include <cstddef>
#include <string>
#include <string_view>

namespace corvano::base {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point that starts at `pos` and advances `pos` past it.
// A malformed sequence yields U+FFFD and advances by one byte.
char32_t decode_utf8(std::string_view text, std::size_t& pos);

// The text is well-formed UTF-8: no sequence that `decode_utf8` reads as
// malformed (overlong forms and surrogates included).
bool is_valid_utf8(std::string_view text);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t cp);

// The text without the characters of the Unicode White_Space property (the
// no-break space included) at either end.
std::string_view trim_white_space(std::string_view text);

// The text between double quotes, as messages show it: a double quote or a
// backslash preceded by a backslash; \0, \t, \n, \r for those characters;
// other control, format and combining characters as \u{hex}; every other
// character as it is.
std::string debug_quote(std::string_view text);

}  // namespace corvano::base
