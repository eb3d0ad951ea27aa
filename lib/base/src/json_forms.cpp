// The forms of scalars and containers, and the entry points of the engine.

#include <limits>

#include "corvano/base/decimal.hpp"
#include "corvano/base/json_errors.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/base/json_text.hpp"
#include "corvano/base/json_value.hpp"
#include "corvano/base/utf8.hpp"

namespace corvano::base::json {

namespace {

// Forms get their values as untyped pointers. The pointer must lead to a live object of exactly
// type T, since the cast checks nothing at run time.
template <class T>
const T& as(const void* value) {
  return *static_cast<const T*>(value);
}
template <class T>
T& as(void* value) {
  return *static_cast<T*>(value);
}

class TextForm final : public Form {
 public:
  void write(const void* v, TextWriter& out) const override { out.string(as<std::string>(v)); }
  nlohmann::json to_value(const void* v) const override { return as<std::string>(v); }
  // Valid UTF-8 goes straight to the writer. Other bytes take the library's dump with the replace
  // handler, which puts U+FFFD for a bad sequence where the default handler would throw.
  void write_value_text(const void* v, TextWriter& out) const override {
    const std::string& text = as<std::string>(v);
    if (is_valid_utf8(text)) {
      out.string(text);
    } else {
      out.raw(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
  }
  void read(Content&& in, const Rules&, void* v) const override {
    if (in.kind() != Content::Kind::Text) fail_invalid_type(describe(in), "a string");
    as<std::string>(v) = std::move(in.as_text());
  }
  // A string straight into the text, as the buffered read would give it.
  void read_text(TextReader& in, void* v) const override {
    // Only an opening quote takes the short way. Any other value goes to the base read, which
    // refuses a bracket at once and buffers the rest, so that read can word the type error.
    if (in.peek_ws() == '"') {
      in.read_string_into(as<std::string>(v));
    } else {
      Form::read_text(in, v);
    }
  }
  bool equal(const void* a, const void* b) const override {
    return as<std::string>(a) == as<std::string>(b);
  }
  bool is_empty(const void* v) const override { return as<std::string>(v).empty(); }
  // A phrase that is not empty lets Form::read_text refuse a value opening with `[` or `{` before
  // it is buffered.
  std::string_view scalar_expecting() const override { return "a string"; }
};

class BoolForm final : public Form {
 public:
  void write(const void* v, TextWriter& out) const override { out.boolean(as<bool>(v)); }
  nlohmann::json to_value(const void* v) const override { return as<bool>(v); }
  void write_value_text(const void* v, TextWriter& out) const override { write(v, out); }
  void read(Content&& in, const Rules&, void* v) const override {
    if (in.kind() != Content::Kind::Bool) fail_invalid_type(describe(in), "a boolean");
    as<bool>(v) = in.as_bool();
  }
  bool equal(const void* a, const void* b) const override { return as<bool>(a) == as<bool>(b); }
  // RecordForm::left_out asks this for a field declared Omit::WhenFalse.
  bool is_false(const void* v) const override { return !as<bool>(v); }
  std::string_view scalar_expecting() const override { return "a boolean"; }
};

// One form for the unsigned widths. The name is the word that errors use, such as u16, and is held
// as a view, so the text given must outlive the form; the definitions below pass string literals.
template <class U>
class UnsignedForm final : public Form {
 public:
  explicit UnsignedForm(std::string_view name) : name_(name) {}
  void write(const void* v, TextWriter& out) const override { out.u64(as<U>(v)); }
  nlohmann::json to_value(const void* v) const override {
    return static_cast<std::uint64_t>(as<U>(v));
  }
  void write_value_text(const void* v, TextWriter& out) const override { write(v, out); }
  void read(Content&& in, const Rules&, void* v) const override {
    if (in.kind() == Content::Kind::U64) {
      // For u16 the limit is 65535, so 70000 fails with "invalid value: integer `70000`, expected
      // u16". For u64 the comparison cannot be true.
      if (in.as_u64() > std::numeric_limits<U>::max()) fail_invalid_value(describe(in), name_);
      as<U>(v) = static_cast<U>(in.as_u64());
      return;
    }
    // An I64 is refused whatever its number, but as a wrong value, since it is still an integer.
    // The kinds left after it are a wrong type.
    if (in.kind() == Content::Kind::I64) fail_invalid_value(describe(in), name_);
    fail_invalid_type(describe(in), name_);
  }
  // A plain whole number straight from the text; every other value, and a
  // number out of range, as the buffered read judges it.
  void read_text(TextReader& in, void* v) const override {
    const int c = in.peek_ws();
    std::uint64_t n = 0;
    // When read_plain_u64 declines, the base read at the end takes over, which needs the reader to
    // stand at the start of the number still.
    if (c >= '0' && c <= '9' && in.read_plain_u64(n)) {
      if (n <= std::numeric_limits<U>::max()) {
        as<U>(v) = static_cast<U>(n);
        return;
      }
      // The number is known to be out of range here, so read is called for the error it throws;
      // that keeps one wording for both roads. The reader has to place the error because read
      // knows nothing of the text.
      try {
        read(Content::u64(n), kContentRules, v);
      } catch (const ReadError& error) {
        in.place(error);
      }
      return;
    }
    Form::read_text(in, v);
  }
  bool equal(const void* a, const void* b) const override { return as<U>(a) == as<U>(b); }
  std::string_view scalar_expecting() const override { return name_; }

 private:
  std::string_view name_;
};

class SignedForm final : public Form {
 public:
  void write(const void* v, TextWriter& out) const override { out.i64(as<std::int64_t>(v)); }
  nlohmann::json to_value(const void* v) const override { return as<std::int64_t>(v); }
  void write_value_text(const void* v, TextWriter& out) const override { write(v, out); }
  void read(Content&& in, const Rules&, void* v) const override {
    if (in.kind() == Content::Kind::I64) {
      as<std::int64_t>(v) = in.as_i64();
      return;
    }
    if (in.kind() == Content::Kind::U64) {
      // Up to 9223372036854775807 the number fits. One more is refused here, where the cast below
      // would turn it into a negative number.
      if (in.as_u64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        fail_invalid_value(describe(in), "i64");
      }
      as<std::int64_t>(v) = static_cast<std::int64_t>(in.as_u64());
      return;
    }
    fail_invalid_type(describe(in), "i64");
  }
  bool equal(const void* a, const void* b) const override {
    return as<std::int64_t>(a) == as<std::int64_t>(b);
  }
  std::string_view scalar_expecting() const override { return "i64"; }
};

class FloatForm final : public Form {
 public:
  void write(const void* v, TextWriter& out) const override { out.f64(as<double>(v)); }
  nlohmann::json to_value(const void* v) const override { return as<double>(v); }
  void read(Content&& in, const Rules&, void* v) const override {
    switch (in.kind()) {
      case Content::Kind::U64:
        // Integers are taken as doubles, which are exact only up to 2^53. Beyond that the nearest
        // double is kept, so 9007199254740993 is read as 9007199254740992.
        as<double>(v) = static_cast<double>(in.as_u64());
        return;
      case Content::Kind::I64:
        as<double>(v) = static_cast<double>(in.as_i64());
        return;
      case Content::Kind::F64:
        as<double>(v) = in.as_f64();
        return;
      default:
        fail_invalid_type(describe(in), "f64");
    }
  }
  // Plain floating point comparison: 0.0 equals -0.0, and a NaN equals nothing, itself included.
  bool equal(const void* a, const void* b) const override { return as<double>(a) == as<double>(b); }
};

constexpr std::string_view kDecimalExpecting = "a Decimal type representing a fixed-point number";

// Written as a JSON string in both texts, while reading also takes integers and floating point
// numbers.
class DecimalForm final : public Form {
 public:
  void write(const void* v, TextWriter& out) const override {
    out.string(as<Decimal>(v).to_string());
  }
  nlohmann::json to_value(const void* v) const override { return as<Decimal>(v).to_string(); }
  void write_value_text(const void* v, TextWriter& out) const override { write(v, out); }
  void read(Content&& in, const Rules&, void* v) const override {
    Decimal& out = as<Decimal>(v);
    switch (in.kind()) {
      case Content::Kind::U64:
        out = Decimal::from_parts(false, in.as_u64(), 0);
        return;
      case Content::Kind::I64:
        out = Decimal(in.as_i64());
        return;
      case Content::Kind::F64: {
        // The number goes through its decimal text, so the digits kept are those that
        // format_float_plain prints and not the full expansion of the binary value.
        if (auto d = parse_decimal_plain(format_float_plain(in.as_f64()))) {
          out = *d;
          return;
        }
        // This throws, so control does not run on into the Text case.
        fail_invalid_value(describe(in), kDecimalExpecting);
      }
      case Content::Kind::Text: {
        auto d = parse_decimal_plain(in.as_text());
        // The scientific form is tried only when the plain one fails. A string that neither parser
        // takes is a wrong value, not a wrong type, because strings as such are accepted.
        if (!d) d = parse_decimal_scientific(in.as_text());
        if (!d) fail_invalid_value(describe(in), kDecimalExpecting);
        out = *d;
        return;
      }
      default:
        fail_invalid_type(describe(in), kDecimalExpecting);
    }
  }
  // A decimal written as a string, read without buffering the string as a
  // value; a string that is no decimal is refused as the buffered read
  // refuses it.
  void read_text(TextReader& in, void* v) const override {
    if (in.peek_ws() != '"') {
      Form::read_text(in, v);
      return;
    }
    std::string text;
    in.read_string_into(text);
    std::optional<Decimal> d = parse_decimal_plain(text);
    if (!d) d = parse_decimal_scientific(text);
    if (d) {
      as<Decimal>(v) = *d;
      return;
    }
    // Both parsers have already refused the text. It is moved into a Content only now, and read,
    // which tries the same parsers again, fails with its usual message.
    try {
      read(Content::text(std::move(text)), kContentRules, v);
    } catch (const ReadError& error) {
      in.place(error);
    }
  }
  bool equal(const void* a, const void* b) const override {
    const Decimal& x = as<Decimal>(a);
    const Decimal& y = as<Decimal>(b);
    return x.identical(y) || x == y;
  }
};

// Any JSON is acceptable for this type, so there is no check of the kind and no expected phrase.
// Reading replaces the held value with whatever stands in the input.
class FreeJsonForm final : public Form {
 public:
  void write(const void* v, TextWriter& out) const override { out.value(as<nlohmann::json>(v)); }
  nlohmann::json to_value(const void* v) const override { return as<nlohmann::json>(v); }
  // The value's own dump, without a copy of the value.
  void write_value_text(const void* v, TextWriter& out) const override {
    out.raw(as<nlohmann::json>(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  void read(Content&& in, const Rules&, void* v) const override {
    as<nlohmann::json>(v) = content_to_value(std::move(in));
  }
  // The value built straight from the text: the same value as its buffered
  // content gives (a key given twice keeps its later value), the same
  // errors.
  void read_text(TextReader& in, void* v) const override { as<nlohmann::json>(v) = in.read_value(); }
  bool equal(const void* a, const void* b) const override {
    return raw_json_equal(as<nlohmann::json>(a), as<nlohmann::json>(b));
  }
};

}  // namespace

}  // namespace corvano::base::json

// ---------------------------------------------------------------- scalars

using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)

// The form's class is the variadic part, so a name with commas in its template arguments would
// still pass whole. The static is built on the first call and the same object is returned from
// then on, which lets other forms keep a reference or pointer to it.
#define CORVANO_SCALAR_FORM(T, ...) \
  CORVANO_JSON_DEFINE(T) {          \
    static const __VA_ARGS__ form;  \
    return form;                    \
  }
CORVANO_SCALAR_FORM(std::string, TextForm)
CORVANO_SCALAR_FORM(bool, BoolForm)
CORVANO_SCALAR_FORM(std::int64_t, SignedForm)
CORVANO_SCALAR_FORM(double, FloatForm)
CORVANO_SCALAR_FORM(corvano::base::Decimal, DecimalForm)
CORVANO_SCALAR_FORM(nlohmann::json, FreeJsonForm)
#undef CORVANO_SCALAR_FORM

CORVANO_JSON_DEFINE(std::uint16_t) {
  // The unsigned forms are defined by hand because they need a name for their constructor, and the
  // macro above declares its form without arguments.
  static const UnsignedForm<std::uint16_t> form("u16");
  return form;
}
CORVANO_JSON_DEFINE(std::uint32_t) {
  static const UnsignedForm<std::uint32_t> form("u32");
  return form;
}
CORVANO_JSON_DEFINE(std::uint64_t) {
  static const UnsignedForm<std::uint64_t> form("u64");
  return form;
}

namespace corvano::base::json {

// ---------------------------------------------------------------- base form

void Form::write_value_text(const void* value, TextWriter& out) const {
  // The fallback for forms without a direct writer: the value is built and dumped on one line.
  // nlohmann::json keeps object keys in a sorted map, so they come out in byte order; an override
  // that is to give the same text has to keep that order.
  out.raw(to_value(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Form::read_text(TextReader& in, void* value) const {
  const std::string_view expecting = scalar_expecting();
  if (!expecting.empty()) {
    const int c = in.peek_ws();
    // Refused before buffering, so a long array given where a number belongs is not collected
    // first only to be thrown away.
    if (c == '[' || c == '{') in.refuse(expecting);
  }
  Content content = in.read_content();
  try {
    read(std::move(content), kContentRules, value);
  } catch (const ReadError& error) {
    // read sees the content and not the text, so its error is handed to the reader, which still
    // stands where the value ended.
    in.place(error);
  }
}

// ---------------------------------------------------------------- containers

void OptionalFormBase::write(const void* value, TextWriter& out) const {
  // A null pointer from get stands for an absent value. The item's form is called only for a value
  // that is there.
  const void* item = get(value);
  if (item == nullptr) {
    out.null();
  } else {
    item_.write(item, out);
  }
}

nlohmann::json OptionalFormBase::to_value(const void* value) const {
  const void* item = get(value);
  return item == nullptr ? nlohmann::json(nullptr) : item_.to_value(item);
}

void OptionalFormBase::write_value_text(const void* value, TextWriter& out) const {
  const void* item = get(value);
  if (item == nullptr) {
    out.null();
  } else {
    item_.write_value_text(item, out);
  }
}

void OptionalFormBase::read(Content&& in, const Rules& rules, void* value) const {
  // Null is settled here, so an item whose own form also takes null does not get to see it. Any
  // other content is read into a freshly emplaced item.
  if (in.is_null()) {
    reset(value);
  } else {
    item_.read(std::move(in), rules, emplace(value));
  }
}

void OptionalFormBase::read_text(TextReader& in, void* value) const {
  // In JSON only null begins with `n`, so one character decides. Every other value goes to the
  // item's own text read without being buffered here.
  if (in.peek_ws() == 'n') {
    Content content = in.read_content();
    if (content.is_null()) {
      reset(value);
      return;
    }
  }
  item_.read_text(in, emplace(value));
}

bool OptionalFormBase::equal(const void* a, const void* b) const {
  const void* x = get(a);
  const void* y = get(b);
  // With at least one side absent the pointers are equal only if both are null. After this line
  // both items exist and their form may compare them.
  if (x == nullptr || y == nullptr) return x == y;
  return item_.equal(x, y);
}

// An absent value does not count as empty. A field with Omit::WhenEmpty is thus left out when it
// holds an empty item, but written as null when it holds nothing.
bool OptionalFormBase::is_empty(const void* value) const {
  const void* item = get(value);
  return item != nullptr && item_.is_empty(item);
}

void ListFormBase::write(const void* value, TextWriter& out) const {
  out.begin_array();
  const std::size_t n = size(value);
  for (std::size_t i = 0; i < n; ++i) item_.write(at(value, i), out);
  out.end_array();
}

// Same shape as write, but each item gives its value text, so the key order and the replacing of
// bad UTF-8 hold at every depth.
void ListFormBase::write_value_text(const void* value, TextWriter& out) const {
  out.begin_array();
  const std::size_t n = size(value);
  for (std::size_t i = 0; i < n; ++i) item_.write_value_text(at(value, i), out);
  out.end_array();
}

nlohmann::json ListFormBase::to_value(const void* value) const {
  nlohmann::json::array_t items;
  const std::size_t n = size(value);
  items.reserve(n);
  for (std::size_t i = 0; i < n; ++i) items.push_back(item_.to_value(at(value, i)));
  return items;
}

void ListFormBase::read(Content&& in, const Rules& rules, void* value) const {
  // The kind is checked before the list is cleared, so content of a wrong kind leaves the old
  // items in place. From clear on, the old items are gone even if a later item fails.
  if (in.kind() != Content::Kind::List) fail_invalid_type(describe(in), "a sequence");
  clear(value);
  for (Content& item : in.as_list()) item_.read(std::move(item), rules, append(value));
}

namespace {

// Off the quick road a list or map is buffered and read as the base form
// reads any value (true: done); on it, it must stand at its bracket.
bool read_buffered(const Form& form, TextReader& in, void* value, int bracket) {
  if (!in.quick()) {
    // The qualified name calls the base version directly. A virtual call would land in the list's
    // or map's read_text again, which calls this function, without end.
    form.Form::read_text(in, value);
    return true;
  }
  // The words hardly matter here: TaggedEnumForm::read_text, which turns the quick road on,
  // catches the failure and reads the text again.
  if (in.peek_ws() != bracket) in.fail_at_peek("not taken by the quick road");
  return false;
}

}  // namespace

void ListFormBase::read_text(TextReader& in, void* value) const {
  if (read_buffered(*this, in, value, '[')) return;
  clear(value);
  // walk is given false for an array and true for an object. `first` lives across the calls of
  // next_element, as a comma stands before each element but the first.
  in.walk(false, [&] {
    bool first = true;
    while (in.next_element(first)) item_.read_text(in, append(value));
  });
}

bool ListFormBase::equal(const void* a, const void* b) const {
  const std::size_t n = size(a);
  // Sizes are compared first, so the index below is valid in both lists.
  if (n != size(b)) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!item_.equal(at(a, i), at(b, i))) return false;
  }
  return true;
}

void MapFormBase::write(const void* value, TextWriter& out) const {
  out.begin_object();
  for_each(value, [&](const std::string& key, const void* item) {
    out.key(key);
    item_.write(item, out);
  });
  out.end_object();
}

nlohmann::json MapFormBase::to_value(const void* value) const {
  nlohmann::json::object_t entries;
  for_each(value, [&](const std::string& key, const void* item) {
    entries.emplace(key, item_.to_value(item));
  });
  return entries;
}

void MapFormBase::write_value_text(const void* value, TextWriter& out) const {
  // All keys are checked before anything is written. A bad key found halfway would leave a begun
  // object in the output, with no way back to the fallback.
  bool keys_valid = true;
  for_each(value, [&](const std::string& key, const void*) {
    if (keys_valid && !is_valid_utf8(key)) keys_valid = false;
  });
  if (!keys_valid) {
    Form::write_value_text(value, out);
    return;
  }
  // Entries come in the order for_each visits them. The text equals the base form's dump only for
  // a container that visits its keys in byte order.
  out.begin_object();
  for_each(value, [&](const std::string& key, const void* item) {
    out.key(key);
    item_.write_value_text(item, out);
  });
  out.end_object();
}

bool MapFormBase::keys_valid_utf8(std::string_view key) {
  return is_valid_utf8(key);
}

void MapFormBase::write_object_begin(TextWriter& out) {
  out.begin_object();
}

void MapFormBase::write_entry_key(TextWriter& out, std::string_view key) {
  out.key(key);
}

void MapFormBase::write_object_end(TextWriter& out) {
  out.end_object();
}

void MapFormBase::read(Content&& in, const Rules& rules, void* value) const {
  if (in.kind() != Content::Kind::Object) fail_invalid_type(describe(in), "a map");
  clear(value);
  // Each value is read into the place slot returns for its key, so the container's slot decides
  // what a repeated key does.
  for (ContentEntry& entry : in.as_object()) {
    item_.read(std::move(entry.value), rules, slot(value, entry.key));
  }
}

void MapFormBase::read_text(TextReader& in, void* value) const {
  if (read_buffered(*this, in, value, '{')) return;
  clear(value);
  in.walk(true, [&] {
    bool first = true;
    // One string serves for every key. next_key overwrites it, so slot has to take a copy of what
    // it wants to keep.
    std::string key;
    while (in.next_key(first, key)) {
      in.colon();
      item_.read_text(in, slot(value, key));
    }
  });
}

bool MapFormBase::equal(const void* a, const void* b) const {
  // The maps are walked in step, which works only if both visit their keys in the same order.
  // Equal sizes keep `i` within `left`.
  if (size(a) != size(b)) return false;
  // Holds pointers, not copies, so for_each must pass references to stored keys and items that
  // outlive the callback.
  std::vector<std::pair<const std::string*, const void*>> left;
  for_each(a, [&](const std::string& key, const void* item) { left.emplace_back(&key, item); });
  std::size_t i = 0;
  bool same = true;
  for_each(b, [&](const std::string& key, const void* item) {
    // for_each has no way to stop early. After the first difference the flag just keeps further
    // items from being compared.
    if (same) same = *left[i].first == key && item_.equal(left[i].second, item);
    ++i;
  });
  return same;
}

bool MapFormBase::is_empty(const void* value) const {
  return size(value) == 0;
}

void PairFormBase::write(const void* value, TextWriter& out) const {
  out.begin_array();
  first_.write(part(value, 0), out);
  second_.write(part(value, 1), out);
  out.end_array();
}

nlohmann::json PairFormBase::to_value(const void* value) const {
  return nlohmann::json::array({first_.to_value(part(value, 0)), second_.to_value(part(value, 1))});
}

void PairFormBase::write_value_text(const void* value, TextWriter& out) const {
  out.begin_array();
  first_.write_value_text(part(value, 0), out);
  second_.write_value_text(part(value, 1), out);
  out.end_array();
}

void PairFormBase::read(Content&& in, const Rules& rules, void* value) const {
  if (in.kind() != Content::Kind::List) fail_invalid_type(describe(in), "a tuple of size 2");
  Content::List& items = in.as_list();
  for (int i = 0; i < 2; ++i) {
    // The length is checked as the reading goes, so an error in the first element comes before a
    // missing second one. `[1]` fails at i = 1 with "invalid length 1, expected a tuple of size
    // 2".
    if (items.size() <= static_cast<std::size_t>(i)) {
      fail_invalid_length(static_cast<std::size_t>(i), "a tuple of size 2");
    }
    (i == 0 ? first_ : second_)
        .read(std::move(items[static_cast<std::size_t>(i)]), rules, part(value, i));
  }
  // Looked at only after both parts are read. For `[1,2,3]` the message is "invalid length 3,
  // expected 2 elements in sequence" when the rules set surplus_in_sequence, else "expected fewer
  // elements in array".
  if (items.size() > 2) {
    fail_invalid_length(items.size(), rules.surplus_in_sequence ? elements_in_sequence(2)
                                                                : "fewer elements in array");
  }
}

bool PairFormBase::equal(const void* a, const void* b) const {
  return first_.equal(part(a, 0), part(b, 0)) && second_.equal(part(a, 1), part(b, 1));
}

// ---------------------------------------------------------------- entry points

std::string form_to_text(const Form& form, const void* value) {
  std::string out;
  TextWriter writer(out);
  form.write(value, writer);
  return out;
}

std::string form_to_indented_text(const Form& form, const void* value) {
  std::string out;
  out.reserve(128);
  TextWriter writer(out, 2);
  form.write(value, writer);
  return out;
}

nlohmann::json form_to_value(const Form& form, const void* value) {
  return form.to_value(value);
}

// Gives the text that dumping form_to_value would, without building the value where the form has a
// direct writer.
std::string form_to_value_text(const Form& form, const void* value) {
  std::string out;
  TextWriter writer(out);
  form.write_value_text(value, writer);
  return out;
}

void form_from_value(const Form& form, const nlohmann::json& in, void* value) {
  // A ready JSON value is read under kValueRules, while text and content go by kContentRules. The
  // same bad input can therefore be worded, or even judged, differently by the two entries.
  form.read(content_from_value(in), kValueRules, value);
}

void form_from_content(const Form& form, Content&& in, void* value) {
  form.read(std::move(in), kContentRules, value);
}

void form_from_text(const Form& form, std::string_view text, void* value) {
  TextReader reader(text);
  form.read_text(reader, value);
  // Has to come last: only after the form has taken its value is it known what is left of the
  // text.
  reader.finish();
}

void form_from_text_exact(const Form& form, std::string_view text, void* value) {
  TextReader reader(text);
  // Must be set before the read begins. TaggedEnumForm::read_text looks at it and goes straight to
  // the exact road, without the quick try and the rewind.
  reader.set_exact_only(true);
  form.read_text(reader, value);
  reader.finish();
}

}  // namespace corvano::base::json
