/*
 * Reads loosely typed JSON values into ids, texts, decimals and integers, accepting numbers that
 * arrive as strings. Unusable input gives an empty result and not an exception, except in fit_u32,
 * which fails with a message naming the context and key. The member functions return references,
 * either into the value passed in or to a shared static fallback, so lookups can be chained
 * without checking for absence.
 */
#include "corvano/fedapi/values.hpp"

#include <cmath>
#include <limits>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/base/utf8.hpp"

namespace corvano::fedapi {

std::optional<std::uint64_t> id_from_value(const nlohmann::json& value) {
  // Unsigned comes first because is_number_integer is true for it too, and reading a value above
  // the signed maximum as int64 would turn it negative. Floats match no branch, so 42.0 is not an
  // id.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer()) {
    const std::int64_t number = value.get<std::int64_t>();
    if (number < 0) return std::nullopt;
    return static_cast<std::uint64_t>(number);
  }
  if (!value.is_string()) return std::nullopt;
  // White space is trimmed before the plus is removed: " +42 " gives 42, but "+ 42" is refused at
  // the inner space.
  std::string_view text = base::trim_white_space(value.get_ref<const std::string&>());
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t result = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Checks before multiplying, so the result cannot wrap. After 1844674407370955161 a digit 5
    // still fits and gives the 64-bit maximum; a 6 is refused.
    if (result > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    result = result * 10 + digit;
  }
  return result;
}

std::string value_text(const nlohmann::json& value) {
  if (value.is_null()) return {};
  if (value.is_string()) return value.get<std::string>();
  return base::json::json_value_to_text(value);
}

std::string scalar_text(const nlohmann::json& value) {
  if (value.is_number()) return base::json::json_value_to_text(value);
  if (value.is_string()) return value.get<std::string>();
  return {};
}

std::optional<base::Decimal> value_decimal(const nlohmann::json& value) {
  try {
    // Goes through the JSON text, so numbers and strings are parsed by the same decimal rules.
    if (value.is_number()) return base::parse_decimal_input(base::json::json_value_to_text(value));
    if (value.is_string()) return base::parse_decimal_input(value.get_ref<const std::string&>());
  } catch (const base::Failure&) {
  }
  return std::nullopt;
}

// Numbers are truncated and clamped to the signed 64-bit range. Strings are read up to the first
// non-digit, so "2.0" gives 2, and are not trimmed, so " 5" gives nothing; a string out of range
// gives nothing instead of being clamped.
std::optional<std::int64_t> value_integer(const nlohmann::json& value) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  if (value.is_number_unsigned()) {
    const std::uint64_t number = value.get<std::uint64_t>();
    return number > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) {
    const double number = std::trunc(value.get<double>());
    // As a double this literal is 2^63, the first value too large for int64, so the comparison
    // must include equality.
    if (number >= 9223372036854775807.0) return kMax;
    if (number <= -9223372036854775808.0) return kMin;
    return static_cast<std::int64_t>(number);
  }
  if (!value.is_string()) return std::nullopt;
  std::string_view text = value.get_ref<const std::string&>();
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Accumulated as a negative number, so the smallest value fits too.
  std::int64_t result = 0;
  std::size_t digits = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    // With result at -922337203685477580 a digit 8 reaches the minimum exactly, while a 9 is
    // refused.
    if (result < (kMin + digit) / 10) return std::nullopt;
    result = result * 10 - digit;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (negative) return result;
  // The minimum has no positive counterpart, so negating it would overflow.
  if (result == kMin) return std::nullopt;
  return -result;
}

bool is_set(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
      return false;
    case nlohmann::json::value_t::boolean:
      return value.get<bool>();
    case nlohmann::json::value_t::number_integer:
      return value.get<std::int64_t>() != 0;
    case nlohmann::json::value_t::number_unsigned:
      return value.get<std::uint64_t>() != 0;
    case nlohmann::json::value_t::number_float:
      return value.get<double>() != 0.0;
    case nlohmann::json::value_t::string:
      // Looks at length alone: "0" and "false" count as set. Arrays and objects count as set even
      // when empty.
      return !value.get_ref<const std::string&>().empty();
    default:
      return true;
  }
}

// A found member lives inside the given value, so the reference must not outlive it; a temporary
// argument would leave it dangling.
const nlohmann::json& member(const nlohmann::json& value, std::string_view key) {
  static const nlohmann::json kNull;
  if (!value.is_object()) return kNull;
  const auto found = value.find(key);
  return found == value.end() ? kNull : *found;
}

const nlohmann::json& list_member(const nlohmann::json& value, std::string_view key) {
  static const nlohmann::json kEmpty = nlohmann::json::array();
  const nlohmann::json& found = member(value, key);
  return found.is_array() ? found : kEmpty;
}

std::string text_member(const nlohmann::json& value, std::string_view key) {
  return value_text(member(value, key));
}

std::uint32_t fit_u32(std::uint64_t id, std::string_view context, std::string_view key) {
  if (id > std::numeric_limits<std::uint32_t>::max())
    base::fail("{}: {} {} does not fit in 32 bits", context, key, id);
  return static_cast<std::uint32_t>(id);
}

std::optional<std::uint32_t> fit_u32(std::optional<std::uint64_t> id, std::string_view context,
                                     std::string_view key) {
  if (!id) return std::nullopt;
  // Dereferencing gives a plain 64-bit id, which selects the overload above and not this one
  // again.
  return fit_u32(*id, context, key);
}

}  // namespace corvano::fedapi
