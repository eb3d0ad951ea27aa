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

// The longest change text that is stored and read back. Real changes are a
// few KB; the largest is an event import, which carries every entry of the
// event with its rider and horse, about 3.8 KB each: 1.4 MB for 375 entries,
// 19 MB for 5,000. 32 MiB takes an event of some 8,500 entries and still
// fits, with the rest of its page, in a pulled page of the web service
// (kWebLargeAnswerLimit, 64 MiB); the bound keeps a file from making the
// readers ask for memory out of proportion to a show. The append refuses a
// longer change before anything is stored, so that no show holds a change
// it can't read back.
inline constexpr std::size_t kOperationTextLimit = std::size_t{32} << 20;

// The texts of an operation besides its change (id, device, author) hold at
// most this many bytes together when the operation is stored; so an archive
// line, which writes them escaped beside the change, stays within
// kOperationLineLimit.
inline constexpr std::size_t kOperationEnvelopeLimit = std::size_t{64} << 10;

// The longest archive line that is read: the longest change with the rest of
// its operation, escaped (at most six bytes for each byte of the envelope).
inline constexpr std::size_t kOperationLineLimit = kOperationTextLimit + (std::size_t{1} << 20);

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
// A line longer than kOperationLineLimit is refused unread.
template <class C>
BasicOperation<C> read_operation_json(std::string_view line) {
  if (line.size() > kOperationLineLimit) {
    base::fail("{} bytes, more than the {} bytes an operation may hold", line.size(),
               kOperationLineLimit);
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
