/*
 * Formats doubles, escapes strings and writes JSON token by token onto the string out_. A caller
 * opens a container, gives values (in an object each after its key) and closes it. The methods
 * that write a key or a value first go through before_value(), which alone decides on commas and
 * line breaks. It relies on two pieces of shared state: has_entries_, a stack with one flag per
 * open container, and after_key_, set between a key and its value. value() walks a whole nlohmann
 * value through these same methods.
 */
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "corvano/base/json_text.hpp"

namespace corvano::base::json {

namespace {

// The shortest round-trip digits of a finite, non-zero |x|: x = 0.d1d2... *
// 10^point, that is `point` digits stand before the decimal point.
struct Digits {
  std::string digits;
  int point = 0;
};

// Reads the digits back out of the scientific form: 1234.5 prints as "1.2345e+03", which gives
// digits "12345" and point 4. An infinity or NaN has no such form, so callers must pass a finite
// x.
Digits shortest_digits(double x) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  Digits out;
  for (char c : text.substr(0, e)) {
    if (c != '.') out.digits.push_back(c);
  }
  int exponent = 0;
  std::string_view exp = text.substr(e + 1);
  // to_chars writes a sign in front of the exponent even when it is positive, so the first
  // character is never a digit.
  const bool negative = exp[0] == '-';
  exp.remove_prefix(1);
  for (char c : exp) exponent = exponent * 10 + (c - '0');
  // Scientific form has one digit before the point and Digits has none, hence the 1: 0.05 is
  // "5e-02", so point is -1.
  out.point = (negative ? -exponent : exponent) + 1;
  return out;
}

// Plain digits with the point at `point`; ".0" on whole values when asked.
std::string plain(const Digits& d, bool point_zero) {
  std::string out;
  const int n = static_cast<int>(d.digits.size());
  if (d.point <= 0) {
    // Digits "5" with point -1 give "0.05"; with point 0 no zero is inserted and the result is
    // "0.5".
    out = "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
  } else if (d.point >= n) {
    out = d.digits + std::string(static_cast<std::size_t>(d.point - n), '0');
    if (point_zero) out += ".0";
  } else {
    out = d.digits.substr(0, static_cast<std::size_t>(d.point)) + "." +
          d.digits.substr(static_cast<std::size_t>(d.point));
  }
  return out;
}

// Digits "15" with point -6 give "1.5e-7": the exponent is one below point and is not padded to
// two digits.
std::string with_exponent(const Digits& d, bool plus_sign) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  const int exponent = d.point - 1;
  out += 'e';
  if (exponent < 0) {
    out += '-';
  } else if (plus_sign) {
    out += '+';
  }
  out += std::to_string(std::abs(exponent));
  return out;
}

}  // namespace

std::string format_json_float(double x) {
  if (x == 0) return std::signbit(x) ? "-0.0" : "0.0";
  const Digits d = shortest_digits(x);
  std::string out = std::signbit(x) ? "-" : "";
  // Point -4 to 16 is written plainly: 1e-5 becomes "0.00001" and 1e15 "1000000000000000.0", while
  // 1e16 has point 17 and becomes "1e16".
  out += d.point > -5 && d.point <= 16 ? plain(d, true) : with_exponent(d, false);
  return out;
}

std::string format_float_description(double x) {
  if (x == 0) return std::signbit(x) ? "-0.0" : "0.0";
  const Digits d = shortest_digits(x);
  std::string out = std::signbit(x) ? "-" : "";
  const int exponent = d.point - 1;
  // The same range as in format_json_float(), counted one lower; the two differ just in the plus
  // sign, here "1e+16".
  if (exponent >= -5 && exponent <= 15) {
    out += plain(d, true);
  } else {
    out += with_exponent(d, true);
  }
  return out;
}

// Never uses an exponent, so 1e21 comes out as 1 and 21 zeros, and the largest doubles take over
// 300 characters.
std::string format_float_plain(double x) {
  if (x == 0) return std::signbit(x) ? "-0" : "0";
  const Digits d = shortest_digits(x);
  return (std::signbit(x) ? "-" : "") + plain(d, false);
}

void append_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Texts are written by the million when states are stored and compared,
  // and answers hold thousands: the runs that need no escape are found many
  // bytes at a time and copied whole; bytes beyond ASCII need none either.
  std::size_t run = 0;
  // Everything before run is already in out; bytes from run to pos are still to be copied. For a"b
  // the stop at 1 copies a, run becomes 2, and the last append adds b.
  std::size_t pos = 0;
  out.push_back('"');
  while ((pos = plain_ascii_end(text, pos)) < text.size()) {
    const auto c = static_cast<unsigned char>(text[pos]);
    // Only pos moves, so the byte stays in the pending run. Malformed UTF-8 therefore passes
    // through unchanged.
    if (c >= 0x80) {
      ++pos;
      continue;
    }
    out.append(text.data() + run, pos - run);
    run = ++pos;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    }
  }
  out.append(text.data() + run, text.size() - run);
  out.push_back('"');
}

void TextWriter::newline(std::size_t depth) {
  out_.push_back('\n');
  out_.append(depth * static_cast<std::size_t>(indent_), ' ');
}

// A value right behind its key takes neither comma nor line break, since the key already had them.
// At the top level no container is open and nothing is written.
void TextWriter::before_value() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (has_entries_.empty()) return;
  if (has_entries_.back()) out_.push_back(',');
  has_entries_.back() = true;
  if (indent_ > 0) newline(has_entries_.size());
}

void TextWriter::begin_object() {
  before_value();
  // The parent's comma must be settled before the new flag is pushed, or before_value() would mark
  // the new container instead.
  out_.push_back('{');
  has_entries_.push_back(false);
}

void TextWriter::begin_array() {
  before_value();
  out_.push_back('[');
  has_entries_.push_back(false);
}

void TextWriter::end_object() {
  // Needs a matching begin_object(), as back() on an empty stack is undefined. Popping before
  // newline() puts the brace at the parent's depth; an empty object stays "{}" even when
  // indenting.
  const bool entries = has_entries_.back();
  has_entries_.pop_back();
  if (entries && indent_ > 0) newline(has_entries_.size());
  out_.push_back('}');
}

void TextWriter::end_array() {
  const bool entries = has_entries_.back();
  has_entries_.pop_back();
  if (entries && indent_ > 0) newline(has_entries_.size());
  out_.push_back(']');
}

void TextWriter::key(std::string_view key) {
  before_value();
  append_json_string(out_, key);
  out_ += indent_ > 0 ? ": " : ":";
  after_key_ = true;
}

// The text must already carry its quotes and escapes, as it is copied unchanged.
void TextWriter::quoted_key(std::string_view quoted) {
  before_value();
  out_.append(quoted);
  out_ += indent_ > 0 ? ": " : ":";
  after_key_ = true;
}

void TextWriter::null() {
  before_value();
  out_ += "null";
}

void TextWriter::boolean(bool b) {
  before_value();
  out_ += b ? "true" : "false";
}

void TextWriter::u64(std::uint64_t n) {
  before_value();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out_.append(digits, static_cast<std::size_t>(end - digits));
}

void TextWriter::i64(std::int64_t n) {
  before_value();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out_.append(digits, static_cast<std::size_t>(end - digits));
}

void TextWriter::f64(double x) {
  before_value();
  // JSON has no notation for NaN or the infinities.
  out_ += std::isfinite(x) ? format_json_float(x) : "null";
}

void TextWriter::string(std::string_view s) {
  before_value();
  append_json_string(out_, s);
}

// The text must be one complete JSON value; it is not checked, and its own line breaks are not
// indented to the current depth.
void TextWriter::raw(std::string_view json_text) {
  before_value();
  out_.append(json_text);
}

void TextWriter::value(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::boolean:
      boolean(v.get<bool>());
      break;
    case nlohmann::json::value_t::number_integer:
      i64(v.get<std::int64_t>());
      break;
    case nlohmann::json::value_t::number_unsigned:
      u64(v.get<std::uint64_t>());
      break;
    case nlohmann::json::value_t::number_float:
      f64(v.get<double>());
      break;
    case nlohmann::json::value_t::string:
      string(v.get_ref<const std::string&>());
      break;
    case nlohmann::json::value_t::array:
      begin_array();
      for (const auto& item : v) value(item);
      end_array();
      break;
    case nlohmann::json::value_t::object:
      begin_object();
      for (const auto& [k, item] : v.items()) {
        key(k);
        value(item);
      }
      end_object();
      break;
    // JSON text has no binary type, so the bytes become an array of numbers from 0 to 255.
    case nlohmann::json::value_t::binary:
      begin_array();
      for (auto byte : v.get_binary()) u64(byte);
      end_array();
      break;
    default:
      null();
  }
}

}  // namespace corvano::base::json
