/*
 * Checks by fixed cases that code points survive encoding and decoding, and that malformed bytes
 * yield the replacement character, both when decoded and when quoted.
 */
#include "corvano/base/utf8.hpp"

#include <gtest/gtest.h>

namespace corvano::base {
namespace {

TEST(DebugQuote, EscapesQuotesBackslashesAndControls) {
  // The NUL case gives its length, since a plain literal would end at the NUL and test an empty
  // text.
  const std::pair<std::string, std::string> cases[] = {
      {"1.234,5", "\"1.234,5\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\b", "\"a\\\\b\""},
      {"\t\n\r", "\"\\t\\n\\r\""},
      {std::string("\0", 1), "\"\\0\""},
      {"\x1b", "\"\\u{1b}\""},
      {"\x7f", "\"\\u{7f}\""},
      {"Zürich é", "\"Zürich é\""},
      {"e\xCC\x81", "\"e\\u{301}\""},
      {"\xFF", "\"\xEF\xBF\xBD\""},
  };
  for (const auto& [text, quoted] : cases) EXPECT_EQ(debug_quote(text), quoted);
}

TEST(Utf8, RoundTripsCodePoints) {
  for (char32_t cp : {U'\0', U'a', U'\u00e9', U'\u20ac', U'\U0001F40E', U'\U0010FFFF'}) {
    std::string text;
    append_utf8(text, cp);
    std::size_t pos = 0;
    EXPECT_EQ(decode_utf8(text, pos), cp);
    EXPECT_EQ(pos, text.size());
  }
  // An overlong NUL, the surrogate U+D800, a three-byte sequence cut after two and a lone
  // continuation byte: each advances pos by one byte only, so decoding can resume at the very next
  // byte.
  for (const char* bad : {"\xC0\x80", "\xED\xA0\x80", "\xE2\x82", "\x80"}) {
    std::string text(bad);
    std::size_t pos = 0;
    EXPECT_EQ(decode_utf8(text, pos), kReplacementCharacter);
    EXPECT_EQ(pos, 1u);
  }
}

}  // namespace
}  // namespace corvano::base
