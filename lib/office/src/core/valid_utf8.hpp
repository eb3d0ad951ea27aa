#pragma once
// Whether a text from the system (an environment variable, a file name) is
// valid UTF-8.

#include <cstddef>
#include <string_view>

#include "corvano/base/utf8.hpp"

namespace corvano::office {

inline bool is_valid_utf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t start = pos;
    if (base::decode_utf8(text, pos) == base::kReplacementCharacter &&
        !text.substr(start).starts_with("\xEF\xBF\xBD")) {
      return false;
    }
  }
  return true;
}

}  // namespace corvano::office
