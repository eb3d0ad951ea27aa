#pragma once
// The JSON form of a type: one type-erased object per C++ type that writes a
// value as compact or indented text (declaration order), turns it into a JSON
// value (keys in byte order), reads it back on every reading road and compares
// two values. This header is light: include it (or the header that declares a
// record type) wherever records are written or read; the declarations
// themselves live in .cpp files and use "corvano/base/json_record.hpp".
//
// Usage:
//   // stamp.hpp
//   struct Stamp { std::uint64_t millis = 0; std::uint32_t counter = 0; std::string device; };
//   CORVANO_JSON_TYPE(corvano::show::Stamp);          // at global scope
//   // stamp.cpp
//   CORVANO_JSON_DEFINE(corvano::show::Stamp) {
//     using namespace corvano::base::json;
//     static const Record<Stamp> form("struct Stamp", {
//         field("millis", &Stamp::millis),
//         field("counter", &Stamp::counter),
//         field("device", &Stamp::device)});
//     return form;
//   }
//   // anywhere
//   std::string text = json::to_text(stamp);            // {"millis":..,"counter":..,"device":..}
//   nlohmann::json value = json::to_value(stamp);       // keys in byte order
//   Stamp s1 = json::from_value<Stamp>(value);          // parsed-value road
//   Stamp s2 = json::from_text<Stamp>(text);            // straight from text, with positions
//   Stamp s3 = json::from_content<Stamp>(content);      // buffered operation-log content
//
// Reading throws `Failure`; errors read from text carry " at line L column C".

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace corvano::base::json {

class Content;
class TextReader;
class TextWriter;

// The three rules in which the reading roads differ. Everything else is the
// same on every road.
struct Rules {
  // Surplus array elements: "invalid length L, expected N elements in
  // sequence" (true) or "invalid length L, expected fewer elements in array".
  bool surplus_in_sequence = true;
  // A unit variant's payload may be `{}` as well as null.
  bool unit_takes_empty_map = true;
  // A struct variant's payload may be an array as well as an object.
  bool struct_variant_takes_array = true;
};

// Records read from parsed JSON values (command arguments, synchronisation
// answers, merged classes).
inline constexpr Rules kValueRules{false, false, false};
// Buffered operation-log content, changes read from parsed values, and the
// bodies of stored change texts.
inline constexpr Rules kContentRules{true, true, true};

// How a variant of an enum carries its data; the enums ask their variants'
// forms.
enum class Payload : unsigned char { Value, Unit, Newtype, Struct };

// The type-erased JSON form of one C++ type. `value` pointers point to an
// object of that type.
class Form {
 public:
  virtual ~Form() = default;

  // Text writer: compact or indented, records in declaration order.
  virtual void write(const void* value, TextWriter& out) const = 0;
  // Value writer.
  virtual nlohmann::json to_value(const void* value) const = 0;
  // The text of `to_value(value).dump()` (compact, keys in byte order; the
  // malformed bytes of a text that is not UTF-8 as U+FFFD, as the dump's
  // `replace` handler writes them), written into `out` as one value. The
  // default builds the value and dumps it; records, containers and the plain
  // scalars write it straight.
  virtual void write_value_text(const void* value, TextWriter& out) const;
  // Reads `in` into `value`, a default-constructed object. Throws `Failure`
  // (unplaced: no position).
  virtual void read(Content&& in, const Rules& rules, void* value) const = 0;
  // Reads one value straight from text. The default buffers the value and
  // reads it by the content rules; its errors get the reader's position.
  virtual void read_text(TextReader& in, void* value) const;
  // Equality of two values (decimals by value, raw JSON values keeping 1 and
  // 1.0 apart).
  virtual bool equal(const void* a, const void* b) const = 0;

  // For the writers' rules of leaving a field out.
  virtual bool is_none(const void*) const { return false; }
  virtual bool is_empty(const void*) const { return false; }
  virtual bool is_false(const void*) const { return false; }

  // Scalar forms read from text refuse an array or object on sight with this
  // expecting text ("u64", "a string", ...); empty for other forms.
  virtual std::string_view scalar_expecting() const { return {}; }
  // How this form carries a variant's data when it is used in an enum.
  virtual Payload payload() const { return Payload::Value; }
};

// The form of T. Scalars, std::optional, std::vector, std::map<std::string, X>
// and std::pair come with "corvano/base/json_record.hpp"; records and enums
// specialise it with CORVANO_JSON_TYPE / CORVANO_JSON_DEFINE.
template <class T>
struct FormOf;

template <class T>
const Form& form_of() {
  return FormOf<T>::get();
}

}  // namespace corvano::base::json

namespace corvano::base {
class Decimal;
}

// The scalar forms (defined with the engine).
#define CORVANO_JSON_SCALAR(...)                     \
  template <>                                        \
  struct corvano::base::json::FormOf<__VA_ARGS__> {  \
    static const ::corvano::base::json::Form& get(); \
  };
CORVANO_JSON_SCALAR(std::string)
CORVANO_JSON_SCALAR(bool)
CORVANO_JSON_SCALAR(std::uint16_t)
CORVANO_JSON_SCALAR(std::uint32_t)
CORVANO_JSON_SCALAR(std::uint64_t)
CORVANO_JSON_SCALAR(std::int64_t)
CORVANO_JSON_SCALAR(double)
CORVANO_JSON_SCALAR(corvano::base::Decimal)
CORVANO_JSON_SCALAR(nlohmann::json)
#undef CORVANO_JSON_SCALAR

namespace corvano::base::json {

// Type-erased entry points.
std::string form_to_text(const Form& form, const void* value);
std::string form_to_indented_text(const Form& form, const void* value);
nlohmann::json form_to_value(const Form& form, const void* value);
std::string form_to_value_text(const Form& form, const void* value);
void form_from_value(const Form& form, const nlohmann::json& in, void* value);
void form_from_content(const Form& form, Content&& in, void* value);
// The whole text is one value, optionally followed by blanks.
void form_from_text(const Form& form, std::string_view text, void* value);
// The same by the exact road only: tagged values buffer their entries before
// reading them (the judge of the quick road; see TextReader::quick).
void form_from_text_exact(const Form& form, std::string_view text, void* value);

// Compact text, keys in declaration order (show-file change texts, archive
// lines).
template <class T>
std::string to_text(const T& value) {
  return form_to_text(form_of<T>(), &value);
}
// Indented text, two spaces per level, keys in declaration order.
template <class T>
std::string to_indented_text(const T& value) {
  return form_to_indented_text(form_of<T>(), &value);
}
// A JSON value, objects ordered by key bytes.
template <class T, class Json = nlohmann::json>
Json to_value(const T& value) {
  return form_to_value(form_of<T>(), &value);
}
// The text of `to_value(value).dump()` (with the `replace` handler), byte for
// byte, written without building the value (answers that go out as text).
template <class T>
std::string to_value_text(const T& value) {
  return form_to_value_text(form_of<T>(), &value);
}
// Reads a parsed JSON value by the value rules.
template <class T>
T from_value(const nlohmann::json& in) {
  T out{};
  form_from_value(form_of<T>(), in, &out);
  return out;
}
// Reads buffered content by the content rules.
template <class T>
T from_content(Content&& in) {
  T out{};
  form_from_content(form_of<T>(), static_cast<Content&&>(in), &out);
  return out;
}
// Reads a whole text: one value, then only blanks.
template <class T>
T from_text(std::string_view text) {
  T out{};
  form_from_text(form_of<T>(), text, &out);
  return out;
}
// Field-by-field equality by the forms' rules.
template <class T>
bool equal(const T& a, const T& b) {
  return form_of<T>().equal(&a, &b);
}

}  // namespace corvano::base::json

// Declares that a record or enum type has a form (use at global scope, in the
// type's header). CORVANO_JSON_DEFINE(T) { ... return form; } defines it.
#define CORVANO_JSON_TYPE(...)                       \
  template <>                                        \
  struct corvano::base::json::FormOf<__VA_ARGS__> {  \
    static const ::corvano::base::json::Form& get(); \
  }
#define CORVANO_JSON_DEFINE(...) \
  const ::corvano::base::json::Form& corvano::base::json::FormOf<__VA_ARGS__>::get()
