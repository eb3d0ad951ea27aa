#pragma once
// Small steps the class builders share: finding a class by id for a command
// that does not need it editable, and asking whether a record map keyed by
// class id first (results, sheets, team records) holds anything of a class.

#include <string>
#include <tuple>

#include "corvano/base/failure.hpp"
#include "corvano/show/state.hpp"

namespace corvano::edits::detail {

// The class of the id; "unknown class {}" (the id as given) when the show
// holds none.
inline const show::Class& find_class(const show::ShowState& state, const std::string& class_id) {
  const auto found = state.classes.find(class_id);
  if (found == state.classes.end()) base::fail("unknown class {}", class_id);
  return found->second;
}

// The first record of a map whose keys (pairs or tuples) begin with the
// class id; the map's end or another class's record when it has none.
template <class Map>
auto first_of_class(const Map& map, const std::string& class_id) {
  typename Map::key_type key{};
  std::get<0>(key) = class_id;
  return map.lower_bound(key);
}

template <class Map>
bool holds_class(const Map& map, const std::string& class_id) {
  const auto first = first_of_class(map, class_id);
  return first != map.end() && std::get<0>(first->first) == class_id;
}

}  // namespace corvano::edits::detail
