#include "corvano/base/collate.hpp"
#include "corvano/base/search_form.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>

#include "corvano/base/utf8.hpp"

namespace corvano::base {

namespace {

// Base letters of the small Latin-1 letters U+00E0 to U+00FF; 0 where a
// letter is not folded (æ ð ÷ ø þ).
constexpr char kLatin1Fold[32] = {
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c',  // à á â ã ä å æ ç
    'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // è é ê ë ì í î ï
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,    // ð ñ ò ó ô õ ö ÷
    0,   'u', 'u', 'u', 'u', 'y', 0,   'y',  // ø ù ú û ü ý þ ÿ
};

// The collation keeps ø apart from o; the search form folds it too.
enum class Fold { Collation, Search };

void append_folded(std::string& key, char32_t cp, Fold fold) {
  if (cp >= 0xE0 && cp <= 0xFF) {
    if (const char base = kLatin1Fold[cp - 0xE0]) {
      key.push_back(base);
      return;
    }
    if (cp == 0xF8 && fold == Fold::Search) {
      key.push_back('o');
      return;
    }
  }
  append_utf8(key, cp);
}

// Appends the full lower-case mapping of one code point, folded. The mapping
// is taken character by character, without context, so that a text's key is
// the concatenation of its characters' keys.
void append_lowered(std::string& key, char32_t cp, Fold fold) {
  if (cp < 0x80) {
    key.push_back(static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp));
    return;
  }
  UChar source[2];
  int32_t source_length = 0;
  U16_APPEND_UNSAFE(source, source_length, static_cast<UChar32>(cp));
  UChar lowered[8];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = u_strToLower(lowered, 8, source, source_length, "", &status);
  if (U_FAILURE(status) || length > 8) {
    append_folded(key, cp, fold);
    return;
  }
  for (int32_t i = 0; i < length;) {
    UChar32 c;
    U16_NEXT_UNSAFE(lowered, i, c);
    append_folded(key, static_cast<char32_t>(c), fold);
  }
}

}  // namespace

std::string collation_key(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) append_lowered(key, decode_utf8(text, pos), Fold::Collation);
  return key;
}

std::string search_form(std::string_view text) {
  std::string form;
  form.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) append_lowered(form, decode_utf8(text, pos), Fold::Search);
  return form;
}

void append_search_form(std::string& out, char32_t cp) {
  append_lowered(out, cp, Fold::Search);
}

std::strong_ordering byte_compare(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  if (n > 0) {
    if (const int c = std::memcmp(a.data(), b.data(), n); c != 0) {
      return c < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    }
  }
  return a.size() <=> b.size();
}

std::strong_ordering collate_compare(std::string_view a, std::string_view b) {
  const auto by_key = byte_compare(collation_key(a), collation_key(b));
  if (by_key != 0) return by_key;
  return byte_compare(a, b);
}

}  // namespace corvano::base
