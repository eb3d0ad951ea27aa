// The result values of a starter in one block.

#include "corvano/scoring/values_block.hpp"

#include <algorithm>

namespace corvano::scoring {

void ValuesBlock::assign(const std::map<std::string, base::Decimal>& values) {
  items_.clear();
  const bool fits = std::ranges::all_of(
      values, [](const auto& value) { return value.first.size() <= kLongestName; });
  // One name longer than kLongestName leaves the whole block empty and gives its memory back, so a
  // partial copy never remains. holds() then returns false for that same map, since the map has at
  // least one entry.
  if (!fits) {
    items_.shrink_to_fit();
    return;
  }
  items_.reserve(values.size());
  for (const auto& [field, value] : values) {
    Item& item = items_.emplace_back();
    item.value = value;
    item.size = static_cast<std::uint8_t>(field.size());
    std::copy(field.begin(), field.end(), item.name);
  }
}

// assign() filled the items in the map's key order, so one walk in pairs is enough. A differing
// count is a mismatch too.
bool ValuesBlock::holds(const std::map<std::string, base::Decimal>& values) const {
  return std::ranges::equal(items_, values, [](const Item& item, const auto& value) {
    return item.field() == value.first && item.value.identical(value.second);
  });
}

bool operator==(const ValuesBlock& a, const ValuesBlock& b) {
  return std::ranges::equal(a.items_, b.items_, [](const auto& x, const auto& y) {
    return x.field() == y.field() && x.value.identical(y.value);
  });
}

}  // namespace corvano::scoring
