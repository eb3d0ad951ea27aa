#pragma once
// Decimals written as text in the scoring tests.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "corvano/base/decimal.hpp"

namespace corvano::scoring::decimals {

using base::Decimal;

inline Decimal d(std::string_view text) {
  const auto value = base::parse_decimal_plain(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(Decimal());
}

// An optional decimal: empty text is none.
inline std::optional<Decimal> od(std::string_view text) {
  if (text.empty()) return std::nullopt;
  return d(text);
}

// The text of an optional decimal, "none" when absent (shows the scale).
inline std::string text(const std::optional<Decimal>& value) {
  return value ? value->to_string() : "none";
}

}  // namespace corvano::scoring::decimals
