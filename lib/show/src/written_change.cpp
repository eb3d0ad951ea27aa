// One pass over a change text as the program writes it, straight into the
// change's records. Anything outside that narrow form (blanks, escapes other
// than the writer's, in ids and keys any escape, control character or byte
// beyond ASCII, numbers with a point or exponent, map keys out of order, a
// field left out or in another place) is not taken, so the JSON form's
// readers see it and decide what it means.

#include "written_change.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/failure.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/utf8.hpp"

namespace corvano::show::detail {

namespace {

using base::Decimal;

class WrittenScan {
 public:
  explicit WrittenScan(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ == text_.size(); }
  std::size_t position() const { return pos_; }

  // Whether everything read so far stands exactly as the writer writes what
  // was read: no escape the writer would not make, no decimal with digits it
  // would not write, no member given that it leaves out. Anything else the
  // scan takes marks the text as written otherwise.
  bool canonical() const { return canonical_; }
  void written_otherwise() { canonical_ = false; }
  void restart_judgement() { canonical_ = true; }

  // The bytes of the string literal `expected` come next (its length known
  // here, so that the comparison is a few word compares).
  template <std::size_t N>
  [[gnu::always_inline]] bool literal(const char (&expected)[N]) {
    constexpr std::size_t size = N - 1;
    if (text_.size() - pos_ < size || std::memcmp(text_.data() + pos_, expected, size) != 0) {
      return false;
    }
    pos_ += size;
    return true;
  }

  // The same for a piece whose length is known only here.
  bool literal(std::string_view expected) {
    if (text_.substr(pos_, expected.size()) != expected) return false;
    pos_ += expected.size();
    return true;
  }

  bool next_is(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

  // A string of ASCII without control characters (DEL aside), quotation
  // mark or backslash, its content in place.
  bool text(std::string_view& out) {
    if (!next_is('"')) return false;
    const std::size_t start = ++pos_;
    const std::size_t end = base::json::plain_ascii_end(text_, start);
    if (end == text_.size() || text_[end] != '"') return false;
    out = text_.substr(start, end - start);
    pos_ = end + 1;
    return true;
  }

  bool text(std::string& out) {
    std::string_view in;
    if (!text(in)) return false;
    // Class ids and field names mostly repeat those of the change read
    // before: comparing costs less than copying.
    if (std::string_view(out) != in) out.assign(in);
    return true;
  }

  // A string of names and free texts as the writer gives them: bytes beyond
  // ASCII as they stand (the string then valid UTF-8, as the JSON reader
  // requires), and the escapes the writer makes: \" \\ \b \f \n \r \t
  // and \u00XX for the other control characters.
  bool any_text(std::string& out) {
    if (!next_is('"')) return false;
    std::size_t run = ++pos_;
    bool beyond_ascii = false;
    bool first_piece = true;
    for (;;) {
      run = base::json::plain_ascii_end(text_, run);
      if (run == text_.size()) return false;
      const auto c = static_cast<unsigned char>(text_[run]);
      if (c >= 0x80) {
        beyond_ascii = true;
        ++run;
        continue;
      }
      const std::string_view piece = text_.substr(pos_, run - pos_);
      if (first_piece) {
        out.assign(piece);
        first_piece = false;
      } else {
        out.append(piece);
      }
      pos_ = run + 1;
      if (c == '"') break;
      if (c != '\\' || !escape(out)) return false;
      run = pos_;
    }
    return !beyond_ascii || base::is_valid_utf8(out);
  }

  bool boolean(bool& out) {
    if (literal("true")) {
      out = true;
      return true;
    }
    if (literal("false")) {
      out = false;
      return true;
    }
    return false;
  }

  // A whole number of at most 32 bits.
  bool whole32(std::uint32_t& out) {
    std::uint64_t value = 0;
    if (!whole(value) || value > UINT32_MAX) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
  }

  // A signed whole number of at most 18 digits ("-0" is a float to the JSON
  // reader, so it is not taken).
  bool signed_whole(std::int64_t& out) {
    const bool negative = literal("-");
    std::uint64_t value = 0;
    if (!whole(value) || value > 999'999'999'999'999'999ULL || (negative && value == 0)) {
      return false;
    }
    out = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return true;
  }

  // null, or a value read by `read`.
  template <typename T, typename Read>
  bool optional(std::optional<T>& out, Read&& read) {
    if (literal("null")) {
      out.reset();
      return true;
    }
    if (!out) out.emplace();
    return read(*out);
  }

  bool optional_whole(std::optional<std::uint64_t>& out) {
    return optional(out, [&](std::uint64_t& n) { return whole(n); });
  }
  bool optional_whole32(std::optional<std::uint32_t>& out) {
    return optional(out, [&](std::uint32_t& n) { return whole32(n); });
  }
  bool optional_text(std::optional<std::string>& out) {
    return optional(out, [&](std::string& t) { return any_text(t); });
  }

  // A list whose elements are read by `read` into the list's own elements,
  // which keep their room.
  template <typename T, typename Read>
  bool list(std::vector<T>& out, Read&& read) {
    if (!literal("[")) return false;
    std::size_t count = 0;
    if (!literal("]")) {
      for (;;) {
        if (count == out.size()) out.emplace_back();
        if (!read(out[count++])) return false;
        if (literal("]")) break;
        if (!literal(",")) return false;
      }
    }
    out.resize(count);
    return true;
  }

  // A free JSON value as the writer gives one: objects with their keys in
  // increasing order (plain ASCII), strings, whole numbers, true, false and
  // null, nested a few levels at most. Fractions, exponents and "-0" are
  // left to the JSON reader, whose numbers they are.
  bool free_json(nlohmann::json& out, int depth = 0) {
    if (depth == kFreeJsonDepth) return false;
    if (literal("{")) {
      nlohmann::json::object_t object;
      if (!literal("}")) {
        std::string_view previous;
        for (bool first = true;; first = false) {
          std::string_view key;
          if (!text(key) || (!first && key <= previous) || !literal(":")) return false;
          previous = key;
          auto slot = object.emplace_hint(object.end(), std::string(key), nullptr);
          if (!free_json(slot->second, depth + 1)) return false;
          if (literal("}")) break;
          if (!literal(",")) return false;
        }
      }
      out = std::move(object);
      return true;
    }
    if (literal("[")) {
      nlohmann::json::array_t array;
      if (!literal("]")) {
        for (;;) {
          if (!free_json(array.emplace_back(), depth + 1)) return false;
          if (literal("]")) break;
          if (!literal(",")) return false;
        }
      }
      out = std::move(array);
      return true;
    }
    if (next_is('"')) {
      std::string value;
      if (!any_text(value)) return false;
      out = std::move(value);
      return true;
    }
    if (literal("null")) {
      out = nullptr;
      return true;
    }
    bool flag = false;
    if (boolean(flag)) {
      out = flag;
      return true;
    }
    const bool negative = literal("-");
    std::uint64_t value = 0;
    if (!whole(value)) return false;
    if (!negative) {
      out = value;
      return true;
    }
    // The JSON reader's signed numbers: -1 down to -2^63.
    if (value == 0 || value > (std::uint64_t{1} << 63)) return false;
    out = static_cast<std::int64_t>(std::uint64_t{0} - value);
    return true;
  }

  // An unsigned whole number of at most 19 digits without a leading zero,
  // not followed by a point or an exponent (the next literal checks what
  // follows).
  bool whole(std::uint64_t& out) {
    const std::size_t start = pos_;
    std::uint64_t value = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = value * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
      ++pos_;
    }
    const std::size_t digits = pos_ - start;
    if (digits == 0 || digits > 19 || (digits > 1 && text_[start] == '0')) return false;
    out = value;
    return true;
  }

  // A decimal as the writer gives it: its plain digits in a string.
  bool decimal(Decimal& out) {
    if (short_decimal(out)) return true;
    std::string_view digits;
    if (!text(digits)) return false;
    std::optional<Decimal> read = base::parse_decimal_plain(digits);
    if (!read) return false;
    // Longer than the short form: not judged here.
    written_otherwise();
    out = *read;
    return true;
  }

  // A decimal or null.
  bool optional_decimal(std::optional<Decimal>& out) {
    if (literal("null")) {
      out.reset();
      return true;
    }
    Decimal value;
    if (!decimal(value)) return false;
    out = value;
    return true;
  }

  // The members of a map keyed by text, in strictly increasing key order
  // (as a written map is; a key given twice is left to the JSON form), each
  // value read by `value` into the map's slot.
  template <typename Map, typename ReadValue>
  bool map(Map& out, ReadValue&& value) {
    // The first member the map held keeps its room for the first one read.
    typename Map::node_type spare;
    if (!out.empty()) spare = out.extract(out.begin());
    out.clear();
    if (!literal("{")) return false;
    if (literal("}")) return true;
    std::string_view previous;
    for (bool first = true;; first = false) {
      std::string_view key;
      if (!text(key) || (!first && key <= previous) || !literal(":")) return false;
      previous = key;
      typename Map::iterator slot;
      if (spare) {
        spare.key().assign(key);
        spare.mapped() = typename Map::mapped_type{};
        slot = out.insert(out.end(), std::move(spare));
      } else {
        slot = out.emplace_hint(out.end(), std::string(key), typename Map::mapped_type{});
      }
      if (!value(slot->second)) return false;
      if (literal("}")) return true;
      if (!literal(",")) return false;
    }
  }

 private:
  // Deeper free values are left to the JSON reader and its nesting limit.
  static constexpr int kFreeJsonDepth = 16;

  // The short form that most decimals have, in one pass over the string: an
  // optional minus, then at most 18 digits with at most one point between
  // two digits, read as the decimal reader reads that form. False, and
  // nothing read, for every other text.
  bool short_decimal(Decimal& out) {
    if (!next_is('"')) return false;
    std::size_t at = pos_ + 1;
    const bool negative = at < text_.size() && text_[at] == '-';
    if (negative) ++at;
    const std::size_t first = at;
    std::uint64_t coefficient = 0;
    std::size_t point = std::string_view::npos;
    for (; at < text_.size(); ++at) {
      const char c = text_[at];
      if (c >= '0' && c <= '9') {
        coefficient = coefficient * 10 + static_cast<std::uint64_t>(c - '0');
      } else if (c == '.' && point == std::string_view::npos && at > first) {
        point = at;
      } else {
        break;
      }
    }
    if (at == text_.size() || text_[at] != '"' || at == point + 1) return false;
    const std::size_t digits = at - first - (point == std::string_view::npos ? 0 : 1);
    if (digits == 0 || digits > 18) return false;
    const auto scale =
        static_cast<std::uint32_t>(point == std::string_view::npos ? 0 : at - point - 1);
    // The writer gives one integer digit 0 at most before the point, and no
    // sign before a zero.
    const std::size_t integer_digits = (point == std::string_view::npos ? at : point) - first;
    if ((integer_digits > 1 && text_[first] == '0') || (negative && coefficient == 0)) {
      written_otherwise();
    }
    out = Decimal::from_parts(negative, coefficient, scale);
    pos_ = at + 1;
    return true;
  }

  // After a backslash: the escapes the writer makes, appended decoded.
  bool escape(std::string& out) {
    if (pos_ == text_.size()) return false;
    const char c = text_[pos_++];
    switch (c) {
      case '"':
      case '\\':
        out.push_back(c);
        return true;
      case 'b':
        out.push_back('\b');
        return true;
      case 'f':
        out.push_back('\f');
        return true;
      case 'n':
        out.push_back('\n');
        return true;
      case 'r':
        out.push_back('\r');
        return true;
      case 't':
        out.push_back('\t');
        return true;
      case 'u': {
        if (!literal("00") || text_.size() - pos_ < 2) return false;
        const int high = hex_digit(text_[pos_]);
        const int low = hex_digit(text_[pos_ + 1]);
        if (high < 0 || high > 7 || low < 0) return false;
        const char decoded = static_cast<char>(high * 16 + low);
        // The writer spells only the other control characters so, with
        // lower-case digits.
        if (high > 1 || !lower_hex(text_[pos_]) || !lower_hex(text_[pos_ + 1]) || decoded == '\b' ||
            decoded == '\f' || decoded == '\n' || decoded == '\r' || decoded == '\t') {
          written_otherwise();
        }
        pos_ += 2;
        out.push_back(decoded);
        return true;
      }
      default:
        return false;
    }
  }

  static bool lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

  static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool canonical_ = true;
};

// The ClassFinalised that a change held before it was read as another kind,
// with the room of its hundreds of ids: a log's finalisations are read one
// by one into the same change with rows of other kinds in between, and each
// fills the strings of the one before.
thread_local ClassFinalised spare_finalised;

// Out of line: inlined, GCC takes the change's storage for the set-aside
// record's when the next kind is written into it, and warns.
[[gnu::noinline]] void set_aside_finalised(Change& change) {
  spare_finalised = std::move(std::get<ClassFinalised>(change));
}

// The alternative T of `change`, kept when it already holds one so that its
// lists and texts keep their room.
template <typename T>
T& kept_alternative(Change& change) {
  if (T* held = std::get_if<T>(&change)) return *held;
  if constexpr (std::is_same_v<T, ClassFinalised>) {
    return change.emplace<ClassFinalised>(std::move(spare_finalised));
  } else {
    if (std::holds_alternative<ClassFinalised>(change)) set_aside_finalised(change);
    return change.emplace<T>();
  }
}

// "class":…,"entry":… after the tag.
bool class_and_entry(WrittenScan& in, std::string& class_id, std::uint64_t& entry) {
  return in.literal(",\"class\":") && in.text(class_id) && in.literal(",\"entry\":") &&
         in.whole(entry);
}

bool read_result_edited(WrittenScan& in, Change& change) {
  ResultEdited& edited = kept_alternative<ResultEdited>(change);
  if (!class_and_entry(in, edited.class_id, edited.entry) || !in.literal(",\"changes\":[")) {
    return false;
  }
  std::size_t count = 0;
  if (!in.literal("]")) {
    for (;;) {
      if (count == edited.changes.size()) edited.changes.emplace_back();
      FieldChange& field = edited.changes[count++];
      if (!in.literal("{\"field\":") || !in.text(field.field) || !in.literal(",\"from\":") ||
          !in.optional_decimal(field.from) || !in.literal(",\"to\":") ||
          !in.optional_decimal(field.to) || !in.literal("}")) {
        return false;
      }
      if (in.literal("]")) break;
      if (!in.literal(",")) return false;
    }
  }
  edited.changes.resize(count);
  return in.literal("}");
}

bool read_result_entered(WrittenScan& in, Change& change) {
  ResultEntered& entered = kept_alternative<ResultEntered>(change);
  if (!class_and_entry(in, entered.class_id, entered.entry) || !in.literal(",\"values\":") ||
      !in.map(entered.values, [&](Decimal& value) { return in.decimal(value); }) ||
      !in.literal(",\"out\":")) {
    return false;
  }
  if (in.literal("null")) {
    entered.out.reset();
  } else {
    std::uint64_t out = 0;
    if (!in.whole(out) || out > UINT32_MAX) return false;
    entered.out = static_cast<std::uint32_t>(out);
  }
  return in.literal("}");
}

// A list of decimals.
bool decimals(WrittenScan& in, std::vector<Decimal>& out) {
  return in.list(out, [&](Decimal& value) { return in.decimal(value); });
}

// "excluded" is given only when true.
bool excluded_flag(WrittenScan& in, bool& excluded) {
  excluded = false;
  if (!in.literal(",\"excluded\":")) return true;
  if (!in.boolean(excluded)) return false;
  if (!excluded) in.written_otherwise();
  return true;
}

bool read_sheet_penalties(WrittenScan& in, SheetPenalties& penalties) {
  return in.literal("{\"points\":") && decimals(in, penalties.points) &&
         in.literal(",\"percent\":") && decimals(in, penalties.percent) &&
         excluded_flag(in, penalties.excluded) && in.literal("}");
}

bool read_sheet_edited(WrittenScan& in, Change& change) {
  SheetEdited& edited = kept_alternative<SheetEdited>(change);
  edited.penalties.reset();
  edited.total.reset();
  if (!class_and_entry(in, edited.class_id, edited.entry) || !in.literal(",\"judge\":") ||
      !in.text(edited.judge) || !in.literal(",\"marks\":") ||
      !in.map(edited.marks,
              [&](std::optional<Decimal>& mark) { return in.optional_decimal(mark); })) {
    return false;
  }
  if (in.literal(",\"penalties\":") && !read_sheet_penalties(in, edited.penalties.emplace())) {
    return false;
  }
  if (in.literal(",\"total\":")) {
    std::optional<Decimal> total;
    if (!in.optional_decimal(total)) return false;
    edited.total = total;
  }
  return in.literal("}");
}

bool read_judge_sheet_entered(WrittenScan& in, Change& change) {
  JudgeSheetEntered& entered = kept_alternative<JudgeSheetEntered>(change);
  JudgeSheet& sheet = entered.sheet;
  sheet.total.reset();
  if (!class_and_entry(in, entered.class_id, entered.entry) || !in.literal(",\"judge\":") ||
      !in.text(entered.judge) || !in.literal(",\"sheet\":{\"marks\":") ||
      !in.map(sheet.marks, [&](Decimal& mark) { return in.decimal(mark); }) ||
      !in.literal(",\"penalty_points\":") || !decimals(in, sheet.penalty_points) ||
      !in.literal(",\"penalty_percent\":") || !decimals(in, sheet.penalty_percent) ||
      !excluded_flag(in, sheet.excluded)) {
    return false;
  }
  if (in.literal(",\"total\":")) {
    if (!in.optional_decimal(sheet.total)) return false;
    // Left out when none.
    if (!sheet.total) in.written_otherwise();
  }
  return in.literal("}}");
}

bool read_result_removed(WrittenScan& in, Change& change) {
  ResultRemoved& removed = kept_alternative<ResultRemoved>(change);
  return class_and_entry(in, removed.class_id, removed.entry) && in.literal("}");
}

bool read_jury_penalty_set(WrittenScan& in, Change& change) {
  JuryPenaltySet& set = kept_alternative<JuryPenaltySet>(change);
  return class_and_entry(in, set.class_id, set.entry) && in.literal(",\"points\":") &&
         in.optional_decimal(set.points) && in.literal("}");
}

template <std::size_t N, typename T, typename Read>
bool left_out_or(WrittenScan& in, const char (&key)[N], T& out, Read&& read);

bool read_class_finalised(WrittenScan& in, Change& change) {
  ClassFinalised& finalised = kept_alternative<ClassFinalised>(change);
  // Each id assigned into a string of the list read before, which keeps its
  // room (ids differ from one finalisation to the next: no compare first).
  const auto id = [&](std::string& out) {
    std::string_view read;
    if (!in.text(read)) return false;
    out.assign(read);
    return true;
  };
  return in.literal(",\"class\":") && in.text(finalised.class_id) &&
         in.literal(",\"based_on\":") && in.list(finalised.based_on, id) &&
         left_out_or(in, ",\"listed_entries\":", finalised.listed_entries,
                     [&](std::vector<std::uint64_t>& entries) {
                       return in.list(entries, [&](std::uint64_t& n) { return in.whole(n); });
                     }) &&
         left_out_or(in, ",\"entry_edits\":", finalised.entry_edits,
                     [&](std::vector<std::string>& ids) { return in.list(ids, id); }) &&
         left_out_or(in, ",\"last_seen\":", finalised.last_seen,
                     [&](std::vector<Stamp>& marks) {
                       return in.list(marks, [&](Stamp& mark) {
                         return in.literal("{\"millis\":") && in.whole(mark.millis) &&
                                in.literal(",\"counter\":") && in.whole32(mark.counter) &&
                                in.literal(",\"device\":") && in.text(mark.device) &&
                                in.literal("}");
                       });
                     }) &&
         in.literal("}");
}

// The records inside the changes. Each reader sets every field of its
// record, so that a record read again in place holds only what it read.

bool read_start(WrittenScan& in, Start& start) {
  return in.literal("{\"entry\":") && in.whole(start.entry) && in.literal(",\"order\":") &&
         in.whole32(start.order) && in.literal(",\"start_number\":") &&
         in.optional_whole32(start.start_number) && in.literal(",\"team_order\":") &&
         in.optional_whole32(start.team_order) && in.literal("}");
}

// Whether a value is one that its field's writer leaves out: none, false, a
// null free value, or an empty text, list or map.
template <typename T>
bool left_out_value(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return !value;
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    return value.is_null();
  } else if constexpr (requires { value.has_value(); }) {
    return !value.has_value();
  } else {
    return value.empty();
  }
}

// A field the writer leaves out when it holds its default: read when given,
// else set to the default.
template <std::size_t N, typename T, typename Read>
bool left_out_or(WrittenScan& in, const char (&key)[N], T& out, Read&& read) {
  if (in.literal(key)) {
    if (!read(out)) return false;
    // Given although it holds what the writer leaves out.
    if (left_out_value(out)) in.written_otherwise();
    return true;
  }
  out = T{};
  return true;
}

bool read_event(WrittenScan& in, Event& event) {
  const auto text = [&](std::string& t) { return in.any_text(t); };
  return in.literal("{\"id\":") && in.whole(event.id) && in.literal(",\"number\":") &&
         in.any_text(event.number) && in.literal(",\"title\":") && in.list(event.title, text) &&
         in.literal(",\"place\":") && in.any_text(event.place) && in.literal(",\"from\":") &&
         in.any_text(event.from) && in.literal(",\"to\":") && in.any_text(event.to) &&
         in.literal(",\"fixed_start_numbers\":") && in.boolean(event.fixed_start_numbers) &&
         in.literal(",\"start_numbers_assigned\":") && in.boolean(event.start_numbers_assigned) &&
         in.literal(",\"organiser\":") && in.any_text(event.organiser) &&
         in.literal(",\"postcode\":") && in.any_text(event.postcode) &&
         in.literal(",\"disciplines\":") && in.list(event.disciplines, text) &&
         in.literal(",\"fed_last_change\":") && in.optional_text(event.fed_last_change) &&
         left_out_or(in, ",\"record\":", event.record,
                     [&](nlohmann::json& record) { return in.free_json(record); }) &&
         in.literal("}");
}

bool read_published_class(WrittenScan& in, PublishedClass& published) {
  return in.literal("{\"id\":") && in.whole(published.id) && in.literal(",\"number\":") &&
         in.any_text(published.number) && in.literal(",\"discipline\":") &&
         in.any_text(published.discipline) && in.literal(",\"category\":") &&
         in.any_text(published.category) && in.literal(",\"scoring_table\":") &&
         in.optional_whole32(published.scoring_table) && in.literal(",\"team_size\":") &&
         in.optional_whole32(published.team_size) && in.literal(",\"discipline_id\":") &&
         in.whole32(published.discipline_id) && in.literal(",\"category_id\":") &&
         in.optional_whole32(published.category_id) && in.literal(",\"category_text\":") &&
         in.any_text(published.category_text) && in.literal(",\"levels\":") &&
         in.whole32(published.levels) && in.literal(",\"date\":") &&
         in.any_text(published.date) && in.literal(",\"scoring_text\":") &&
         in.optional_text(published.scoring_text) && in.literal(",\"description\":") &&
         in.any_text(published.description) && in.literal(",\"driving_phases\":") &&
         in.list(published.driving_phases,
                 [&](nlohmann::json& phase) { return in.free_json(phase); }) &&
         in.literal(",\"fee\":") && in.optional_decimal(published.fee) &&
         left_out_or(in, ",\"record\":", published.record,
                     [&](nlohmann::json& record) { return in.free_json(record); }) &&
         in.literal("}");
}

bool read_person(WrittenScan& in, Person& person) {
  return in.literal("{\"id\":") && in.whole(person.id) && in.literal(",\"first_name\":") &&
         in.any_text(person.first_name) && in.literal(",\"last_name\":") &&
         in.any_text(person.last_name) && in.literal(",\"town\":") && in.any_text(person.town) &&
         in.literal(",\"nationality\":") && in.any_text(person.nationality) &&
         in.literal(",\"club\":") && in.any_text(person.club) && in.literal(",\"licences\":") &&
         in.any_text(person.licences) && in.literal(",\"youth\":") && in.any_text(person.youth) &&
         in.literal("}");
}

bool read_horse(WrittenScan& in, Horse& horse) {
  return in.literal("{\"id\":") && in.whole(horse.id) && in.literal(",\"name\":") &&
         in.any_text(horse.name) && in.literal(",\"signalement\":") &&
         in.any_text(horse.signalement) && in.literal(",\"owner\":") &&
         in.any_text(horse.owner) && in.literal(",\"breeder\":") && in.any_text(horse.breeder) &&
         in.literal(",\"record\":") && in.free_json(horse.record) && in.literal("}");
}

bool read_rider_on_entry(WrittenScan& in, RiderOnEntry& rider) {
  return in.literal("{\"first_name\":") && in.any_text(rider.first_name) &&
         in.literal(",\"last_name\":") && in.any_text(rider.last_name) &&
         in.literal(",\"town\":") && in.any_text(rider.town) && in.literal(",\"club\":") &&
         in.any_text(rider.club) && in.literal("}");
}

bool read_entry_status(WrittenScan& in, EntryStatus& status) {
  if (in.literal("\"Entered\"")) {
    status = EntryStatus::Entered;
    return true;
  }
  status = EntryStatus::NotStarting;
  return in.literal("\"NotStarting\"");
}

bool read_entry(WrittenScan& in, Entry& entry) {
  WinningPoints& points = entry.winning_points;
  return in.literal("{\"id\":") && in.whole(entry.id) && in.literal(",\"published\":") &&
         in.whole(entry.published) && in.literal(",\"rider\":") && in.whole(entry.rider) &&
         in.literal(",\"horse\":") && in.optional_whole(entry.horse) &&
         in.literal(",\"guest_horse\":") && in.optional_text(entry.guest_horse) &&
         in.literal(",\"status\":") && read_entry_status(in, entry.status) &&
         in.literal(",\"hors_concours\":") && in.boolean(entry.hors_concours) &&
         in.literal(",\"team\":") && in.optional_text(entry.team) &&
         in.literal(",\"programme\":") && in.optional_whole32(entry.programme) &&
         in.literal(",\"horses_on_entry\":") &&
         in.list(entry.horses_on_entry,
                 [&](nlohmann::json& horse) { return in.free_json(horse); }) &&
         in.literal(",\"stage\":") &&
         in.optional(entry.stage, [&](std::int64_t& stage) { return in.signed_whole(stage); }) &&
         in.literal(",\"rider_on_entry\":") &&
         in.optional(entry.rider_on_entry,
                     [&](RiderOnEntry& rider) { return read_rider_on_entry(in, rider); }) &&
         in.literal(",\"waiting_list\":") && in.boolean(entry.waiting_list) &&
         in.literal(",\"fee_paid\":") && in.optional_decimal(entry.fee_paid) &&
         in.literal(",\"organiser_place\":") && in.boolean(entry.organiser_place) &&
         in.literal(",\"fed_status\":") && in.any_text(entry.fed_status) &&
         in.literal(",\"entered_by\":") && in.optional_whole(entry.entered_by) &&
         in.literal(",\"other_horses\":") &&
         in.list(entry.other_horses, [&](std::uint64_t& horse) { return in.whole(horse); }) &&
         in.literal(",\"winning_points\":{\"rider\":") && in.optional_decimal(points.rider) &&
         in.literal(",\"horse\":") && in.optional_decimal(points.horse) &&
         in.literal(",\"pair\":") && in.optional_decimal(points.pair) &&
         in.literal("},\"fed_changed_at\":") && in.optional_text(entry.fed_changed_at) &&
         in.literal(",\"rider_changed\":") && in.boolean(entry.rider_changed) &&
         left_out_or(in, ",\"comment\":", entry.comment,
                     [&](std::string& comment) { return in.any_text(comment); }) &&
         left_out_or(in, ",\"record\":", entry.record,
                     [&](nlohmann::json& record) { return in.free_json(record); }) &&
         in.literal("}");
}

bool read_team(WrittenScan& in, Team& team) {
  return in.literal("{\"id\":") && in.any_text(team.id) && in.literal(",\"published\":") &&
         in.whole(team.published) && in.literal(",\"name\":") && in.any_text(team.name) &&
         in.literal(",\"start_number\":") && in.optional_whole32(team.start_number) &&
         in.literal("}");
}

bool read_scoring_table(WrittenScan& in, ScoringTableDef& table) {
  const auto text = [&](std::string& t) { return in.any_text(t); };
  return in.literal("{\"id\":") && in.whole32(table.id) && in.literal(",\"code\":") &&
         in.any_text(table.code) && in.literal(",\"name\":") && in.any_text(table.name) &&
         left_out_or(in, ",\"name_fr\":", table.name_fr, text) &&
         left_out_or(in, ",\"name_it\":", table.name_it, text) &&
         in.literal(",\"definition\":") && in.any_text(table.definition) && in.literal("}");
}

bool read_programme(WrittenScan& in, ProgrammeDef& programme) {
  return in.literal("{\"id\":") && in.whole32(programme.id) && in.literal(",\"name\":") &&
         in.any_text(programme.name) && in.literal(",\"max_points\":") &&
         in.decimal(programme.max_points) && in.literal(",\"definition\":") &&
         in.any_text(programme.definition) &&
         left_out_or(in, ",\"discipline_id\":", programme.discipline_id,
                     [&](std::optional<std::uint32_t>& id) { return in.optional_whole32(id); }) &&
         in.literal("}");
}

bool read_reason(WrittenScan& in, ReasonDef& reason) {
  return in.literal("{\"id\":") && in.whole32(reason.id) && in.literal(",\"discipline\":") &&
         in.optional_text(reason.discipline) && in.literal(",\"name\":") &&
         in.any_text(reason.name) && in.literal("}");
}

bool read_category(WrittenScan& in, CategoryDef& category) {
  return in.literal("{\"id\":") && in.whole32(category.id) && in.literal(",\"code\":") &&
         in.any_text(category.code) && in.literal(",\"programme\":") &&
         in.optional_whole32(category.programme) && in.literal(",\"record\":") &&
         in.free_json(category.record) && in.literal("}");
}

bool read_contact(WrittenScan& in, Contact& contact) {
  return in.literal("{\"person\":") && in.whole(contact.person) &&
         in.literal(",\"salutation\":") && in.any_text(contact.salutation) &&
         in.literal(",\"street\":") && in.any_text(contact.street) &&
         in.literal(",\"postcode\":") && in.any_text(contact.postcode) &&
         in.literal(",\"country\":") && in.any_text(contact.country) &&
         in.literal(",\"email\":") && in.any_text(contact.email) &&
         in.literal(",\"phone_private\":") && in.any_text(contact.phone_private) &&
         in.literal(",\"phone_mobile\":") && in.any_text(contact.phone_mobile) &&
         in.literal(",\"language\":") && in.any_text(contact.language) &&
         in.literal(",\"birth_date\":") && in.optional_text(contact.birth_date) &&
         in.literal("}");
}

bool read_assignment(WrittenScan& in, Assignment& assignment) {
  const auto flag = [&](std::optional<bool>& out) {
    return in.optional(out, [&](bool& value) { return in.boolean(value); });
  };
  return in.literal("{\"id\":") && in.any_text(assignment.id) && in.literal(",\"class\":") &&
         in.optional_text(assignment.class_id) && in.literal(",\"person\":") &&
         in.whole(assignment.person) && in.literal(",\"role\":") &&
         in.any_text(assignment.role) && in.literal(",\"letter\":") &&
         in.optional_text(assignment.letter) && in.literal(",\"role_id\":") &&
         in.optional_whole32(assignment.role_id) && in.literal(",\"event\":") &&
         in.optional_whole(assignment.event) && in.literal(",\"fed_id\":") &&
         in.optional_whole(assignment.fed_id) && in.literal(",\"on_event\":") &&
         flag(assignment.on_event) && in.literal(",\"responsible\":") &&
         flag(assignment.responsible) && in.literal(",\"readonly\":") &&
         flag(assignment.readonly) && in.literal(",\"days\":") &&
         in.optional_whole32(assignment.days) && in.literal(",\"updated_at\":") &&
         in.optional_whole(assignment.updated_at) && in.literal(",\"looked_up\":") &&
         in.boolean(assignment.looked_up) && in.literal("}");
}

// The members of an object that the writer gives only when they hold a
// value, each key written with the comma before it: the first one given
// comes without.
class GivenMembers {
 public:
  explicit GivenMembers(WrittenScan& in) : in_(in) {}

  // Reads the member when it is given (its value by `read`), else resets it.
  template <std::size_t N, typename T, typename Read>
  bool read(const char (&key)[N], std::optional<T>& out, Read&& read_value) {
    const bool given =
        first_ ? in_.literal(std::string_view(key + 1, N - 2)) : in_.literal(key);
    if (!given) {
      out.reset();
      return true;
    }
    first_ = false;
    if (!out) out.emplace();
    return read_value(*out);
  }

 private:
  WrittenScan& in_;
  bool first_ = true;
};

bool read_entry_edited(WrittenScan& in, Change& change) {
  EntryEdited& edited = kept_alternative<EntryEdited>(change);
  EntryEdit& edit = edited.edit;
  if (!in.literal(",\"entry\":") || !in.whole(edited.entry) || !in.literal(",\"edit\":{")) {
    return false;
  }
  const auto json_list = [&](std::vector<nlohmann::json>& list) {
    return in.list(list, [&](nlohmann::json& value) { return in.free_json(value); });
  };
  const auto text_list = [&](std::vector<std::string>& list) {
    return in.list(list, [&](std::string& text) { return in.any_text(text); });
  };
  GivenMembers member(in);
  return member.read(",\"status\":", edit.status,
                     [&](EntryStatus& status) { return read_entry_status(in, status); }) &&
         member.read(",\"hors_concours\":", edit.hors_concours,
                     [&](bool& value) { return in.boolean(value); }) &&
         member.read(",\"horse\":", edit.horse,
                     [&](HorseOnEntry& horse) {
                       return in.literal("{\"horse\":") && in.optional_whole(horse.horse) &&
                              in.literal(",\"guest_horse\":") &&
                              in.optional_text(horse.guest_horse) &&
                              in.literal(",\"horses_on_entry\":") &&
                              json_list(horse.horses_on_entry) && in.literal("}");
                     }) &&
         member.read(",\"rider\":", edit.rider,
                     [&](RiderChange& rider) {
                       return in.literal("{\"rider\":") && in.whole(rider.rider) &&
                              in.literal(",\"rider_on_entry\":") &&
                              in.optional(rider.rider_on_entry,
                                          [&](RiderOnEntry& on_entry) {
                                            return read_rider_on_entry(in, on_entry);
                                          }) &&
                              in.literal(",\"changed\":") && in.boolean(rider.changed) &&
                              in.literal("}");
                     }) &&
         member.read(",\"published\":", edit.published,
                     [&](std::uint64_t& published) { return in.whole(published); }) &&
         member.read(",\"stage\":", edit.stage,
                     [&](std::int64_t& stage) { return in.signed_whole(stage); }) &&
         member.read(",\"comment\":", edit.comment,
                     [&](std::string& comment) { return in.any_text(comment); }) &&
         member.read(",\"horse_phases\":", edit.horse_phases,
                     [&](std::vector<std::vector<std::string>>& phases) {
                       return in.list(phases, text_list);
                     }) &&
         in.literal("}}");
}

bool read_event_imported(WrittenScan& in, Change& change) {
  EventImported& imported = kept_alternative<EventImported>(change);
  const auto list_of = [&](auto& list, auto read) {
    return in.list(list, [&](auto& record) { return read(in, record); });
  };
  return in.literal(",\"event\":") && read_event(in, imported.event) &&
         in.literal(",\"published_classes\":") &&
         list_of(imported.published_classes, read_published_class) &&
         in.literal(",\"persons\":") && list_of(imported.persons, read_person) &&
         in.literal(",\"horses\":") && list_of(imported.horses, read_horse) &&
         in.literal(",\"entries\":") && list_of(imported.entries, read_entry) &&
         in.literal(",\"teams\":") && list_of(imported.teams, read_team) &&
         in.literal(",\"scoring_tables\":") &&
         list_of(imported.scoring_tables, read_scoring_table) &&
         in.literal(",\"programmes\":") && list_of(imported.programmes, read_programme) &&
         in.literal(",\"reasons\":") && list_of(imported.reasons, read_reason) &&
         in.literal(",\"categories\":") && list_of(imported.categories, read_category) &&
         left_out_or(in, ",\"master\":", imported.master,
                     [&](auto& master) {
                       return in.map(master, [&](std::vector<nlohmann::json>& rows) {
                         return in.list(rows, [&](nlohmann::json& row) { return in.free_json(row); });
                       });
                     }) &&
         in.literal("}");
}

bool read_starts_set(WrittenScan& in, Change& change) {
  StartsSet& set = kept_alternative<StartsSet>(change);
  const auto start = [&](Start& read) { return read_start(in, read); };
  return in.literal(",\"class\":") && in.text(set.class_id) && in.literal(",\"starts\":") &&
         in.list(set.starts, start) &&
         left_out_or(in, ",\"seen\":", set.seen,
                     [&](std::optional<std::vector<Start>>& seen) {
                       if (!seen) seen.emplace();
                       return in.list(*seen, start);
                     }) &&
         left_out_or(in, ",\"next_numbers\":", set.next_numbers,
                     [&](std::vector<std::uint64_t>& numbers) {
                       return in.list(numbers, [&](std::uint64_t& n) { return in.whole(n); });
                     }) &&
         left_out_or(in, ",\"numbered\":", set.numbered,
                     [&](bool& numbered) { return in.boolean(numbered); }) &&
         in.literal("}");
}

bool read_rank_set(WrittenScan& in, Change& change) {
  RankSet& set = kept_alternative<RankSet>(change);
  if (!in.literal(",\"class\":") || !in.text(set.class_id) ||
      !in.literal(",\"competitor\":{\"")) {
    return false;
  }
  if (in.literal("Entry\":")) {
    if (!in.whole(set.competitor.value.emplace<Competitor::Entry>().id)) return false;
  } else if (!in.literal("Team\":") ||
             !in.any_text(set.competitor.value.emplace<Competitor::Team>().id)) {
    return false;
  }
  return in.literal("},\"rank\":") && in.optional_whole32(set.rank) &&
         in.literal(",\"reason\":") && in.any_text(set.reason) && in.literal("}");
}

// A change that holds one record: ",\"key\":" and the record.
template <typename Kind, typename Record, std::size_t N>
bool read_one_record(WrittenScan& in, Change& change, const char (&key)[N], Record Kind::*member,
                     bool (*read)(WrittenScan&, Record&)) {
  Kind& kind = kept_alternative<Kind>(change);
  return in.literal(key) && read(in, kind.*member) && in.literal("}");
}

bool read_address_set(WrittenScan& in, Change& change) {
  AddressSet& set = kept_alternative<AddressSet>(change);
  return in.literal(",\"person\":") && in.whole(set.person) && in.literal(",\"town\":") &&
         in.any_text(set.town) && in.literal(",\"contact\":") && read_contact(in, set.contact) &&
         in.literal("}");
}

bool read_kind(WrittenScan& in, Change& change) {
  if (!in.literal("{\"kind\":\"")) return false;
  if (in.literal("ResultEdited\"")) return read_result_edited(in, change);
  if (in.literal("SheetEdited\"")) return read_sheet_edited(in, change);
  if (in.literal("ResultEntered\"")) return read_result_entered(in, change);
  if (in.literal("JuryPenaltySet\"")) return read_jury_penalty_set(in, change);
  if (in.literal("ClassFinalised\"")) return read_class_finalised(in, change);
  if (in.literal("ResultRemoved\"")) return read_result_removed(in, change);
  if (in.literal("JudgeSheetEntered\"")) return read_judge_sheet_entered(in, change);
  if (in.literal("StartsSet\"")) return read_starts_set(in, change);
  if (in.literal("RankSet\"")) return read_rank_set(in, change);
  if (in.literal("EventImported\"")) return read_event_imported(in, change);
  if (in.literal("EntryDelivered\"")) {
    return read_one_record(in, change, ",\"entry\":", &EntryDelivered::entry, read_entry);
  }
  if (in.literal("EntryAdded\"")) {
    return read_one_record(in, change, ",\"entry\":", &EntryAdded::entry, read_entry);
  }
  if (in.literal("PersonAdded\"")) {
    return read_one_record(in, change, ",\"person\":", &PersonAdded::person, read_person);
  }
  if (in.literal("HorseAdded\"")) {
    return read_one_record(in, change, ",\"horse\":", &HorseAdded::horse, read_horse);
  }
  if (in.literal("TeamSet\"")) {
    return read_one_record(in, change, ",\"team\":", &TeamSet::team, read_team);
  }
  if (in.literal("AddressSet\"")) return read_address_set(in, change);
  if (in.literal("EntryEdited\"")) return read_entry_edited(in, change);
  if (in.literal("AssignmentSet\"")) {
    return read_one_record(in, change, ",\"assignment\":", &AssignmentSet::assignment,
                           read_assignment);
  }
  return false;
}

}  // namespace

bool read_written_operation(std::string_view line, Operation& operation,
                            std::string_view* change_text, bool* canonical) {
  WrittenScan in(line);
  try {
    if (!(in.literal("{\"id\":") && in.any_text(operation.id) &&
          in.literal(",\"stamp\":{\"millis\":") && in.whole(operation.stamp.millis) &&
          in.literal(",\"counter\":") && in.whole32(operation.stamp.counter) &&
          in.literal(",\"device\":") && in.any_text(operation.stamp.device) &&
          in.literal("},\"author\":") && in.any_text(operation.author) &&
          in.literal(",\"change\":"))) {
      return false;
    }
    // Judged over the change alone: the envelope is no part of its text.
    in.restart_judgement();
    const std::size_t change_start = in.position();
    if (!(read_kind(in, operation.change) && in.literal("}") && in.at_end())) return false;
    // The change ends where the line's closing brace begins.
    if (change_text != nullptr) {
      *change_text = line.substr(change_start, line.size() - 1 - change_start);
    }
    if (canonical != nullptr) *canonical = in.canonical();
    return true;
  } catch (const base::Failure&) {
    return false;
  }
}

bool read_written_change(std::string_view text, Change& change, bool* canonical) {
  WrittenScan in(text);
  try {
    if (!(read_kind(in, change) && in.at_end())) return false;
    if (canonical != nullptr) *canonical = in.canonical();
    return true;
  } catch (const base::Failure&) {
    // A number the decimal type can't hold: the JSON form words the refusal.
    return false;
  }
}

}  // namespace corvano::show::detail
