#pragma once
// The text encodings of timekeeper files, as the WHATWG Encoding Standard
// defines them: windows-1252 both ways (writing with numeric character
// references), UTF-8 and UTF-16 decoding with U+FFFD for malformed input.

#include <string>
#include <string_view>

namespace corvano::timing {

// UTF-8 to windows-1252; a character it lacks becomes "&#<code point>;".
std::string encode_windows_1252(std::string_view utf8);
std::string decode_windows_1252(std::string_view bytes);
// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool is_valid_utf8(std::string_view bytes);
std::string decode_utf8_lossy(std::string_view bytes);
std::string decode_utf16(std::string_view bytes, bool big_endian);
// The text in upper or lower case by the full Unicode mappings.
std::string upper_case(std::string_view text);
std::string lower_case(std::string_view text);
// "&#<decimal>;" of a code point that UTF-8 can hold, as that character.
std::string decode_character_references(std::string_view text);

}  // namespace corvano::timing
