#pragma once
// Exact base-10 numbers: sign, 96-bit coefficient, scale 0 to 28.
// Value = ±coefficient / 10^scale. The scale is part of the form (1.5 and
// 1.50 are equal numbers with different texts). Arithmetic that leaves the
// type's range throws a `Failure`; it never wraps or truncates silently.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvano::base {

using uint128 = unsigned __int128;

class Decimal {
 public:
  static constexpr std::uint32_t kMaxScale = 28;
  static constexpr uint128 kMaxCoefficient = (uint128{1} << 96) - 1;

  // Zero with scale 0.
  constexpr Decimal() = default;
  // A whole number with scale 0.
  Decimal(std::int64_t value);  // NOLINT(google-explicit-constructor)

  // Throws a `Failure` when the coefficient passes 96 bits or the scale 28.
  // A zero coefficient is always positive.
  static Decimal from_parts(bool negative, uint128 coefficient, std::uint32_t scale);
  // The largest value (2^96 - 1, scale 0).
  static Decimal max();
  // The smallest value (-(2^96 - 1), scale 0).
  static Decimal min();

  bool is_negative() const { return negative_; }
  bool is_zero() const { return low_ == 0 && high_ == 0; }
  uint128 coefficient() const { return (uint128{high_} << 64) | low_; }
  std::uint32_t scale() const { return scale_; }

  // "-" for a negative value, the integer digits (at least one), then "." and
  // exactly `scale` digits when the scale is above 0.
  std::string to_string() const;
  // The nearest double (for float output and display only).
  double to_double() const;
  // The whole part when it fits, toward zero.
  std::optional<std::int64_t> to_i64() const;

  Decimal operator-() const;
  Decimal abs() const;

  // Sum and difference: the larger scale; with a zero operand the other
  // operand unchanged. Product: the sum of the scales; with a zero operand 0
  // with scale 0. A sum or product that needs more than 28 places or 96 bits
  // loses places, rounded half away from zero. Quotient: the dividend's scale
  // less the divisor's (at least 0), extended as far as the exact quotient
  // needs; one that does not end in range has as many places as fit (at most
  // 28), the last one rounded half to even. A result whose whole part passes
  // 96 bits, and division by zero, throw a `Failure`. A zero result is
  // positive.
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  friend Decimal operator/(const Decimal& a, const Decimal& b);
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
  Decimal& operator*=(const Decimal& b) { return *this = *this * b; }
  Decimal& operator/=(const Decimal& b) { return *this = *this / b; }

  // Numeric equality and order whatever the scales (7.5 == 7.50 < 7.51).
  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

  // The same number and the same scale (for the record comparisons that must
  // keep 1.5 and 1.50 apart).
  bool identical(const Decimal& other) const {
    return negative_ == other.negative_ && low_ == other.low_ && high_ == other.high_ &&
           scale_ == other.scale_;
  }

 private:
  void set_coefficient(uint128 coefficient) {
    low_ = static_cast<std::uint64_t>(coefficient);
    high_ = static_cast<std::uint32_t>(coefficient >> 64);
  }

  // 16 bytes with 8-byte alignment: show records hold many decimals, so
  // the 96-bit coefficient is kept in two words rather than a 128-bit one.
  std::uint64_t low_ = 0;
  std::uint32_t high_ = 0;
  std::uint8_t scale_ = 0;
  bool negative_ = false;
};

// Drops the zeros at the end of the digits after the point (1.500 -> 1.5,
// 2.00 -> 2); a zero becomes 0 with scale 0.
Decimal trim_trailing_zeros(const Decimal& value);

// Rounds to `places` decimal places, a midpoint away from zero. A value whose
// scale is not above `places` comes back unchanged (7.5 to 2 places is 7.5).
Decimal round_half_away(const Decimal& value, std::uint32_t places);

// Cuts to `places` decimal places toward zero (unchanged when the scale is not
// above `places`).
Decimal truncate_places(const Decimal& value, std::uint32_t places);

// The smallest whole number not below the value, scale 0.
Decimal ceil_whole(const Decimal& value);

// Reads a number as users and files give it: white space trimmed, commas as
// points, "_" as group separators, the plain form, then the scientific form.
// A blank text gives none; anything unreadable throws "not a number: {}" with
// the trimmed text quoted.
std::optional<Decimal> parse_decimal_input(std::string_view text);

// The plain form alone (no trimming, no comma replacement); none when the text
// does not read.
std::optional<Decimal> parse_decimal_plain(std::string_view text);

// The scientific form alone (mantissa "e" exponent); none when it does not read.
std::optional<Decimal> parse_decimal_scientific(std::string_view text);

// The mean rounded half away to 2 places; none for an empty list.
std::optional<Decimal> mean_decimals(const std::vector<Decimal>& values);

}  // namespace corvano::base
