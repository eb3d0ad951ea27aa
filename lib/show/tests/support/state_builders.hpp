#pragma once
// Small builders of operations and records for the state tests.

#include <cstdint>
#include <string>
#include <utility>

#include "corvano/show/state.hpp"

namespace corvano::show::testing_support {

// An operation with the office's id form "device:millis:counter".
inline Operation op(const std::string& device, std::uint64_t millis, std::uint32_t counter,
                    Change change) {
  Stamp stamp{millis, counter, device};
  std::string id = device + ":" + std::to_string(millis) + ":" + std::to_string(counter);
  return Operation{std::move(id), std::move(stamp), "author", std::move(change)};
}

// Operations of one device at millis 1, 2, 3 ... in the order given.
class Log {
 public:
  explicit Log(std::string device = "d") : device_(std::move(device)) {}
  Operation next(Change change) { return op(device_, ++millis_, 0, std::move(change)); }
  Operation at(std::uint64_t millis, Change change) {
    return op(device_, millis, 0, std::move(change));
  }

 private:
  std::string device_;
  std::uint64_t millis_ = 0;
};

inline Class make_class(const std::string& id, const std::string& number,
                        std::uint64_t published = 1) {
  Class cls;
  cls.id = id;
  cls.number = number;
  cls.published = published;
  return cls;
}

// A decimal written plainly ("12.5").
inline Decimal dec(const char* text) {
  return *base::parse_decimal_plain(text);
}

inline Entry make_entry(std::uint64_t id, std::uint64_t published = 1, std::uint64_t rider = 1) {
  Entry entry;
  entry.id = id;
  entry.published = published;
  entry.rider = rider;
  return entry;
}

inline Start start(std::uint64_t entry, std::uint32_t order,
                   std::optional<std::uint32_t> number = std::nullopt) {
  return Start{entry, order, number, std::nullopt};
}

// Applies operations in the order given and answers the refusals' messages
// (empty texts for applied ones).
inline std::vector<std::string> apply_all(ShowState& state, const std::vector<Operation>& ops) {
  std::vector<std::string> out;
  for (const Operation& operation : ops) {
    out.push_back(state_apply_operation(state, operation).value_or(""));
  }
  return out;
}

}  // namespace corvano::show::testing_support
