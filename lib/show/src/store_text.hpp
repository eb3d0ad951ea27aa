#pragma once
// Texts of the store and the archive: the UTF-8 check of columns and
// entries.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"

namespace corvano::show {

inline bool is_valid_utf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Eight bytes of ASCII at a time: stored texts are mostly ASCII.
    if (text.size() - pos >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, text.data() + pos, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        pos += 8;
        continue;
      }
    }
    const std::size_t start = pos;
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    // A replacement character that the text spells out is valid; one that
    // the decoder made up marks a malformed sequence.
    if (base::decode_utf8(text, pos) == base::kReplacementCharacter &&
        text.substr(start, 3) != "\xEF\xBF\xBD") {
      return false;
    }
  }
  return true;
}

}  // namespace corvano::show
