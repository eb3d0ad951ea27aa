#pragma once
// A text handed to the JSON reader in pieces of a fixed size (the last one
// shorter), for the tests that read it whole and in pieces.

#include <cstddef>
#include <string_view>

#include "corvano/base/json_text.hpp"

namespace corvano::base::json {

class TextInPieces final : public TextPieces {
 public:
  TextInPieces(std::string_view text, std::size_t size) : text_(text), size_(size) {}
  std::string_view next() override {
    const std::string_view piece = text_.substr(0, size_);
    text_.remove_prefix(piece.size());
    return piece;
  }

 private:
  std::string_view text_;
  std::size_t size_;
};

}  // namespace corvano::base::json
