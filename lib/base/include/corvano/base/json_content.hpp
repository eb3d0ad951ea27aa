#pragma once
// The generic value the readers take: null, boolean, unsigned 64-bit integer,
// signed 64-bit integer (negative numbers), 64-bit float, text, list, and
// object as (key, value) entries in the producer's order. Buffering text keeps
// the text's order and repeated keys; converting a parsed JSON value gives its
// byte order, one value per key.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace corvano::base::json {

struct ContentEntry;

class Content {
 public:
  enum class Kind : unsigned char { Null, Bool, U64, I64, F64, Text, List, Object };
  using List = std::vector<Content>;
  using Object = std::vector<ContentEntry>;

  Content() = default;
  // The factories are defined below ContentEntry: building an object needs the
  // entry type complete.
  static Content boolean(bool b);
  static Content u64(std::uint64_t n);
  // A negative number is kept as such; zero and above become unsigned.
  static Content i64(std::int64_t n);
  static Content f64(double x);
  static Content text(std::string s);
  static Content list(List items);
  static Content object(Object entries);

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool is_null() const { return kind() == Kind::Null; }
  bool as_bool() const { return std::get<1>(value_); }
  std::uint64_t as_u64() const { return std::get<2>(value_); }
  std::int64_t as_i64() const { return std::get<3>(value_); }
  double as_f64() const { return std::get<4>(value_); }
  std::string& as_text() { return std::get<5>(value_); }
  const std::string& as_text() const { return std::get<5>(value_); }
  List& as_list() { return std::get<6>(value_); }
  const List& as_list() const { return std::get<6>(value_); }
  Object& as_object() { return std::get<7>(value_); }
  const Object& as_object() const { return std::get<7>(value_); }

 private:
  using Storage = std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double,
                               std::string, List, Object>;
  explicit Content(Storage value);
  Storage value_;
};

struct ContentEntry {
  std::string key;
  Content value;
};

inline Content::Content(Storage value) : value_(std::move(value)) {}
inline Content Content::boolean(bool b) {
  return Content(Storage(std::in_place_index<1>, b));
}
inline Content Content::u64(std::uint64_t n) {
  return Content(Storage(std::in_place_index<2>, n));
}
inline Content Content::f64(double x) {
  return Content(Storage(std::in_place_index<4>, x));
}
inline Content Content::text(std::string s) {
  return Content(Storage(std::in_place_index<5>, std::move(s)));
}
inline Content Content::list(List items) {
  return Content(Storage(std::in_place_index<6>, std::move(items)));
}
inline Content Content::object(Object entries) {
  return Content(Storage(std::in_place_index<7>, std::move(entries)));
}

// A parsed value as content: objects in their byte order. Nesting deeper than
// 127 levels fails with "recursion limit exceeded".
Content content_from_value(const nlohmann::json& value);
// Content back as a JSON value; a key given twice keeps its later value.
nlohmann::json content_to_value(Content&& content);

}  // namespace corvano::base::json
