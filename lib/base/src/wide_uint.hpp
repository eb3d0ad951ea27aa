#pragma once
// A 256-bit unsigned integer for the intermediate results of decimal
// arithmetic: a 96-bit coefficient times 10^28 or times another 96-bit
// coefficient needs up to 192 bits. Held as eight 32-bit limbs, so that a
// limb times a 96-bit factor, and a 96-bit remainder shifted by one limb,
// fit the native 128-bit type.

#include <array>
#include <cassert>
#include <compare>
#include <cstdint>

namespace corvano::base {

class WideUint {
 public:
  using uint128 = unsigned __int128;
  // Factors and divisors stay below 2^96.
  static constexpr uint128 kFactorLimit = uint128{1} << 96;

  WideUint() = default;
  explicit WideUint(uint128 value) {
    for (auto& limb : limbs_) {
      limb = static_cast<std::uint32_t>(value);
      value >>= 32;
    }
  }

  // 10^exponent for an exponent of at most 28 (below 2^94).
  static uint128 pow10(std::uint32_t exponent) {
    static constexpr std::array<uint128, 29> kPowers = [] {
      std::array<uint128, 29> powers{};
      uint128 power = 1;
      for (auto& p : powers) {
        p = power;
        power *= 10;
      }
      return powers;
    }();
    assert(exponent < kPowers.size());
    return kPowers[exponent];
  }

  bool is_zero() const {
    for (const auto limb : limbs_) {
      if (limb != 0) return false;
    }
    return true;
  }

  // The low 128 bits (the whole value when it is below 2^128).
  uint128 low128() const {
    uint128 value = 0;
    for (std::size_t i = 4; i-- > 0;) value = (value << 32) | limbs_[i];
    return value;
  }

  // *this *= factor, for a factor below 2^96. The product must stay below 2^256.
  void multiply(uint128 factor) {
    assert(factor < kFactorLimit);
    uint128 carry = 0;
    for (auto& limb : limbs_) {
      const uint128 t = uint128{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    assert(carry == 0);
  }

  void multiply_by_pow10(std::uint32_t exponent) {
    while (exponent > 0) {
      const std::uint32_t step = exponent < 28 ? exponent : 28;
      multiply(pow10(step));
      exponent -= step;
    }
  }

  // *this /= divisor; gives the remainder. The divisor is from 1 to below 2^96.
  uint128 divmod(uint128 divisor) {
    assert(divisor != 0 && divisor < kFactorLimit);
    uint128 remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const uint128 current = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    return remainder;
  }

  // *this /= 10^exponent, toward zero.
  void divide_by_pow10(std::uint32_t exponent) {
    while (exponent > 0) {
      const std::uint32_t step = exponent < 28 ? exponent : 28;
      divmod(pow10(step));
      exponent -= step;
    }
  }

  // *this += other. The sum must stay below 2^256.
  void add(const WideUint& other) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t t = std::uint64_t{limbs_[i]} + other.limbs_[i] + carry;
      limbs_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    assert(carry == 0);
  }

  // *this -= other, for other not above *this.
  void subtract(const WideUint& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t subtrahend = std::uint64_t{other.limbs_[i]} + borrow;
      borrow = limbs_[i] < subtrahend ? 1 : 0;
      limbs_[i] =
          static_cast<std::uint32_t>((std::uint64_t{limbs_[i]} + (borrow << 32)) - subtrahend);
    }
    assert(borrow == 0);
  }

  friend std::strong_ordering operator<=>(const WideUint& a, const WideUint& b) {
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
  }
  friend bool operator==(const WideUint& a, const WideUint& b) = default;

 private:
  std::array<std::uint32_t, 8> limbs_{};  // least significant first
};

}  // namespace corvano::base
