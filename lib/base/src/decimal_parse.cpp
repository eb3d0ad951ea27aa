// Reading decimals from the texts that users and files give.

#include <unicode/uchar.h>

#include <algorithm>
#include <string>

#include "corvano/base/decimal.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/utf8.hpp"
#include "wide_uint.hpp"

namespace corvano::base {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Appends a digit to a coefficient being read; false when it would pass 96
// bits.
bool append_digit(uint128& coefficient, unsigned digit) {
  if (coefficient > (Decimal::kMaxCoefficient - digit) / 10) return false;
  coefficient = coefficient * 10 + digit;
  return true;
}

// The short plain form that most texts have: an optional minus, then at
// most 18 digits with at most one point, between two digits. Its coefficient
// fits 64 bits and its scale stays below the largest, so it reads as the
// general loop below reads it, without the 96-bit arithmetic. None for every
// other text.
std::optional<Decimal> parse_short_plain(std::string_view text) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  if (text.size() - i > 19 || i == text.size()) return std::nullopt;
  std::uint64_t coefficient = 0;
  std::size_t point = std::string_view::npos;
  for (std::size_t at = i; at < text.size(); ++at) {
    const char c = text[at];
    if (is_digit(c)) {
      coefficient = coefficient * 10 + static_cast<std::uint64_t>(c - '0');
    } else if (c == '.' && point == std::string_view::npos && at > i && at + 1 < text.size()) {
      point = at;
    } else {
      return std::nullopt;
    }
  }
  const std::size_t digits = text.size() - i - (point == std::string_view::npos ? 0 : 1);
  if (digits > 18) return std::nullopt;
  const auto scale =
      static_cast<std::uint32_t>(point == std::string_view::npos ? 0 : text.size() - point - 1);
  return Decimal::from_parts(negative, coefficient, scale);
}

}  // namespace

std::optional<Decimal> parse_decimal_plain(std::string_view text) {
  if (std::optional<Decimal> quick = parse_short_plain(text)) return quick;
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // What may open the number: a digit, or a point followed by a digit.
  if (i == text.size()) return std::nullopt;
  if (text[i] == '.') {
    if (i + 1 == text.size() || !is_digit(text[i + 1])) return std::nullopt;
  } else if (!is_digit(text[i])) {
    return std::nullopt;
  }

  uint128 coefficient = 0;
  std::uint32_t scale = 0;
  bool point = false;
  // Once a digit after the point is dropped, all later ones are, and the
  // first dropped digit decides the rounding.
  bool dropping = false;
  bool round_up = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '_') continue;
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (!is_digit(c)) return std::nullopt;
    const auto digit = static_cast<unsigned>(c - '0');
    if (!point) {
      if (!append_digit(coefficient, digit)) return std::nullopt;
    } else if (!dropping) {
      if (scale < Decimal::kMaxScale && append_digit(coefficient, digit)) {
        ++scale;
      } else {
        dropping = true;
        round_up = digit >= 5;
      }
    }
  }
  if (round_up) {
    if (coefficient < Decimal::kMaxCoefficient) {
      ++coefficient;
    } else {
      // The largest coefficient cannot take the unit: keep one place less,
      // rounded on the digit given up (a 5, as the largest ends in 5).
      if (scale == 0) return std::nullopt;
      coefficient = coefficient / 10 + (coefficient % 10 >= 5 ? 1 : 0);
      --scale;
    }
  }
  return Decimal::from_parts(negative, coefficient, scale);
}

std::optional<Decimal> parse_decimal_scientific(std::string_view text) {
  const std::size_t e = text.find_first_of("eE");
  if (e == std::string_view::npos) return std::nullopt;
  const std::optional<Decimal> mantissa = parse_decimal_plain(text.substr(0, e));
  if (!mantissa) return std::nullopt;

  std::string_view exponent_text = text.substr(e + 1);
  bool negative_exponent = false;
  if (!exponent_text.empty() && (exponent_text[0] == '+' || exponent_text[0] == '-')) {
    negative_exponent = exponent_text[0] == '-';
    exponent_text.remove_prefix(1);
  }
  if (exponent_text.empty()) return std::nullopt;
  std::uint32_t exponent = 0;
  for (const char c : exponent_text) {
    if (!is_digit(c)) return std::nullopt;
    exponent = exponent * 10 + static_cast<std::uint32_t>(c - '0');
    if (exponent > Decimal::kMaxScale) return std::nullopt;
  }

  const bool negative = mantissa->is_negative();
  const std::uint32_t scale = mantissa->scale();
  if (negative_exponent) {
    if (scale + exponent <= Decimal::kMaxScale) {
      return Decimal::from_parts(negative, mantissa->coefficient(), scale + exponent);
    }
    const Decimal rounded = round_half_away(*mantissa, Decimal::kMaxScale - exponent);
    return Decimal::from_parts(negative, rounded.coefficient(), Decimal::kMaxScale);
  }
  if (exponent <= scale) {
    return Decimal::from_parts(negative, mantissa->coefficient(), scale - exponent);
  }
  // Every digit after the point becomes a zero of the whole part, and those
  // zeros are removed: the coefficient times 10^(exponent - scale), scale 0.
  WideUint product(mantissa->coefficient());
  product.multiply_by_pow10(exponent - scale);
  if (product > WideUint(Decimal::kMaxCoefficient)) return std::nullopt;
  return Decimal::from_parts(negative, product.low128(), 0);
}

std::optional<Decimal> parse_decimal_input(std::string_view text) {
  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return std::nullopt;
  std::string copy(trimmed);
  std::replace(copy.begin(), copy.end(), ',', '.');
  if (std::optional<Decimal> plain = parse_decimal_plain(copy)) return plain;
  if (copy.find_first_of("eE") != std::string::npos) {
    if (std::optional<Decimal> scientific = parse_decimal_scientific(copy)) return scientific;
  }
  fail("not a number: {}", debug_quote(trimmed));
}

}  // namespace corvano::base
