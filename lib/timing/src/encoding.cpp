/*
 * Converts text between UTF-8 and windows-1252 or UTF-16, and changes letter case through ICU. One
 * table, kHighBlock, serves both windows-1252 directions: decoding indexes it by byte, encoding
 * searches it by code point. What encode_windows_1252 has to write as a numeric reference,
 * decode_character_references turns back into the character. The functions share no mutable state
 * and need no order of calls.
 */
#include "encoding.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdint>

#include "corvano/base/utf8.hpp"

namespace corvano::timing {

namespace {

// Bytes 0x80 to 0x9F; the other bytes are their own code points.
constexpr std::array<char32_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool is_scalar(char32_t cp) {
  return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

}  // namespace

std::string encode_windows_1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    // decode_utf8 moves pos past the character it reads, so the loop has no step of its own.
    const char32_t cp = base::decode_utf8(utf8, pos);
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    bool found = false;
    for (std::size_t i = 0; i < kHighBlock.size(); ++i) {
      if (kHighBlock[i] == cp) {
        // The index gives the byte back: U+20AC stands at 0 and becomes 0x80, U+0178 at 31 and
        // becomes 0x9F.
        out.push_back(static_cast<char>(0x80 + i));
        found = true;
        break;
      }
    }
    if (!found) out += "&#" + std::to_string(static_cast<std::uint32_t>(cp)) + ";";
  }
  return out;
}

std::string decode_windows_1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    // Through unsigned char first, since a plain char may be signed and 0x80 would then compare as
    // negative.
    const auto byte = static_cast<unsigned char>(c);
    base::append_utf8(out, byte >= 0x80 && byte < 0xA0 ? kHighBlock[byte - 0x80] : byte);
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    // 0xC0 and 0xC1 could only begin overlong forms, so they fall through to the refusal with
    // stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      cp = b0 & 0x07;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    // Catches what the lead byte lets pass: E0 80 80 gives 0, below 0x800; ED A0 80 gives the
    // surrogate 0xD800; F4 90 80 80 gives 0x110000.
    if (cp < minimum || !is_scalar(cp)) return false;
    i += length;
  }
  return true;
}

std::string decode_utf8_lossy(std::string_view bytes) {
  if (is_valid_utf8(bytes)) return std::string(bytes);
  std::string out;
  for (std::size_t pos = 0; pos < bytes.size();)
    base::append_utf8(out, base::decode_utf8(bytes, pos));
  return out;
}

std::string decode_utf16(std::string_view bytes, bool big_endian) {
  std::string out;
  const auto unit_at = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(big_endian ? (a << 8) | b : (b << 8) | a);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const char32_t unit = unit_at(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit_at(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step here and the
        // loop's own together pass all four bytes.
        base::append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A surrogate without its partner is replaced alone; the unit after it is still read in its
    // own right.
    base::append_utf8(out, unit >= 0xD800 && unit <= 0xDFFF ? base::kReplacementCharacter : unit);
  }
  // An odd last byte is half a unit and becomes one replacement character.
  if (i < bytes.size()) base::append_utf8(out, base::kReplacementCharacter);
  return out;
}

std::string decode_character_references(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 2, "&#") == 0) {
      std::size_t j = i + 2;
      char32_t cp = 0;
      // At most eight digits are taken, so cp stays below 100,000,000 and cannot overflow. A
      // longer run finds a digit where the semicolon must be and stays as written.
      while (j < text.size() && j - i < 10 && text[j] >= '0' && text[j] <= '9') {
        cp = cp * 10 + static_cast<char32_t>(text[j] - '0');
        ++j;
      }
      if (j > i + 2 && j < text.size() && text[j] == ';' && cp != 0 && is_scalar(cp)) {
        base::append_utf8(out, cp);
        // Decoded output is not scanned again: "&#38;#337;" becomes "&#337;" and no further.
        i = j + 1;
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
  return out;
}

namespace {

icu::UnicodeString unicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

std::string upper_case(std::string_view text) {
  std::string out;
  // The root locale keeps the result independent of the machine's language settings. The length
  // may change: "ß" becomes "SS".
  unicode(text).toUpper(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

std::string lower_case(std::string_view text) {
  std::string out;
  unicode(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

}  // namespace corvano::timing
