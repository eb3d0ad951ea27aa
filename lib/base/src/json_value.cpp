/*
 * Connects nlohmann values to the text reader and writer, and compares two values by a stricter
 * rule than the library's own equality. The comparison first sorts numbers into forms and then
 * descends through arrays and objects.
 */
#include "corvano/base/json_value.hpp"

#include "corvano/base/json_text.hpp"

namespace corvano::base::json {

nlohmann::json parse_json_value(std::string_view text) {
  TextReader reader(text);
  nlohmann::json value = reader.read_value();
  // The value is handed out only once finish() has returned normally.
  reader.finish();
  return value;
}

std::string json_value_to_text(const nlohmann::json& value) {
  std::string out;
  TextWriter(out).value(value);
  return out;
}

std::string json_value_to_indented_text(const nlohmann::json& value) {
  std::string out;
  out.reserve(128);
  TextWriter(out, 2).value(value);
  return out;
}

namespace {

enum class NumberForm { None, Unsigned, Negative, Float };

NumberForm number_form(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::number_unsigned:
      return NumberForm::Unsigned;
    case nlohmann::json::value_t::number_integer:
      // The library may hold 5 as signed or unsigned depending on how it was made; both count as
      // Unsigned here and so can be equal.
      return v.get<std::int64_t>() < 0 ? NumberForm::Negative : NumberForm::Unsigned;
    case nlohmann::json::value_t::number_float:
      return NumberForm::Float;
    default:
      return NumberForm::None;
  }
}

}  // namespace

bool raw_json_equal(const nlohmann::json& a, const nlohmann::json& b) {
  const NumberForm fa = number_form(a);
  const NumberForm fb = number_form(b);
  if (fa != NumberForm::None || fb != NumberForm::None) {
    // Makes 1 and 1.0 unequal, which the library's == would accept, and settles a number against a
    // non-number.
    if (fa != fb) return false;
    switch (fa) {
      case NumberForm::Unsigned:
        return a.get<std::uint64_t>() == b.get<std::uint64_t>();
      case NumberForm::Negative:
        return a.get<std::int64_t>() == b.get<std::int64_t>();
      default:
        // Plain double comparison: 0.0 equals -0.0, and a NaN equals nothing, itself included.
        return a.get<double>() == b.get<double>();
    }
  }
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!raw_json_equal(a[i], b[i])) return false;
    }
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    auto ia = a.begin();
    auto ib = b.begin();
    // The library keeps object keys sorted, so equal objects line up pair by pair, whatever their
    // insertion order. The size check keeps ib from running past its end.
    for (; ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key() || !raw_json_equal(ia.value(), ib.value())) return false;
    }
    return true;
  }
  return a == b;
}

}  // namespace corvano::base::json
