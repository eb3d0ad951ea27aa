// One pass over a change text as the program writes it, straight into the
// change's records. Anything outside that narrow form (blanks, escapes,
// bytes outside printable ASCII, numbers with a sign, point or exponent,
// map keys out of order, a field left out or in another place) is not
// taken, so the JSON form's readers see it and decide what it means.

#include "written_change.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "corvano/base/decimal.hpp"
#include "corvano/base/failure.hpp"

namespace corvano::show::detail {

namespace {

using base::Decimal;

class WrittenScan {
 public:
  explicit WrittenScan(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ == text_.size(); }

  // The bytes of the string literal `expected` come next (its length known
  // here, so that the comparison is a few word compares).
  template <std::size_t N>
  bool literal(const char (&expected)[N]) {
    constexpr std::size_t size = N - 1;
    if (text_.size() - pos_ < size || std::memcmp(text_.data() + pos_, expected, size) != 0) {
      return false;
    }
    pos_ += size;
    return true;
  }

  bool next_is(char c) const { return pos_ < text_.size() && text_[pos_] == c; }

  // A string of printable ASCII without quotation mark or backslash, its
  // content in place.
  bool text(std::string_view& out) {
    if (!next_is('"')) return false;
    const std::size_t start = ++pos_;
    // Eight bytes at a time while each is printable ASCII other than a
    // quotation mark or a backslash.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto any_byte_is = [](std::uint64_t word, char c) {
      const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
      return (x - kOnes) & ~x;
    };
    while (text_.size() - pos_ >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, text_.data() + pos_, sizeof word);
      if ((((word - kOnes * 0x20) | word | any_byte_is(word, '"') | any_byte_is(word, '\\') |
            any_byte_is(word, '\x7f')) &
           kHighs) != 0) {
        break;
      }
      pos_ += 8;
    }
    while (pos_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        out = text_.substr(start, pos_ - start);
        ++pos_;
        return true;
      }
      if (c < 0x20 || c > 0x7e || c == '\\') return false;
      ++pos_;
    }
    return false;
  }

  bool text(std::string& out) {
    std::string_view in;
    if (!text(in)) return false;
    out.assign(in);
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
    std::string_view digits;
    if (!text(digits)) return false;
    std::optional<Decimal> read = base::parse_decimal_plain(digits);
    if (!read) return false;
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
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The alternative T of `change`, kept when it already holds one so that its
// lists and texts keep their room.
template <typename T>
T& kept_alternative(Change& change) {
  if (T* held = std::get_if<T>(&change)) return *held;
  return change.emplace<T>();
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
  if (in.literal(",\"total\":")) {
    std::optional<Decimal> total;
    if (!in.optional_decimal(total)) return false;
    edited.total = total;
  }
  return in.literal("}");
}

bool read_jury_penalty_set(WrittenScan& in, Change& change) {
  JuryPenaltySet& set = kept_alternative<JuryPenaltySet>(change);
  return class_and_entry(in, set.class_id, set.entry) && in.literal(",\"points\":") &&
         in.optional_decimal(set.points) && in.literal("}");
}

bool read_class_finalised(WrittenScan& in, Change& change) {
  ClassFinalised& finalised = kept_alternative<ClassFinalised>(change);
  finalised.based_on.clear();
  if (!in.literal(",\"class\":") || !in.text(finalised.class_id) ||
      !in.literal(",\"based_on\":[")) {
    return false;
  }
  if (!in.literal("]")) {
    for (;;) {
      std::string_view id;
      if (!in.text(id)) return false;
      finalised.based_on.emplace_back(id);
      if (in.literal("]")) break;
      if (!in.literal(",")) return false;
    }
  }
  return in.literal("}");
}

bool read_kind(WrittenScan& in, Change& change) {
  if (!in.literal("{\"kind\":\"")) return false;
  if (in.literal("ResultEdited\"")) return read_result_edited(in, change);
  if (in.literal("SheetEdited\"")) return read_sheet_edited(in, change);
  if (in.literal("ResultEntered\"")) return read_result_entered(in, change);
  if (in.literal("JuryPenaltySet\"")) return read_jury_penalty_set(in, change);
  if (in.literal("ClassFinalised\"")) return read_class_finalised(in, change);
  return false;
}

}  // namespace

bool read_written_change(std::string_view text, Change& change) {
  WrittenScan in(text);
  try {
    return read_kind(in, change) && in.at_end();
  } catch (const base::Failure&) {
    // A number the decimal type can't hold: the JSON form words the refusal.
    return false;
  }
}

}  // namespace corvano::show::detail
