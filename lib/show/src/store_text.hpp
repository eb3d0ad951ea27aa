#pragma once
// Texts of the store and the archive: the UTF-8 check of columns and
// entries, and failures whose holes take entry names.

#include <cstddef>
#include <string_view>
#include <utility>

#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"

namespace corvano::show {

inline bool is_valid_utf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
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

// Throws a `Failure` with the text's holes filled. Unlike `base::fail`, a
// string_view first argument is safe here: the call of `base::fill` is
// qualified, so argument-dependent lookup can't pick `std::fill`.
template <typename... Args>
[[noreturn]] void refuse(std::string_view text, Args&&... args) {
  throw base::Failure(base::fill(text, std::forward<Args>(args)...));
}

}  // namespace corvano::show
