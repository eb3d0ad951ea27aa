/*
 * Decodes and encodes UTF-8 and builds validation, trimming and quoting on top. The reading
 * functions share decode_utf8(), which moves the caller's position forward by at least one byte,
 * so their loops end on malformed input too. Character properties come from ICU.
 */
#include "corvano/base/utf8.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>

namespace corvano::base {

// Needs pos below text.size(). For C3 A9 the lead gives length 2 and bits 3, and the next byte
// adds 0x29, making 0xE9. On malformed input pos moves by one byte only, so a valid character
// behind it is still found; a cut-off E2 82 yields two replacement characters.
char32_t decode_utf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return kReplacementCharacter;
  }
  if (pos + length > text.size()) {
    ++pos;
    return kReplacementCharacter;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kReplacementCharacter;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, such as C0 80 for zero, as well as surrogates and values beyond
  // Unicode.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacementCharacter;
  }
  pos += length;
  return cp;
}

bool is_valid_utf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    const char32_t cp = decode_utf8(text, pos);
    // U+FFFD may also stand in the text itself, as EF BF BD; only a replacement without those
    // bytes means malformed input.
    if (cp == kReplacementCharacter && text.substr(start, 3) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

// Expects a valid code point and does not check it. U+20AC takes the three-byte branch and becomes
// E2 82 AC.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

namespace {

bool is_white_space(char32_t cp) {
  return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_WHITE_SPACE) != 0;
}

// The ASCII characters of the White_Space property: tab to carriage return
// and the space.
bool is_ascii_white_space(unsigned char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

// The result is a view into text, so it lives no longer than the text's storage.
std::string_view trim_white_space(std::string_view text) {
  // From the front code point by code point (an ASCII byte is always one
  // code point of its own, malformed bytes are one each), up to the first
  // that is no white space.
  std::size_t begin = 0;
  while (begin < text.size()) {
    const auto c = static_cast<unsigned char>(text[begin]);
    if (c < 0x80) {
      if (!is_ascii_white_space(c)) break;
      ++begin;
      continue;
    }
    std::size_t next = begin;
    if (!is_white_space(decode_utf8(text, next))) break;
    begin = next;
  }
  // From here on begin is at a character that is no white space, which also stops the backward
  // loop before it passes begin.
  if (begin == text.size()) return {};
  // From the back while the last byte is ASCII; a text that ends beyond
  // ASCII is walked forward from its first character to find the end of
  // its last one that is no white space.
  std::size_t end = text.size();
  while (static_cast<unsigned char>(text[end - 1]) < 0x80) {
    if (!is_ascii_white_space(static_cast<unsigned char>(text[end - 1]))) {
      return text.substr(begin, end - begin);
    }
    --end;
  }
  std::size_t last = begin;
  // For C3 A9 C2 A0 20 the backward loop drops the space, leaving end at 4. Here é sets last to 2,
  // the no-break space leaves it there, and two bytes remain.
  for (std::size_t pos = begin; pos < end;) {
    if (!is_white_space(decode_utf8(text, pos))) last = pos;
  }
  return text.substr(begin, last - begin);
}

namespace {

bool shown_as_escape(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return true;
  if (cp < 0x80) return false;
  switch (u_charType(static_cast<UChar32>(cp))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return true;
    default:
      // Combining marks would otherwise merge on screen with the character or quote before them.
      return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_GRAPHEME_EXTEND);
  }
}

}  // namespace

// Malformed bytes come out as U+FFFD, so the result can't always be turned back into the input.
std::string debug_quote(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = decode_utf8(text, pos);
    switch (cp) {
      case U'"':
        out += "\\\"";
        break;
      case U'\\':
        out += "\\\\";
        break;
      case U'\0':
        out += "\\0";
        break;
      case U'\t':
        out += "\\t";
        break;
      case U'\n':
        out += "\\n";
        break;
      case U'\r':
        out += "\\r";
        break;
      default:
        if (shown_as_escape(cp)) {
          out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(cp));
        } else {
          append_utf8(out, cp);
        }
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace corvano::base
