/*
 * Reads JSON text in one forward pass, from a text held whole or from pieces joined in a sliding
 * window, and throws Failure with a line and column when the text is malformed. parse_any peeks at
 * the next byte that is not blank, picks the kind of value and hands the results to a builder, so
 * one grammar yields Content, an nlohmann value or nothing. The pull methods walk the same objects
 * and arrays step by step for a caller who knows the shape. They share the cursor pos_ into text_;
 * more() may move both, so offsets and views from before it no longer hold. Fast paths take plain
 * ASCII and short integers directly and leave the rest to the full parser.
 */
#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "corvano/base/json_errors.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/utf8.hpp"

namespace corvano::base::json {

namespace {

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

// Gives -1 for a byte that is no hex digit; hex_escape relies on that sign to refuse the escape.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether a float literal that does not fit a double lies above its range
// (rather than below it).
bool above_range(std::string_view literal) {
  std::size_t e = literal.find_first_of("eE");
  std::string_view mantissa = literal.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = literal.substr(e + 1);
    bool negative = !digits.empty() && digits[0] == '-';
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
    // Capped at each step, so that an exponent of any length cannot overflow the sum.
    for (char c : digits) exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  if (!mantissa.empty() && mantissa[0] == '-') mantissa.remove_prefix(1);
  std::size_t point = mantissa.find('.');
  std::string_view whole = mantissa.substr(0, point);
  std::size_t first = whole.find_first_not_of('0');
  long long magnitude = 0;
  if (first != std::string_view::npos) {
    magnitude = static_cast<long long>(whole.size() - first);
  } else if (point != std::string_view::npos) {
    std::string_view fraction = mantissa.substr(point + 1);
    std::size_t nonzero = fraction.find_first_not_of('0');
    if (nonzero == std::string_view::npos) return false;
    magnitude = -static_cast<long long>(nonzero);
  }
  return magnitude + exponent > 0;
}

// Keeps the members of an object as a list in text order, so a repeated key stays in it twice.
struct ContentBuilder {
  using Value = Content;
  using List = Content::List;
  using Object = Content::Object;
  Value null() { return {}; }
  Value boolean(bool b) { return Content::boolean(b); }
  Value number(Content&& n) { return std::move(n); }
  Value text(std::string&& s) { return Content::text(std::move(s)); }
  void push(List& list, Value&& v) { list.push_back(std::move(v)); }
  void put(Object& object, std::string&& key, Value&& v) {
    object.push_back(ContentEntry{std::move(key), std::move(v)});
  }
  Value list(List&& list) { return Content::list(std::move(list)); }
  Value object(Object&& object) { return Content::object(std::move(object)); }
};

// Builds nlohmann values. The builders share one set of names, which parse_any calls without a
// common base class.
struct ValueBuilder {
  using Value = nlohmann::json;
  using List = nlohmann::json::array_t;
  using Object = nlohmann::json::object_t;
  Value null() { return nullptr; }
  Value boolean(bool b) { return b; }
  Value number(Content&& n) {
    // The kind is kept, so that a large integer does not lose digits by passing through a double.
    switch (n.kind()) {
      case Content::Kind::U64:
        return n.as_u64();
      case Content::Kind::I64:
        return n.as_i64();
      default:
        return n.as_f64();
    }
  }
  Value text(std::string&& s) { return std::move(s); }
  void push(List& list, Value&& v) { list.push_back(std::move(v)); }
  void put(Object& object, std::string&& key, Value&& v) {
    // The last of repeated keys wins: {"a":1,"a":2} gives a the value 2.
    object.insert_or_assign(std::move(key), std::move(v));
  }
  // Parentheses, not braces: braces could choose the initializer-list constructor and wrap the
  // array in another one.
  Value list(List&& list) { return Value(std::move(list)); }
  Value object(Object&& object) { return Value(std::move(object)); }
};

// Drops what it is given. The text is still parsed in full, so a skipped value that is malformed
// fails as a read one does.
struct SkipBuilder {
  struct Value {};
  using List = int;
  using Object = int;
  Value null() { return {}; }
  Value boolean(bool) { return {}; }
  Value number(Content&&) { return {}; }
  Value text(std::string&&) { return {}; }
  void push(List&, Value&&) {}
  void put(Object&, std::string&&, Value&&) {}
  Value list(List&&) { return {}; }
  Value object(Object&&) { return {}; }
};

}  // namespace

namespace {

constexpr std::uint64_t kOnesOfBytes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighsOfBytes = 0x8080808080808080ULL;

// The bytes of the word that end a plain run, marked by their high bits.
// A borrow of the subtractions only marks bytes above a byte that ends the
// run: without one no mark is made, and the lowest mark is the first such
// byte (the lowest in memory where words load little-endian).
std::uint64_t run_ends_in(std::uint64_t word) {
  // The xor turns a byte equal to the quotation mark into zero. Subtracting one from zero sets the
  // high bit, and the and with the complement drops bytes whose high bit was set before. For 'a'
  // the xor gives 0x43, then 0x42 & 0xBC is 0: no mark. Subtracting 0x20 marks control characters
  // (0x1F becomes 0xFF), and the word itself marks bytes from 0x80 up.
  const std::uint64_t quote = word ^ (kOnesOfBytes * '"');
  const std::uint64_t backslash = word ^ (kOnesOfBytes * '\\');
  return (((quote - kOnesOfBytes) & ~quote) | ((backslash - kOnesOfBytes) & ~backslash) |
          (word - kOnesOfBytes * 0x20) | word) &
         kHighsOfBytes;
}

// Asks only whether there is a mark, not where, so the answer does not depend on byte order.
bool word_ends_run(std::uint64_t word) {
  return run_ends_in(word) != 0;
}

// Copies through memcpy, so the address needs no alignment. The caller must make sure that
// sizeof(Whole) bytes can be read there.
template <class Whole>
Whole load_bytes(const char* at) {
  Whole whole = 0;
  std::memcpy(&whole, at, sizeof whole);
  return whole;
}

}  // namespace

// Plain means that the text could stand between quotation marks as it is: no quotation mark,
// backslash, control character below 0x20 or byte from 0x80 up. Empty text is plain. The middle
// sizes avoid a loop by loading two overlapping ends: ten bytes are covered by bytes 0 to 7 and 2
// to 9.
bool is_plain_ascii(std::string_view text) {
  const char* at = text.data();
  const std::size_t size = text.size();
  if (size >= 16) return plain_ascii_end(text, 0) == size;
  if (size >= 8) {
    // The first eight bytes and the last eight (they may overlap): a byte
    // that ends the run shows in one of them.
    return !word_ends_run(load_bytes<std::uint64_t>(at)) &&
           !word_ends_run(load_bytes<std::uint64_t>(at + size - 8));
  }
  if (size >= 4) {
    // The first four bytes and the last four (they may overlap) as one word.
    const std::uint64_t word =
        load_bytes<std::uint32_t>(at) |
        (static_cast<std::uint64_t>(load_bytes<std::uint32_t>(at + size - 4)) << 32);
    return !word_ends_run(word);
  }
  return plain_ascii_end(text, 0) == size;
}

// Returns the index of the first byte from `from` on that is not plain, or the size when there is
// none. `from` must not exceed the size, because the loops compute text.size() - run without a
// sign and would wrap.
std::size_t plain_ascii_end(std::string_view text, std::size_t from) {
  std::size_t run = from;
#if defined(__SSE2__)
  // Sixteen bytes at a time. Compared as signed bytes, those beyond ASCII
  // are negative: below the space, as the control characters are.
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  while (text.size() - run >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + run));
    const __m128i stops =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                     _mm_cmplt_epi8(bytes, space));
    // Bit i of the mask stands for byte i, so the trailing zeros count the plain bytes before the
    // stop: a mask of binary 1000 gives run + 3.
    if (const int mask = _mm_movemask_epi8(stops); mask != 0) {
      return run + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
    run += 16;
  }
#endif
  while (text.size() - run >= 8) {
    if (const std::uint64_t stops = run_ends_in(load_bytes<std::uint64_t>(text.data() + run));
        stops != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        // The mark of byte k is bit 8k + 7, so dividing the trailing zeros by eight gives k: bit
        // 23 is byte 2.
        return run + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
      }
      // With other byte orders the lowest mark need not be the first byte in memory. run still
      // stands at the start of this word, and the loop below finds the place byte by byte.
      break;
    }
    run += 8;
  }
  while (run < text.size()) {
    const auto c = static_cast<unsigned char>(text[run]);
    if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
    ++run;
  }
  return run;
}

// Leaves the byte it returns unread. It goes out as an unsigned value, so byte 0xFF is 255 and
// cannot be taken for -1, the end of the text.
int TextReader::peek_ws() {
  do {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
        return static_cast<unsigned char>(c);
      }
      ++pos_;
    }
  } while (more());
  return -1;
}

// Drops the bytes already read from the window and appends pieces until there is a byte at pos_.
// False means that the text has ended; pos_ may have moved in that case too.
bool TextReader::more() {
  if (pieces_ == nullptr) return false;
  // A number being read holds its bytes through keep_from_; otherwise that is kNoTextLimit and all
  // up to pos_ goes.
  const std::size_t drop = std::min(pos_, keep_from_);
  const std::string_view dropped = std::string_view(window_).substr(0, drop);
  const std::size_t last_feed = dropped.rfind('\n');
  if (last_feed == std::string_view::npos) {
    // The dropped bytes are counted first, since position_text can no longer see them. Dropping
    // "ab\ncd" adds one line and leaves a column of 5 - 2 - 1 = 2; without a line feed the column
    // just grows.
    dropped_column_ += drop;
  } else {
    dropped_lines_ += static_cast<std::size_t>(std::count(dropped.begin(), dropped.end(), '\n'));
    dropped_column_ = drop - last_feed - 1;
  }
  window_.erase(0, drop);
  pos_ -= drop;
  if (keep_from_ != kNoTextLimit) keep_from_ -= drop;
  for (;;) {
    const std::string_view piece = pieces_->next();
    if (piece.empty()) {
      // An empty piece marks the end. Clearing the pointer makes later calls return at once and
      // opens the paths that need the text whole, as the window no longer changes.
      pieces_ = nullptr;
      text_ = window_;
      return false;
    }
    window_.append(piece);
    // Appending may move the window's buffer, so the view is taken anew after each piece.
    text_ = window_;
    if (pos_ < text_.size()) return true;
  }
}

std::string TextReader::position_text(bool at_peek) const {
  const std::size_t end = at_peek ? std::min(text_.size(), pos_ + 1) : pos_;
  const std::string_view read = text_.substr(0, end);
  const std::size_t last_feed = read.rfind('\n');
  const std::size_t line =
      1 + dropped_lines_ + static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
  const std::size_t column =
      last_feed == std::string_view::npos ? dropped_column_ + end : end - last_feed - 1;
  return fill(" at line {} column {}", line, column);
}

void TextReader::fail_at_peek(std::string_view message) const {
  throw Failure(std::string(message) + position_text(true));
}

void TextReader::fail_here(std::string_view message) const {
  throw Failure(std::string(message) + position_text(false));
}

void TextReader::place(const ReadError& error) const {
  throw Failure(error.message() + position_text(false));
}

// The depth is checked before the bracket is eaten, so the error points at the bracket itself. A
// remaining depth of 3 admits two nested levels, and the third fails. This bounds the recursion of
// parse_any.
void TextReader::enter() {
  if (--remaining_depth_ == 0) fail_at_peek("recursion limit exceeded");
  eat();
}

// True means that the key's opening quotation mark has been eaten and its text comes next. False
// leaves the closing brace unread for end_object. `first` must start as true for each object; it
// is what makes a comma required before later members and refused before the first.
bool TextReader::open_key(bool& first) {
  int c = peek_ws();
  if (c == '}') return false;
  if (c == ',' && !first) {
    eat();
    c = peek_ws();
  } else if (c == -1) {
    fail_at_peek("EOF while parsing an object");
  } else if (first) {
    first = false;
  } else {
    fail_at_peek("expected `,` or `}`");
  }
  if (c == '"') {
    eat();
    return true;
  }
  if (c == '}') fail_at_peek("trailing comma");
  if (c == -1) fail_at_peek("EOF while parsing a value");
  fail_at_peek("key must be a string");
}

bool TextReader::next_key(bool& first, std::string& key) {
  if (!open_key(first)) return false;
  // Read into the caller's key, which keeps its room from key to key.
  key.clear();
  parse_string_into(key);
  return true;
}

// The key is a view either into the text or into scratch, so it must be used before scratch
// changes or the text goes away.
bool TextReader::next_key_view(bool& first, std::string_view& key, std::string& scratch) {
  // Compact text: the key's quotation mark next, or after the comma.
  if (pos_ + 1 < text_.size() && text_[pos_] == (first ? '"' : ',') &&
      (first || text_[pos_ + 1] == '"')) {
    pos_ += first ? 1 : 2;
    first = false;
  } else if (!open_key(first)) {
    return false;
  }
  // While pieces remain, a later more() could move the window under the view, so the key is then
  // copied into scratch.
  if (pieces_ == nullptr) {
    // A key of plain ASCII that ends where it is held whole: read as
    // parse_string_into reads it, without the copy.
    const std::size_t end = plain_ascii_end(text_, pos_);
    if (end < text_.size() && text_[end] == '"' && end - pos_ <= text_limit_) {
      key = text_.substr(pos_, end - pos_);
      pos_ = end + 1;
      return true;
    }
  }
  scratch.clear();
  parse_string_into(scratch);
  key = scratch;
  return true;
}

void TextReader::colon() {
  if (pos_ < text_.size() && text_[pos_] == ':') {
    ++pos_;
    return;
  }
  const int c = peek_ws();
  if (c == ':') {
    eat();
    return;
  }
  if (c == -1) fail_at_peek("EOF while parsing an object");
  fail_at_peek("expected `:`");
}

// Peeks without reading the element, so the caller must read one value after each true. For [1,2]
// it returns true at 1, eats the comma and returns true at 2, then returns false with the closing
// bracket unread for end_array.
bool TextReader::next_element(bool& first) {
  int c = peek_ws();
  if (c == ']') return false;
  if (c == ',' && !first) {
    eat();
    c = peek_ws();
  } else if (c == -1) {
    fail_at_peek("EOF while parsing a list");
  } else if (first) {
    first = false;
  } else {
    fail_at_peek("expected `,` or `]`");
  }
  if (c == ']') fail_at_peek("trailing comma");
  if (c == -1) fail_at_peek("EOF while parsing a value");
  return true;
}

void TextReader::end_object() {
  const int c = peek_ws();
  if (c == '}') {
    eat();
    return;
  }
  if (c == ',') fail_at_peek("trailing comma");
  if (c == -1) fail_at_peek("EOF while parsing an object");
  fail_at_peek("trailing characters");
}

// After next_element has returned false the bracket comes next. The other branches answer a caller
// who stops before the elements run out.
void TextReader::end_array() {
  const int c = peek_ws();
  if (c == ']') {
    eat();
    return;
  }
  if (c == ',') {
    eat();
    // The comma is eaten first, to tell a stray comma before the bracket from a further element.
    if (peek_ws() == ']') fail_at_peek("trailing comma");
    fail_at_peek("trailing characters");
  }
  if (c == -1) fail_at_peek("EOF while parsing a list");
  fail_at_peek("trailing characters");
}

// Unlike end_object, reports nothing of its own when something else comes next, and leaves that
// unread.
void TextReader::try_end_object() {
  if (peek_ws() == '}') eat();
}

void TextReader::try_end_array() {
  const int c = peek_ws();
  if (c == ']') {
    eat();
  } else if (c == ',') {
    // The comma is passed over, and the blanks after it, so the cursor rests on what follows.
    eat();
    peek_ws();
  }
}

// The caller has eaten the first letter. The rest is peeked byte by byte, so a word may run across
// pieces.
void TextReader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    const int c = peek();
    if (c == -1) fail_here("EOF while parsing a value");
    // Eaten before the comparison, so that the position in the error includes the byte that did
    // not match.
    eat();
    if (c != static_cast<unsigned char>(expected)) fail_here("expected ident");
  }
}

Content TextReader::parse_number() {
  // Over pieces the literal is kept from its first byte until it is read.
  keep_from_ = pos_;
  // Releases the bytes on each way out, a thrown Failure included; otherwise more() would go on
  // holding the window from this place.
  struct Release {
    std::size_t& keep_from;
    ~Release() { keep_from = kNoTextLimit; }
  } release{keep_from_};
  const bool negative = peek() == '-';
  if (negative) eat();
  const int lead = peek();
  if (lead == -1) fail_here("EOF while parsing a value");
  eat();
  bool is_float = false;
  std::uint64_t significand = 0;
  if (lead == '0') {
    // A zero may not lead further digits: 01 is refused, while 0, 0.5 and 0e1 pass.
    if (is_digit(peek())) fail_at_peek("invalid number");
  } else if (lead >= '1' && lead <= '9') {
    significand = static_cast<std::uint64_t>(lead - '0');
    while (is_digit(peek())) {
      const auto digit = static_cast<std::uint64_t>(peek() - '0');
      // Tests for overflow before multiplying. After 1844674407370955161 a digit 5 still fits, as
      // (UINT64_MAX - 5) / 10 is that same number; a digit 6 does not, and the literal is then
      // read as a double.
      if (!is_float && significand > (UINT64_MAX - digit) / 10) is_float = true;
      if (!is_float) significand = significand * 10 + digit;
      eat();
    }
  } else {
    fail_here("invalid number");
  }
  if (peek() == '.') {
    eat();
    if (!is_digit(peek())) {
      if (peek() == -1) fail_at_peek("EOF while parsing a value");
      fail_at_peek("invalid number");
    }
    while (is_digit(peek())) eat();
    is_float = true;
  }
  if (peek() == 'e' || peek() == 'E') {
    eat();
    if (peek() == '+' || peek() == '-') eat();
    const int first = peek();
    if (first == -1) fail_here("EOF while parsing a value");
    eat();
    if (!is_digit(first)) fail_here("invalid number");
    while (is_digit(peek())) eat();
    is_float = true;
  }
  if (!is_float) {
    if (!negative) return Content::u64(significand);
    // Negated in unsigned arithmetic, which wraps without undefined behaviour. 9223372036854775808
    // becomes the lowest int64 and stays an integer. One more comes out positive, and so is kept
    // as a double. Zero also lands there, which preserves the sign of -0.
    const auto negated = static_cast<std::int64_t>(0 - significand);
    if (negated >= 0) return Content::f64(-static_cast<double>(significand));
    return Content::i64(negated);
  }
  // Taken through keep_from_ and not a saved offset, since more() shifts both ends when it drops
  // bytes.
  const std::string_view literal = text_.substr(keep_from_, pos_ - keep_from_);
  double value = 0;
  const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
  (void)end;
  // from_chars reports both ends of the range with one error and leaves the value alone. Too large
  // fails, while too small becomes a zero with the literal's sign: -1e-400 reads as -0.0.
  if (error == std::errc::result_out_of_range) {
    if (above_range(literal)) fail_here("number out of range");
    value = negative ? -0.0 : 0.0;
  }
  return Content::f64(value);
}

// Reads the four digits after the u of an escape. It gathers all four before indexing, as they may
// lie across pieces.
std::uint16_t TextReader::hex_escape() {
  while (pos_ + 4 > text_.size() && more()) {
  }
  if (pos_ + 4 > text_.size()) {
    // Moved to the end, so that the error names the place where the text stops.
    pos_ = text_.size();
    fail_here("EOF while parsing a string");
  }
  std::uint16_t n = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hex_value(text_[pos_]);
    eat();
    if (digit < 0) fail_here("invalid escape");
    n = static_cast<std::uint16_t>((n << 4) | digit);
  }
  return n;
}

// Appends to `out` and leaves its earlier content alone; the opening quotation mark must already
// be eaten. Runs of ordinary bytes are copied whole, and the loop stops for a quotation mark, an
// escape or the end of a piece.
void TextReader::parse_string_into(std::string& out) {
  const std::size_t begin = out.size();
  // With a text limit, bytes past `most` are read but not kept.
  const std::size_t most = text_limit_ == kNoTextLimit ? kNoTextLimit : begin + text_limit_ + 1;
  bool cut = false;
  // Only bytes taken as they stand can be invalid UTF-8: escapes are written
  // out as valid UTF-8. A string of ASCII needs no check.
  bool beyond_ascii = false;
  for (;;) {
    // The run of bytes taken as they stand: plain ASCII a word at a time,
    // and each byte beyond ASCII on the way.
    std::size_t run = plain_ascii_end(text_, pos_);
    while (run < text_.size() && static_cast<unsigned char>(text_[run]) >= 0x80) {
      beyond_ascii = true;
      run = plain_ascii_end(text_, run + 1);
    }
    const std::size_t room = most - std::min(most, out.size());
    if (run - pos_ > room) cut = true;
    out.append(text_.substr(pos_, std::min(run - pos_, room)));
    pos_ = run;
    if (pos_ >= text_.size()) {
      // The run is already in `out`, so more() may drop it from the window.
      if (more()) continue;
      fail_here("EOF while parsing a string");
    }
    const char c = text_[pos_];
    eat();
    if (c == '"') break;
    if (c != '\\') fail_here("control character (\\u0000-\\u001F) found while parsing a string");
    if (peek() == -1) fail_here("EOF while parsing a string");
    const char escape = text_[pos_];
    eat();
    switch (escape) {
      case '"':
        out.push_back('"');
        break;
      case '\\':
        out.push_back('\\');
        break;
      case '/':
        out.push_back('/');
        break;
      case 'b':
        out.push_back('\b');
        break;
      case 'f':
        out.push_back('\f');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      case 'u': {
        const std::uint16_t n = hex_escape();
        char32_t cp = n;
        if (n >= 0xDC00 && n <= 0xDFFF) fail_here("lone leading surrogate in hex escape");
        if (n >= 0xD800 && n <= 0xDBFF) {
          for (char expected : {'\\', 'u'}) {
            if (peek() == -1) fail_here("EOF while parsing a string");
            if (peek() != expected) fail_here("unexpected end of hex escape");
            eat();
          }
          const std::uint16_t n2 = hex_escape();
          if (n2 < 0xDC00 || n2 > 0xDFFF) fail_here("lone leading surrogate in hex escape");
          // Each half carries ten bits: D83D and DE00 give 0x3D << 10 | 0x200 = 0xF600, and adding
          // 0x10000 makes U+1F600.
          cp = ((static_cast<char32_t>(n - 0xD800) << 10) | (n2 - 0xDC00)) + 0x10000;
        }
        append_utf8(out, cp);
        break;
      }
      default:
        fail_here("invalid escape");
    }
    // An escape adds its bytes without asking for room, so the excess is cut here.
    if (out.size() > most) {
      out.resize(most);
      cut = true;
    }
  }
  // A cut may fall inside a multi-byte character, so a cut string is not checked.
  if (!cut && beyond_ascii && !is_valid_utf8(std::string_view(out).substr(begin))) {
    fail_here("invalid unicode code point");
  }
}

// Eats one byte without looking at it; the caller must have seen the opening quotation mark.
std::string TextReader::read_string() {
  eat();
  std::string out;
  parse_string_into(out);
  return out;
}

void TextReader::read_string_into(std::string& out) {
  eat();
  out.clear();
  parse_string_into(out);
}

// Reads a short run of digits right at the cursor, without passing blanks. On false neither `out`
// nor the cursor has changed, so the caller can fall back to parse_number.
bool TextReader::read_plain_u64(std::uint64_t& out) {
  std::size_t end = pos_;
  std::uint64_t value = 0;
  // Nineteen digits fit, as 9999999999999999999 is below UINT64_MAX. The twentieth is read only to
  // notice it; the value may wrap by then, but it is discarded.
  while (end < text_.size() && end - pos_ < 20 && is_digit(text_[end])) {
    value = value * 10 + static_cast<std::uint64_t>(text_[end] - '0');
    ++end;
  }
  const std::size_t digits = end - pos_;
  // Twenty digits may not fit; a leading zero before a digit is refused by
  // parse_number.
  if (digits == 0 || digits > 19 || (digits > 1 && text_[pos_] == '0')) return false;
  if (end == text_.size()) {
    // Over pieces the number may go on in the next piece.
    if (pieces_ != nullptr) return false;
  } else if (text_[end] == '.' || text_[end] == 'e' || text_[end] == 'E') {
    return false;
  }
  out = value;
  pos_ = end;
  return true;
}

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

// After the opening quotation mark of a string at `at`: the place after its
// closing one, unchecked; kNowhere when the text ends first. `escaped` is
// set when it holds a backslash.
std::size_t unchecked_string_end(std::string_view text, std::size_t at, bool& escaped) {
  for (;;) {
    at = plain_ascii_end(text, at);
    if (at >= text.size()) return kNowhere;
    const char c = text[at];
    if (c == '"') return at + 1;
    if (c == '\\') {
      escaped = true;
      // Keeps `at` within the text after the step over the escaped byte, as plain_ascii_end
      // requires.
      if (at + 2 > text.size()) return kNowhere;
      at += 2;
    } else {
      ++at;  // beyond ASCII, or a control character: passed over
    }
  }
}

// The place after the value that starts at `at` (blanks before it passed
// over), unchecked: strings by their quotation marks, arrays and objects by
// their brackets, anything else up to the next comma, closing bracket or
// blank. kNowhere when the text ends inside the value.
std::size_t unchecked_value_end(std::string_view text, std::size_t at) {
  // Brackets are counted without matching their kinds. For [1,{"a":"]"}],2 the depth goes 1, 2, 1,
  // 0, and the bracket inside the string is passed over with the string.
  std::size_t depth = 0;
  while (at < text.size() && is_blank(text[at])) ++at;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      bool escaped = false;
      at = unchecked_string_end(text, at + 1, escaped);
      if (at == kNowhere) return kNowhere;
      if (depth == 0) return at;
      continue;
    }
    if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      // A closing bracket at depth zero belongs to the enclosing value, so it is not passed over.
      if (depth == 0) return at;
      if (--depth == 0) return at + 1;
    } else if (depth == 0 && (c == ',' || is_blank(c))) {
      return at;
    }
    ++at;
  }
  // A bare value such as 12 may end with the text, but an open bracket may not.
  return depth == 0 ? at : kNowhere;
}

}  // namespace

// Scans ahead in the object at the cursor without moving it. Nothing is returned when the scan
// cannot tell: the text comes in pieces, is no object, breaks off or has an escaped key. An object
// without the key gives a result with `found` unset. In {"a":1,"b":[2]} the key b gives the value
// offset 11, counted from the start of the text. Values are only stepped over, so a result does
// not mean that they are well formed.
std::optional<TextReader::Lookahead> TextReader::look_for_member(std::string_view key) const {
  if (pieces_ != nullptr) return std::nullopt;
  const std::string_view text = text_;
  std::size_t at = pos_;
  while (at < text.size() && is_blank(text[at])) ++at;
  if (at >= text.size() || text[at] != '{') return std::nullopt;
  ++at;
  Lookahead found;
  for (;;) {
    while (at < text.size() && is_blank(text[at])) ++at;
    if (at >= text.size()) return std::nullopt;
    if (text[at] == '}') return found;
    if (text[at] != '"') return std::nullopt;
    bool escaped = false;
    const std::size_t key_end = unchecked_string_end(text, at + 1, escaped);
    // An escaped key might spell the wanted name once decoded, so a comparison of raw bytes could
    // miss it.
    if (key_end == kNowhere || escaped) return std::nullopt;
    const bool named = text.substr(at + 1, key_end - at - 2) == key;
    at = key_end;
    while (at < text.size() && is_blank(text[at])) ++at;
    if (at >= text.size() || text[at] != ':') return std::nullopt;
    ++at;
    while (at < text.size() && is_blank(text[at])) ++at;
    if (named) {
      if (found.found) {
        // A second occurrence settles the answer; `value` keeps the place of the first.
        found.again = true;
        return found;
      }
      found.found = true;
      found.value = at;
    }
    at = unchecked_value_end(text, at);
    if (at == kNowhere) return std::nullopt;
    while (at < text.size() && is_blank(text[at])) ++at;
    if (at < text.size() && text[at] == ',') ++at;
  }
}

// Succeeds for a string that needs no decoding and lies within the limit, and gives a view into
// the text. On false the cursor stays on what it was, for read_string or an error.
bool TextReader::read_plain_string_view(std::string_view& out) {
  if (pieces_ != nullptr || pos_ >= text_.size() || text_[pos_] != '"') return false;
  const std::size_t end = plain_ascii_end(text_, pos_ + 1);
  if (end >= text_.size() || text_[end] != '"' || end - pos_ - 1 > text_limit_) return false;
  out = text_.substr(pos_ + 1, end - pos_ - 1);
  pos_ = end + 1;
  return true;
}

template <class Builder>
typename Builder::Value TextReader::parse_any(Builder& builder) {
  const int c = peek_ws();
  switch (c) {
    case -1:
      fail_at_peek("EOF while parsing a value");
    case 'n':
      eat();
      parse_ident("ull");
      return builder.null();
    case 't':
      eat();
      parse_ident("rue");
      return builder.boolean(true);
    case 'f':
      eat();
      parse_ident("alse");
      return builder.boolean(false);
    case '"':
      // The peeked quotation mark is still unread here, as read_string expects.
      return builder.text(read_string());
    case '[': {
      enter();
      typename Builder::List list{};
      bool first = true;
      while (next_element(first)) builder.push(list, parse_any(builder));
      leave();
      end_array();
      return builder.list(std::move(list));
    }
    case '{': {
      enter();
      typename Builder::Object object{};
      bool first = true;
      std::string key;
      while (next_key(first, key)) {
        colon();
        auto value = parse_any(builder);
        // The key is moved from only after the value has been read; next_key clears it before
        // using it again.
        builder.put(object, std::move(key), std::move(value));
      }
      leave();
      end_object();
      return builder.object(std::move(object));
    }
    default:
      if (c == '-' || is_digit(c)) return builder.number(parse_number());
      fail_at_peek("expected value");
  }
}

Content TextReader::read_content() {
  ContentBuilder builder;
  return parse_any(builder);
}

nlohmann::json TextReader::read_value() {
  ValueBuilder builder;
  return parse_any(builder);
}

void TextReader::skip_value() {
  SkipBuilder builder;
  parse_any(builder);
}

// Throws Failure for a value of the wrong type. Arrays and objects are named by their bracket and
// left unread; other values are read so that they can be described, and the position then lies
// after them. A malformed one fails with its own error instead.
void TextReader::refuse(std::string_view expected) {
  const int c = peek_ws();
  const std::string found = c == '[' ? "sequence" : c == '{' ? "map" : describe(read_content());
  fail_here(fill("invalid type: {}, expected {}", found, expected));
}

// Called after the last value: blanks may follow it, and anything else fails.
void TextReader::finish() {
  if (peek_ws() != -1) fail_at_peek("trailing characters");
}

}  // namespace corvano::base::json
