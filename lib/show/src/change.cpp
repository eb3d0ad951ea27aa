/*
 * Writes changes and field changes as JSON text or values through their registered forms, names a
 * change kind by position, and tests changes for equality.
 */
#include "corvano/show/change.hpp"

#include <algorithm>

#include "corvano/base/json_record.hpp"

namespace corvano::show {

namespace json = base::json;

std::string_view change_kind_name(std::size_t index) {
  // The cast is unchecked, so the form defined for Change must stay an EnumForm.
  const auto& form = static_cast<const json::EnumForm&>(json::form_of<Change>());
  return form.variants().at(index).name;
}

std::string write_change_json(const Change& change) {
  return json::to_text(change);
}

nlohmann::json serialize_change(const Change& change) {
  return json::to_value(change);
}

std::string write_field_change_json(const FieldChange& change) {
  return json::to_text(change);
}

nlohmann::json serialize_field_change(const FieldChange& change) {
  return json::to_value(change);
}

bool change_eq(const Change& a, const Change& b) {
  // Comparing indexes first settles different kinds without looking at their fields.
  return a.index() == b.index() && json::equal(a, b);
}

bool changes_contain(const std::vector<Change>& changes, const Change& change) {
  return std::ranges::any_of(changes, [&](const Change& c) { return change_eq(c, change); });
}

}  // namespace corvano::show
