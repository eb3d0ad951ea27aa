#include "corvano/base/decimal.hpp"

#include <algorithm>
#include <array>
#include <charconv>

#include "corvano/base/failure.hpp"
#include "wide_uint.hpp"

namespace corvano::base {

static_assert(sizeof(Decimal) == 16, "a decimal is two words");

namespace {

constexpr std::string_view kOverflow = "decimal overflow: the result passes the range of a decimal";
constexpr std::string_view kDivisionByZero = "decimal division by zero";

// Drops `digits` decimal digits from a magnitude, rounding on the first dropped
// digit: 5 to 9 add one unit of the last kept place, 0 to 4 nothing.
WideUint drop_digits_half_away(WideUint value, std::uint32_t digits) {
  if (digits == 0) return value;
  value.divide_by_pow10(digits - 1);
  const bool up = value.divmod(10) >= 5;
  if (up) value.add(WideUint(1));
  return value;
}

// Brings an exact result into range: drops as few digits after the point as
// make the coefficient fit 96 bits and the scale 28 (midpoint away from zero);
// fails when even the whole part does not fit.
Decimal fit(bool negative, const WideUint& coefficient, std::uint32_t scale) {
  const std::uint32_t least = scale > Decimal::kMaxScale ? scale - Decimal::kMaxScale : 0;
  for (std::uint32_t drop = least; drop <= scale; ++drop) {
    const WideUint kept = drop_digits_half_away(coefficient, drop);
    if (kept <= WideUint(Decimal::kMaxCoefficient)) {
      return Decimal::from_parts(negative, kept.low128(), scale - drop);
    }
  }
  fail(kOverflow);
}

// The magnitude's coefficient at a scale not below its own.
WideUint at_scale(const Decimal& value, std::uint32_t scale) {
  WideUint coefficient(value.coefficient());
  coefficient.multiply_by_pow10(scale - value.scale());
  return coefficient;
}

}  // namespace

Decimal::Decimal(std::int64_t value) {
  negative_ = value < 0;
  // The magnitude of the most negative value does not fit int64: go through
  // unsigned arithmetic.
  const std::uint64_t magnitude =
      negative_ ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : value;
  set_coefficient(magnitude);
}

Decimal Decimal::from_parts(bool negative, uint128 coefficient, std::uint32_t scale) {
  if (coefficient > kMaxCoefficient) fail("decimal coefficient passes 96 bits");
  if (scale > kMaxScale) fail("decimal scale {} passes {}", scale, kMaxScale);
  Decimal d;
  d.negative_ = negative && coefficient != 0;
  d.set_coefficient(coefficient);
  d.scale_ = scale;
  return d;
}

Decimal Decimal::max() {
  return from_parts(false, kMaxCoefficient, 0);
}

Decimal Decimal::min() {
  return from_parts(true, kMaxCoefficient, 0);
}

std::string Decimal::to_string() const {
  std::array<char, 40> buffer{};  // 2^96 has 29 digits; 28 places need 29
  std::size_t count = 0;
  uint128 rest = coefficient();
  do {
    buffer[count++] = static_cast<char>('0' + static_cast<int>(rest % 10));
    rest /= 10;
  } while (rest != 0);
  while (count < std::size_t{scale_} + 1) buffer[count++] = '0';

  std::string out;
  out.reserve(count + 2);
  if (negative_) out.push_back('-');
  for (std::size_t i = count; i-- > 0;) {
    out.push_back(buffer[i]);
    if (i == scale_ && i != 0) out.push_back('.');
  }
  return out;
}

double Decimal::to_double() const {
  // The text form read back gives the correctly rounded nearest double,
  // whatever the process's locale.
  const std::string text = to_string();
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

std::optional<std::int64_t> Decimal::to_i64() const {
  const uint128 whole = coefficient() / WideUint::pow10(scale_);
  constexpr uint128 kMaxPositive = static_cast<uint128>(INT64_MAX);
  if (negative_) {
    if (whole > kMaxPositive + 1) return std::nullopt;
    return static_cast<std::int64_t>(std::uint64_t{0} - static_cast<std::uint64_t>(whole));
  }
  if (whole > kMaxPositive) return std::nullopt;
  return static_cast<std::int64_t>(whole);
}

Decimal Decimal::operator-() const {
  return from_parts(!negative_, coefficient(), scale_);
}

Decimal Decimal::abs() const {
  return from_parts(false, coefficient(), scale_);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  if (a.is_zero()) return b;
  if (b.is_zero()) return a;
  const std::uint32_t scale = std::max(a.scale_, b.scale_);
  WideUint x = at_scale(a, scale);
  WideUint y = at_scale(b, scale);
  if (a.negative_ == b.negative_) {
    x.add(y);
    return fit(a.negative_, x, scale);
  }
  if (x >= y) {
    x.subtract(y);
    return fit(a.negative_, x, scale);
  }
  y.subtract(x);
  return fit(b.negative_, y, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
  return a + (-b);
}

Decimal operator*(const Decimal& a, const Decimal& b) {
  if (a.is_zero() || b.is_zero()) return Decimal();
  WideUint product(a.coefficient());
  product.multiply(b.coefficient());
  return fit(a.negative_ != b.negative_, product, a.scale_ + b.scale_);
}

Decimal operator/(const Decimal& a, const Decimal& b) {
  if (b.is_zero()) fail(kDivisionByZero);
  const bool negative = a.negative_ != b.negative_;
  const uint128 divisor = b.coefficient();

  // The quotient at the first scale it may have: the dividend's scale less
  // the divisor's, at least 0.
  std::uint32_t scale = 0;
  WideUint dividend(a.coefficient());
  if (a.scale_ >= b.scale_) {
    scale = a.scale_ - b.scale_;
  } else {
    dividend.multiply_by_pow10(b.scale_ - a.scale_);
  }
  uint128 remainder = dividend.divmod(divisor);
  if (dividend > WideUint(Decimal::kMaxCoefficient)) fail(kOverflow);
  uint128 quotient = dividend.low128();

  // Further places only while the division leaves a remainder and the
  // coefficient can take another digit. `previous_remainder` is kept so that
  // a last place that cannot be rounded up in range can be given back.
  uint128 previous_remainder = 0;
  while (remainder != 0 && scale < Decimal::kMaxScale) {
    const uint128 widened = remainder * 10;
    const uint128 digit = widened / divisor;
    if (quotient > (Decimal::kMaxCoefficient - digit) / 10) break;
    quotient = quotient * 10 + digit;
    previous_remainder = remainder;
    remainder = widened % divisor;
    ++scale;
  }
  if (remainder == 0) return Decimal::from_parts(negative, quotient, scale);

  // The quotient does not end within range: its last place rounded half to
  // even on what is left.
  const auto rounded_up = [&](uint128 q, uint128 r) {
    const uint128 twice = r * 2;
    return twice > divisor || (twice == divisor && (q & 1) != 0);
  };
  if (!rounded_up(quotient, remainder)) return Decimal::from_parts(negative, quotient, scale);
  if (quotient < Decimal::kMaxCoefficient)
    return Decimal::from_parts(negative, quotient + 1, scale);
  // The coefficient is the largest one: give back the last place and round
  // the one before it.
  if (previous_remainder == 0) fail(kOverflow);
  quotient /= 10;
  --scale;
  if (rounded_up(quotient, previous_remainder)) ++quotient;
  return Decimal::from_parts(negative, quotient, scale);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  if (a.negative_ != b.negative_) {
    return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  std::strong_ordering magnitude = std::strong_ordering::equal;
  if (a.scale_ == b.scale_) {
    magnitude = a.coefficient() <=> b.coefficient();
  } else {
    const std::uint32_t scale = std::max(a.scale_, b.scale_);
    magnitude = at_scale(a, scale) <=> at_scale(b, scale);
  }
  return a.negative_ ? 0 <=> magnitude : magnitude;
}

bool operator==(const Decimal& a, const Decimal& b) {
  return (a <=> b) == 0;
}

Decimal trim_trailing_zeros(const Decimal& value) {
  uint128 coefficient = value.coefficient();
  std::uint32_t scale = value.scale();
  if (coefficient == 0) return Decimal();
  while (scale > 0 && coefficient % 10 == 0) {
    coefficient /= 10;
    --scale;
  }
  return Decimal::from_parts(value.is_negative(), coefficient, scale);
}

Decimal round_half_away(const Decimal& value, std::uint32_t places) {
  if (value.scale() <= places) return value;
  const WideUint kept =
      drop_digits_half_away(WideUint(value.coefficient()), value.scale() - places);
  return Decimal::from_parts(value.is_negative(), kept.low128(), places);
}

Decimal truncate_places(const Decimal& value, std::uint32_t places) {
  if (value.scale() <= places) return value;
  const uint128 kept = value.coefficient() / WideUint::pow10(value.scale() - places);
  return Decimal::from_parts(value.is_negative(), kept, places);
}

Decimal ceil_whole(const Decimal& value) {
  const uint128 unit = WideUint::pow10(value.scale());
  uint128 whole = value.coefficient() / unit;
  if (!value.is_negative() && value.coefficient() % unit != 0) ++whole;
  return Decimal::from_parts(value.is_negative(), whole, 0);
}

std::optional<Decimal> mean_decimals(const std::vector<Decimal>& values) {
  if (values.empty()) return std::nullopt;
  Decimal sum = values.front();
  for (std::size_t i = 1; i < values.size(); ++i) sum += values[i];
  const Decimal count(static_cast<std::int64_t>(values.size()));
  return round_half_away(sum / count, 2);
}

}  // namespace corvano::base
