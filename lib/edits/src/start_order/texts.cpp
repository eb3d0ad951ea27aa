/*
 * Upper-cases UTF-8 text through ICU under the root locale, so the result doesn't vary with the
 * language settings of the machine.
 */
#include "start_order/texts.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace corvano::edits {

std::string upper_case(std::string_view text) {
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  unicode.toUpper(icu::Locale::getRoot());
  std::string out;
  unicode.toUTF8String(out);
  return out;
}

}  // namespace corvano::edits
