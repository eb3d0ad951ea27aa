#pragma once
// The JSON of operations: the archive line (compact text, keys id, stamp,
// author, change), the JSON value (keys in byte order) and their readers.
// Include this header where operations are written or read; the change type
// needs a declared form (CORVANO_JSON_TYPE, an internally tagged enum read by
// the content rules).

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/failure.hpp"
#include "corvano/base/json_record.hpp"
#include "corvano/show/operation.hpp"

template <class C>
struct corvano::base::json::FormOf<corvano::show::BasicOperation<C>> {
  static const Form& get() {
    using Op = corvano::show::BasicOperation<C>;
    static const Record<Op> form("struct Operation",
                                 {field("id", &Op::id), field("stamp", &Op::stamp),
                                  field("author", &Op::author), field("change", &Op::change)});
    return form;
  }
};

namespace corvano::show {

// The longest archive line and the longest stored change text that are read:
// real ones are a few KB, the largest event import a few MB. The bound keeps a
// file from making the readers ask for memory out of proportion to a show.
inline constexpr std::size_t kOperationTextLimit = std::size_t{16} << 20;

// One archive line, without its line feed.
template <class C>
std::string operation_to_text(const BasicOperation<C>& operation) {
  return base::json::to_text(operation);
}

template <class C>
nlohmann::json operation_to_value(const BasicOperation<C>& operation) {
  return base::json::to_value(operation);
}

// A list of operations as a JSON array (requests to the web service).
template <class C>
nlohmann::json operations_to_value(const std::vector<BasicOperation<C>>& operations) {
  return base::json::to_value(operations);
}

// An archive line read straight from its text; errors carry their position.
// A line longer than kOperationTextLimit is refused unread.
template <class C>
BasicOperation<C> read_operation_json(std::string_view line) {
  if (line.size() > kOperationTextLimit) {
    base::fail("{} bytes, more than the {} bytes an operation may hold", line.size(),
               kOperationTextLimit);
  }
  return base::json::from_text<BasicOperation<C>>(line);
}

template <class C>
BasicOperation<C> operation_from_value(const nlohmann::json& value) {
  return base::json::from_value<BasicOperation<C>>(value);
}

// The operations of a pull answer's "ops" (pass null when it has none): all of
// them, or the first error.
template <class C>
std::vector<BasicOperation<C>> operations_from_value(const nlohmann::json& ops) {
  return base::json::from_value<std::vector<BasicOperation<C>>>(ops);
}

}  // namespace corvano::show
