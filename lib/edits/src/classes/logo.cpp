// The logo of a class: a data URI that the synchronisation carries and the
// prints typeset. The image is judged by its bytes, not by the media type the
// URI declares (the page sends its PNG as "image/octet-stream"): only base64
// that decodes to a PNG or a JPEG is taken.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvano/base/failure.hpp"
#include "corvano/edits/classes_details.hpp"

namespace corvano::edits {

namespace {

constexpr std::string_view kImagePrefix = "data:image/";
constexpr std::string_view kBase64Marker = ";base64,";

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
  static constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
  static constexpr std::string_view kJpegSignature("\xff\xd8\xff", 3);
  const std::size_t marker = text.find(kBase64Marker);
  if (!text.starts_with(kImagePrefix) || marker == std::string_view::npos) {
    base::fail("the logo is not an image");
  }
  if (text.size() > kMaxLogoBytes) base::fail("the logo is too large (at most 400 px)");
  const std::optional<std::string> head =
      decode_head(text.substr(marker + kBase64Marker.size()), kPngSignature.size());
  if (!head ||
      (!starts_with_bytes(*head, kPngSignature) && !starts_with_bytes(*head, kJpegSignature))) {
    base::fail("the logo is not an image");
  }
}

}  // namespace corvano::edits
