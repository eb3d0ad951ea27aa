#pragma once
// JSON text: the streaming reader (positions, syntax texts, nesting limit)
// and the writer (compact or indented), with the number and string forms both
// use.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_content.hpp"

namespace corvano::base::json {

// A reading error that has no position yet. The text reader around it adds
// " at line L column C" where it stands when the error comes back; read from a
// value, it reaches the caller as it is.
class ReadError : public Failure {
 public:
  using Failure::Failure;
};

// Text that arrives in pieces: each call gives the next piece, an empty one
// at the end. A piece stays valid until the next call.
class TextPieces {
 public:
  virtual ~TextPieces() = default;
  virtual std::string_view next() = 0;
};

// Reads JSON text as a stream. Positions: line counted from 1, column as the
// bytes of that line read so far. At most 127 arrays and objects are open at
// once; the 128th fails with "recursion limit exceeded".
class TextReader {
 public:
  explicit TextReader(std::string_view text) : text_(text) {}
  // Reads text given piece by piece, holding only what it is reading (a
  // number whole, a string's bytes as they are kept). Same values, errors
  // and positions as over the whole text; a reader over pieces is never
  // rewound (no `mark`, `rewind` or `offset`).
  explicit TextReader(TextPieces& pieces) : pieces_(&pieces) {}

  // Strings (keys and values) longer than `limit` bytes keep only their
  // first limit + 1: still longer than the limit, so a caller that refuses
  // long texts refuses them, but such a text is never held whole. Their
  // syntax is read to the end; the bytes not kept are not checked as UTF-8,
  // so this is for text already known to be UTF-8.
  void set_text_limit(std::size_t limit) { text_limit_ = limit; }
  static constexpr std::size_t kNoTextLimit = static_cast<std::size_t>(-1);

  // Skips blanks (space, tab, line feed, carriage return); the next byte, or
  // -1 at the end.
  int peek_ws();
  int peek() {
    if (pos_ < text_.size() || more()) return static_cast<unsigned char>(text_[pos_]);
    return -1;
  }
  void eat() { ++pos_; }
  std::size_t offset() const { return pos_; }

  // A place in the text to read again from, with the nesting there.
  struct Mark {
    std::size_t pos = 0;
    int remaining_depth = 0;
  };
  Mark mark() const { return Mark{pos_, remaining_depth_}; }
  void rewind(Mark mark) {
    pos_ = mark.pos;
    remaining_depth_ = mark.remaining_depth;
  }

  // Tagged values first try the quick road: the variant's fields straight
  // from the text, lists and maps element by element. While they do, an error
  // only means "not taken there": the value is read again from its mark by the
  // exact road, which buffers the entries first and so keeps every error text
  // and position. `exact_only` keeps a reader on the exact road.
  bool quick() const { return quick_; }
  void set_quick(bool on) { quick_ = on; }
  bool exact_only() const { return exact_only_; }
  void set_exact_only(bool on) { exact_only_ = on; }

  // Errors placed at the next byte (syntax) or at the last byte read.
  [[noreturn]] void fail_at_peek(std::string_view message) const;
  [[noreturn]] void fail_here(std::string_view message) const;
  // Rethrows an unplaced error with the position where the reader stands.
  [[noreturn]] void place(const ReadError& error) const;
  std::string position_text(bool at_peek) const;

  // Arrays and objects, walked as the record readers need them.
  void enter();  // at "[" or "{": checks the nesting limit and eats it
  void leave() { ++remaining_depth_; }
  // The next key of an object; false at "}" (left unread).
  bool next_key(bool& first, std::string& key);
  // The same with the key as a view: into the text itself when it is plain
  // ASCII without escapes and the reader is not over pieces, else into
  // `scratch`. The view holds until the reader moves on (a further read).
  bool next_key_view(bool& first, std::string_view& key, std::string& scratch);
  void colon();
  // Whether an array has a further element; false at "]" (left unread).
  bool next_element(bool& first);
  void end_object();
  void end_array();
  // After a failed walk: eats the closing bracket when it is next, else
  // leaves the text as it is; never fails.
  void try_end_object();
  void try_end_array();
  // Walks the object or array that stands next (at its bracket): `walk`
  // reads its entries; an unplaced error from it gets the position after the
  // closing bracket when that is next.
  template <class Walk>
  void walk(bool object, Walk&& walk) {
    enter();
    try {
      walk();
    } catch (const ReadError& error) {
      object ? try_end_object() : try_end_array();
      place(error);
    }
    leave();
    object ? end_object() : end_array();
  }

  // At a quotation mark: reads the string, escapes resolved.
  std::string read_string();
  // The same into `out`, which keeps its room.
  void read_string_into(std::string& out);
  // At a digit: a whole number of at most 19 digits that nothing of a number
  // follows (no further digit, point or exponent), read as `read_content`
  // reads it, its unsigned value. False, and nothing read, for every other
  // number (those go by `read_content`, which words their errors).
  bool read_plain_u64(std::uint64_t& out);
  // Looks ahead, without moving, through the object that stands next (at
  // its "{") for its members whose key is written byte for byte as `key`:
  // whether there is one, where the value of the first stands, and whether
  // another follows. The members are passed over as their brackets and
  // quotation marks shape them, unchecked: whoever uses the answer reads the
  // members again with every check. None when the reader cannot tell so:
  // over pieces, a key with an escape (it may stand for `key`), a text that
  // ends inside the object or is not shaped as one.
  struct Lookahead {
    bool found = false;
    std::size_t value = 0;
    bool again = false;
  };
  std::optional<Lookahead> look_for_member(std::string_view key) const;
  // At a quotation mark: a string of plain ASCII without escapes, as a view
  // into the text, the reader moved past it. False, and nothing read, for
  // any other string (and over pieces).
  bool read_plain_string_view(std::string_view& out);
  // One value of any kind.
  Content read_content();
  nlohmann::json read_value();
  void skip_value();
  // Refuses the value that stands next: reads it when it is a scalar (to name
  // it) and throws "invalid type: F, expected E" at the reader's position; an
  // array or object is named from its bracket, unread.
  [[noreturn]] void refuse(std::string_view expected);
  // Only blanks may follow: else "trailing characters".
  void finish();

 private:
  template <class Builder>
  typename Builder::Value parse_any(Builder& builder);
  // Before an object's next key: false at "}" (left unread); else the
  // reader stands after the key's opening quotation mark.
  bool open_key(bool& first);
  void parse_ident(std::string_view rest);
  Content parse_number();
  void parse_string_into(std::string& out);
  std::uint16_t hex_escape();
  // Over pieces: drops what is read (but from `keep_from_` on) and appends
  // the next piece; false at the end.
  bool more();

  std::string_view text_;
  std::size_t pos_ = 0;
  TextPieces* pieces_ = nullptr;
  std::string window_;  // over pieces: the unread text, `text_` views it
  std::size_t keep_from_ = kNoTextLimit;
  std::size_t dropped_lines_ = 0;   // line feeds in the text dropped so far
  std::size_t dropped_column_ = 0;  // bytes dropped since the last of them
  std::size_t text_limit_ = kNoTextLimit;
  int remaining_depth_ = 128;
  bool quick_ = false;
  bool exact_only_ = false;
};

// Writes JSON text: compact (indent 0) or with `indent` spaces per level, a
// line break before each entry, and ": " after keys.
class TextWriter {
 public:
  explicit TextWriter(std::string& out, int indent = 0) : out_(out), indent_(indent) {}

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view key);
  // A key given as its JSON string, quotation marks and escapes included.
  void quoted_key(std::string_view quoted);
  void null();
  void boolean(bool b);
  void u64(std::uint64_t n);
  void i64(std::int64_t n);
  // Shortest round-trip form; not finite: null.
  void f64(double x);
  void string(std::string_view s);
  // A whole JSON value, objects in its key order.
  void value(const nlohmann::json& v);
  // A value given as its JSON text, written as it stands.
  void raw(std::string_view json_text);

 private:
  void before_value();
  void newline(std::size_t depth);

  std::string& out_;
  int indent_;
  std::vector<bool> has_entries_;
  bool after_key_ = false;
};

// Where a run of ASCII other than quotation mark, backslash and control
// characters that starts at `from` ends: the first byte that is one of
// those or lies beyond ASCII, or the text's end. Sixteen or eight bytes at a
// time while none of them ends the run.
std::size_t plain_ascii_end(std::string_view text, std::size_t from);

// Whether the whole text is such a run (`plain_ascii_end(text, 0)` is its
// size): a text shorter than sixteen bytes, as names are, is read in at
// most two words, with no loop.
bool is_plain_ascii(std::string_view text);

// A JSON string: quotation mark and backslash escaped, \b \f \n \r \t, other
// bytes below 0x20 as \u00xx, everything else as it is.
void append_json_string(std::string& out, std::string_view text);

// The shortest round-trip digits of a finite double in the writer's form:
// 10.0, 0.001, 1e16, 1.5e-7.
std::string format_json_float(double x);
// The form in reader messages: plain from 1e-5 to below 1e16 ("2.0", "0.5"),
// else with an exponent and its sign ("1e+16", "1.5e-7").
std::string format_float_description(double x);
// Plain decimal digits, never an exponent, no ".0" on whole values ("0.1",
// "1000000000000000000000"); for reading a decimal from a float.
std::string format_float_plain(double x);

}  // namespace corvano::base::json
