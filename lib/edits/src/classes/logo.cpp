// The logo of a class: a data URI that the synchronisation carries and the
// prints typeset, so only PNG and JPEG images whose base64 decodes to bytes
// of the named type are taken.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvano/base/failure.hpp"
#include "corvano/edits/classes_details.hpp"

namespace corvano::edits {

namespace {

constexpr std::string_view kPng = "data:image/png;base64,";
constexpr std::string_view kJpeg = "data:image/jpeg;base64,";

int base64_digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// The first bytes of standard base64 (padding optional); none when the text
// is not base64 or decodes to nothing.
std::optional<std::string> decode_head(std::string_view text, std::size_t wanted) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  if (text.empty() || text.size() % 4 == 1) return std::nullopt;
  std::string head;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const int digit = base64_digit(c);
    if (digit < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(digit);
    count += 6;
    if (count >= 8) {
      count -= 8;
      if (head.size() < wanted) head.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return head;
}

bool starts_with_bytes(const std::string& bytes, std::string_view signature) {
  return bytes.size() >= signature.size() && bytes.compare(0, signature.size(), signature) == 0;
}

}  // namespace

void check_logo(std::string_view text) {
  static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
  static constexpr char kJpegSignature[] = "\xff\xd8\xff";
  const bool png = text.starts_with(kPng);
  const bool jpeg = text.starts_with(kJpeg);
  if (!png && !jpeg) base::fail("the logo is not an image");
  if (text.size() > kMaxLogoBytes) base::fail("the logo is too large (at most 400 px)");
  const std::optional<std::string> head =
      decode_head(text.substr(png ? kPng.size() : kJpeg.size()), 8);
  const std::string_view signature =
      png ? std::string_view(kPngSignature, 8) : std::string_view(kJpegSignature, 3);
  if (!head || !starts_with_bytes(*head, signature)) base::fail("the logo is not an image");
}

}  // namespace corvano::edits
