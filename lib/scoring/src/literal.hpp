#pragma once
// Decimal constants written as text, for the fixed factors of the rules.

#include <string_view>

#include "corvano/base/decimal.hpp"
#include "corvano/base/failure.hpp"

namespace corvano::scoring {

inline base::Decimal decimal_literal(std::string_view text) {
  const auto value = base::parse_decimal_plain(text);
  if (!value) base::fail("not a decimal constant: {}", text);
  return *value;
}

}  // namespace corvano::scoring
