/*
 * Words the failures of JSON reading and throws them as ReadError. A form that meets content it
 * cannot take renders it with describe, or passes its own words, and hands it over together with
 * what it wanted; the fail function fills both into one message. The two helpers at the end word
 * element counts for the length errors. No fail function returns, so code after a failed check
 * runs only when the check has passed.
 */
#include "corvano/base/json_errors.hpp"

#include "corvano/base/json_text.hpp"
#include "corvano/base/utf8.hpp"

namespace corvano::base::json {

std::string describe(const Content& found) {
  switch (found.kind()) {
    case Content::Kind::Null:
      return "null";
    case Content::Kind::Bool:
      return found.as_bool() ? "boolean `true`" : "boolean `false`";
    case Content::Kind::U64:
      return fill("integer `{}`", found.as_u64());
    case Content::Kind::I64:
      return fill("integer `{}`", found.as_i64());
    case Content::Kind::F64:
      return fill("floating point `{}`", format_float_description(found.as_f64()));
    case Content::Kind::Text:
      return "string " + debug_quote(found.as_text());
    case Content::Kind::List:
      return "sequence";
    case Content::Kind::Object:
      return "map";
  }
  // Serves a kind that no case above names, so the function still returns a text.
  return "null";
}

void fail_invalid_type(std::string_view found, std::string_view expected) {
  throw ReadError(fill("invalid type: {}, expected {}", found, expected));
}

void fail_invalid_value(std::string_view found, std::string_view expected) {
  throw ReadError(fill("invalid value: {}, expected {}", found, expected));
}

void fail_invalid_length(std::size_t length, std::string_view expected) {
  throw ReadError(fill("invalid length {}, expected {}", length, expected));
}

void fail_missing_field(std::string_view key) {
  throw ReadError(fill("missing field `{}`", key));
}

void fail_duplicate_field(std::string_view key) {
  throw ReadError(fill("duplicate field `{}`", key));
}

// The wording follows the number of names. With A, B and C the message ends in "expected one of
// `A`, `B`, `C`", with two names in "expected `A` or `B`".
void fail_unknown_variant(std::string_view name, const std::vector<std::string>& expected) {
  if (expected.empty()) {
    throw ReadError(fill("unknown variant `{}`, there are no variants", name));
  }
  std::string list;
  if (expected.size() == 1) {
    list = fill("`{}`", expected[0]);
  } else if (expected.size() == 2) {
    list = fill("`{}` or `{}`", expected[0], expected[1]);
  } else {
    list = "one of ";
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (i > 0) list += ", ";
      list += fill("`{}`", expected[i]);
    }
  }
  throw ReadError(fill("unknown variant `{}`, expected {}", name, list));
}

// Only a count of 1 takes the singular, so 0 gives "0 elements".
std::string with_elements(std::string_view shape, std::size_t count) {
  return count == 1 ? fill("{} with 1 element", shape) : fill("{} with {} elements", shape, count);
}

std::string elements_in_sequence(std::size_t count) {
  return count == 1 ? std::string("1 element in sequence") : fill("{} elements in sequence", count);
}

}  // namespace corvano::base::json
