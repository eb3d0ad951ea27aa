/*
 * Converts between nlohmann::json values and `Content` trees, recursing through arrays and objects
 * in both directions. Reading copies from a const value and limits the nesting; writing back
 * consumes the tree. A round trip may change form: binary comes back as an array of numbers, and
 * object members come back in key order.
 */
#include "corvano/base/json_content.hpp"

#include <nlohmann/json.hpp>

#include "corvano/base/json_text.hpp"

namespace corvano::base::json {

namespace {

// The same limit as the text reader's: 127 levels of arrays and objects.
constexpr int kMaxDepth = 127;

Content from_value(const nlohmann::json& value, int depth) {
  using T = nlohmann::json::value_t;
  switch (value.type()) {
    case T::boolean:
      return Content::boolean(value.get<bool>());
    case T::number_integer:
      return Content::i64(value.get<std::int64_t>());
    case T::number_unsigned:
      return Content::u64(value.get<std::uint64_t>());
    case T::number_float:
      return Content::f64(value.get<double>());
    case T::string:
      return Content::text(value.get<std::string>());
    case T::array:
    case T::object:
    case T::binary:
      break;
    default:
      return {};
  }
  // Checked only once scalars have returned, so the limit counts containers: with the outermost at
  // depth 0, 127 nested arrays pass and a 128th throws, while a number inside the 127th is still
  // read.
  if (depth >= kMaxDepth) throw ReadError("recursion limit exceeded");
  if (value.is_binary()) {
    Content::List bytes;
    for (auto byte : value.get_binary()) bytes.push_back(Content::u64(byte));
    return Content::list(std::move(bytes));
  }
  if (value.is_array()) {
    Content::List items;
    items.reserve(value.size());
    for (const auto& item : value) items.push_back(from_value(item, depth + 1));
    return Content::list(std::move(items));
  }
  Content::Object entries;
  entries.reserve(value.size());
  for (const auto& [key, item] : value.items()) {
    entries.push_back(ContentEntry{key, from_value(item, depth + 1)});
  }
  return Content::object(std::move(entries));
}

}  // namespace

// Keeps one form per integer: 5 held as signed becomes U64 just like an unsigned 5, and only
// negative numbers are stored as I64.
Content Content::i64(std::int64_t n) {
  if (n >= 0) return u64(static_cast<std::uint64_t>(n));
  return Content(Storage(std::in_place_index<3>, n));
}

Content content_from_value(const nlohmann::json& value) {
  return from_value(value, 0);
}

// Moves texts and keys out of `content`, so the caller must not rely on its contents afterwards.
nlohmann::json content_to_value(Content&& content) {
  switch (content.kind()) {
    case Content::Kind::Null:
      return nullptr;
    case Content::Kind::Bool:
      return content.as_bool();
    case Content::Kind::U64:
      return content.as_u64();
    case Content::Kind::I64:
      return content.as_i64();
    case Content::Kind::F64:
      return content.as_f64();
    case Content::Kind::Text:
      return std::move(content.as_text());
    case Content::Kind::List: {
      nlohmann::json::array_t items;
      items.reserve(content.as_list().size());
      for (auto& item : content.as_list()) items.push_back(content_to_value(std::move(item)));
      return items;
    }
    case Content::Kind::Object: {
      nlohmann::json::object_t entries;
      for (auto& entry : content.as_object()) {
        // A repeated key keeps its later value; a plain insert would keep the first.
        entries.insert_or_assign(std::move(entry.key), content_to_value(std::move(entry.value)));
      }
      return entries;
    }
  }
  return nullptr;
}

}  // namespace corvano::base::json
