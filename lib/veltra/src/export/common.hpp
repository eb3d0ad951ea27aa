#pragma once
// Small helpers of the Veltra row builders.

#include <nlohmann/json.hpp>
#include <optional>

namespace corvano::veltra {

// The value, or null when absent.
template <typename T>
nlohmann::json or_null(const std::optional<T>& value) {
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// A copy of the stored record when it is an object with at least one key,
// else an empty object.
inline nlohmann::json row_base(const nlohmann::json& record) {
  return record.is_object() && !record.empty() ? record : nlohmann::json::object();
}

}  // namespace corvano::veltra
