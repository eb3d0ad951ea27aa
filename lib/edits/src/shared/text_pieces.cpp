// Text pieces: licences, words, letters and the texts of a JSON list.

#include <unicode/uchar.h>

#include <nlohmann/json.hpp>

#include "corvano/base/utf8.hpp"
#include "corvano/edits/shared_text.hpp"

namespace corvano::edits {

bool is_alphanumeric(char32_t cp) {
  auto c = static_cast<UChar32>(cp);
  // The numeric type covers more than decimal digits: characters such as ² and ½ count as part of
  // a word too.
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) != 0 ||
         u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::vector<std::string> driving_licences(const show::Person& person) {
  std::vector<std::string> out;
  std::string_view rest = person.licences;
  while (true) {
    std::size_t comma = rest.find(',');
    // Without a comma the position is npos, and substr then takes all that is left, so the last
    // piece is read before the loop ends. "F1, S2,F3" gives F1 and F3.
    std::string_view piece = base::trim_white_space(rest.substr(0, comma));
    if (!piece.empty() && piece.front() == 'F') out.emplace_back(piece);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return out;
}

// Each separator opens a new piece, so neighbouring ones leave empty pieces: "a, b" gives "a", ""
// and "b", and an empty text gives one empty piece. Callers must expect these.
std::vector<std::string> alphanumeric_words(std::string_view text) {
  std::vector<std::string> pieces(1);
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t start = pos;
    // Decoding moves pos past the character, so start to pos spans its bytes, and they are copied
    // unchanged.
    char32_t cp = base::decode_utf8(text, pos);
    if (is_alphanumeric(cp)) {
      pieces.back().append(text.substr(start, pos - start));
    } else {
      pieces.emplace_back();
    }
  }
  return pieces;
}

std::vector<std::string> text_letters(std::string_view text) {
  std::vector<std::string> letters;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t start = pos;
    base::decode_utf8(text, pos);
    // A letter here is one code point: an accent written as a separate combining mark becomes an
    // element of its own.
    letters.emplace_back(text.substr(start, pos - start));
  }
  return letters;
}

std::vector<std::string> json_list_texts(const nlohmann::json& list) {
  std::vector<std::string> texts;
  if (!list.is_array()) return texts;
  for (const auto& item : list) {
    if (item.is_string()) texts.push_back(item.get<std::string>());
  }
  return texts;
}

}  // namespace corvano::edits
