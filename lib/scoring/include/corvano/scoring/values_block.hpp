#pragma once
// A starter's result values laid out side by side in one block, in the
// byte order of their field names: a ranking reads a starter's values from
// one or two cache lines instead of walking the nodes of a map and the texts
// of its keys.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvano/base/decimal.hpp"

namespace corvano::scoring {

class ValuesBlock {
 public:
  // A field's name fits when it is no longer than this.
  static constexpr std::size_t kLongestName = 23;

  struct Item {
    base::Decimal value;
    std::uint8_t size = 0;
    // The bytes past `size` are zero (a ranking compares names held so
    // whole).
    char name[kLongestName] = {};

    std::string_view field() const { return {name, size}; }
  };

  ValuesBlock() = default;
  // The values in the map's order; none when a field's name does not fit.
  explicit ValuesBlock(const std::map<std::string, base::Decimal>& values) { assign(values); }

  // Takes the map's values anew, keeping the room already held.
  void assign(const std::map<std::string, base::Decimal>& values);

  std::span<const Item> items() const { return items_; }
  std::size_t size() const { return items_.size(); }

  // The block holds exactly these values: every name, and every value with
  // its scale.
  bool holds(const std::map<std::string, base::Decimal>& values) const;

  // The same names and values with the same scales.
  friend bool operator==(const ValuesBlock& a, const ValuesBlock& b);

 private:
  std::vector<Item> items_;
};

}  // namespace corvano::scoring
