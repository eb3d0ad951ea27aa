#pragma once
// Base64 of the print data's images and of the PDF answered inline.

#include <optional>
#include <string>
#include <string_view>

namespace corvano::typeset {

// Standard base64: A–Z, a–z, 0–9, "+", "/", padded with "=".
std::string base64_encode(std::string_view bytes);

// Lenient decoding: tab, line feed, form feed, carriage return, blank and
// "=" skipped anywhere; "-" read as "+" and "_" as "/"; bits left at the end
// dropped. Any other character gives none.
std::optional<std::string> base64_decode_lenient(std::string_view text);

}  // namespace corvano::typeset
