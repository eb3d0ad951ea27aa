#pragma once
// Small helpers of the Veltra row builders.

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "corvano/show/class_rows_queries.hpp"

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

// The number with at least two digits, a leading zero below 10.
inline std::string two_digits(std::uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%02llu", static_cast<unsigned long long>(value));
  return text;
}

// A phase's code in Veltra rows: its discipline code in lower case ("cd",
// "cs", "cross", "ge", "hi", "de", "of", "mt", "pr").
inline std::string phase_code(show::PhaseKind kind) {
  std::string code(show::phase_discipline_code(kind));
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return code;
}

}  // namespace corvano::veltra
